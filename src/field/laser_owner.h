#pragma once
// The hero a beam or a projectile belongs to, as the beam and the projectile see it: the kind of
// laser it fires, the colour of its beam, and the damage of each hit it deals. The hero (Player)
// is the one implementation; beams and projectiles hold a Ref<LaserOwner>, so they never depend
// on the hero's own header and the hero can depend on theirs.

#include <string>

#include "base/big_integer.h"
#include "engine/core/component.h"
#include "engine/visual/gradient.h"

namespace engine {
class GameObject;
}

class LaserOwner : public engine::Component {
public:
    // The laser kind whose hits this owner deals ("regular", "splash", ...).
    [[nodiscard]] virtual const std::string& LaserKind() const = 0;
    // The colour a beam of this owner takes when it starts.
    [[nodiscard]] virtual const engine::Gradient& BeamColor() const = 0;
    // The damage of one hit on `target`; may show a damage number (see Player::GetLaserDmg).
    virtual BigInteger GetLaserDmg(engine::GameObject& target, bool showDamage) = 0;
};
