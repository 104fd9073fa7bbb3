#include "field/destroyer.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "field/rock.h"

void Destroyer::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.Object();
    if (entering.IsDestroying()) return;

    if (Rock* rock = entering.GetComponent<Rock>(); rock != nullptr && rock->isKey) {
        // Removing it would strand the stage: the spawner drops no second key ball there.
        rock->InstantDeath();
        return;
    }
    if (entering.CompareTag("Rock")) {
        if (auto* hook = entering.GetComponent<DestroyedByDestroyer>()) hook->DestroyByDestroyer();
    }
    Destroy(entering);
}
