#include "field/gold.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

void Gold::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Golder")) return;
    engine::Collider* own = Object().GetComponent<engine::Collider>();
    if (own != nullptr && own->IsTrigger()) own->SetTrigger(false);
}
