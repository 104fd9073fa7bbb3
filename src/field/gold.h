#pragma once
// A dropped coin (tagged "Gold" or "Diamond" on its template). It falls as a trigger, passing
// through everything, until it touches a surface tagged "Golder"; from then on its collider is
// solid, so it lands and rolls on the surfaces below into the collector.
//
// A contact is only reported after the physics step that made it, when a fast coin is already
// under a thin surface. So before every step a falling coin sweeps its circle along the move
// that step will make, and turns solid before the step when the sweep meets a "Golder" surface:
// the step then lands it on top (docs/field.md). The sweep needs the coin's collider to be a
// CircleCollider2D with a Rigidbody2D on the same object; without them only the contact counts.
//
// Every coin is counted in its game's CoinTally: dropped when it is made, banked when the
// collector pays for it, lost when it goes any other way.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_hit.h"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
}  // namespace engine

class Gold : public engine::Component {
public:
    // Counts the coin as dropped and finds its circle and body.
    void OnCreate() override;
    // Before each physics step: a coin still a trigger turns solid if this step's move meets "Golder".
    void OnPhysicsStep() override;
    // Counts the coin as lost unless it was banked.
    void OnDestroy() override;
    // Contact step: a "Golder" surface makes this coin's own collider solid (once).
    void OnTriggerEnter(engine::Collider& other) override;

    // The collector has paid for this coin: counts it as banked (once); its removal is no loss.
    void Bank();
    // True once Bank has been called.
    [[nodiscard]] bool IsBanked() const { return banked_; }

private:
    void TurnSolid();

    engine::CircleCollider2D* circle_ = nullptr;
    engine::Rigidbody2D* body_ = nullptr;
    std::vector<engine::PhysicsHit> hits_;  // the sweep's answers, kept so a sweep does not allocate
    bool banked_ = false;
};
