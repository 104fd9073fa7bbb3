#pragma once
// A zone that removes whatever enters it (balls that leave the field, stray coins, projectiles).
// A coin it removes is paid for all the same: it banks itself as it goes (field/gold.h).
//
// Objects tagged "Rock" (the boss fight's balls) are told first through DestroyedByDestroyer, so
// they can report their loss. A key ball dies as if killed instead of vanishing, so its stage can
// still be finished.
#include "engine/core/component.h"
#include "field/destroyed_by_destroyer.h"

class Destroyer : public engine::Component {
public:
    // Contact step: notifies a "Rock" object's hook, then destroys the object (key balls die instead).
    void OnTriggerEnter(engine::Collider& other) override;
};
