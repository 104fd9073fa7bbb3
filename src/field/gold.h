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
// A coin is worth the gold price of the moment it is banked (a diamond ten times it). The
// collector banks it; a coin removed any other way while the game goes on (the destroyer, the
// load of another scene, code) banks itself in its destruction step, so nothing a ball dropped is
// lost. Only a coin that goes with the game itself (the teardown after the quit step, the import
// of another save) is not paid for.
//
// Every coin is counted in its game's CoinTally: dropped when it is made, banked when it is paid
// for, lost when it goes without pay.
#include <optional>
#include <vector>

#include "base/big_integer.h"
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
    // Banks the coin if it was not banked and the game goes on; else counts it as lost.
    void OnDestroy() override;
    // Contact step: a "Golder" surface makes this coin's own collider solid (once).
    void OnTriggerEnter(engine::Collider& other) override;

    // Pays for this coin: the gold price of this moment (ten times it for a "Diamond") added to
    // the money, the bus told (CoinBanked), the coin counted as banked. Once: returns the amount
    // paid, or nothing when it was banked before or no game goes on to pay into.
    std::optional<BigInteger> Bank();
    // What a coin tagged "Diamond" (`diamond`) or "Gold" is worth now, paid into the game's money
    // with the bus told; for a coin object without this component. Needs Global::instance.
    static BigInteger Pay(bool diamond);
    // True once Bank has been called.
    [[nodiscard]] bool IsBanked() const { return banked_; }

private:
    void TurnSolid();

    engine::CircleCollider2D* circle_ = nullptr;
    engine::Rigidbody2D* body_ = nullptr;
    std::vector<engine::PhysicsHit> hits_;  // the sweep's answers, kept so a sweep does not allocate
    bool banked_ = false;
};
