#pragma once
// The wall the mini-boss enters the field through. It is a trigger (passable) after every stage
// change, so a new mini-boss, made above the field inside it, can fall through; once the mini-boss
// has left it downwards, into the field, the wall turns solid and closes the field over it. The
// next stage change opens it again.
//
// Sits on the wall's object, with its collider (taken in the start step; without one every stage
// change logs "MiniBossBorder no collider" and nothing else happens). Listens to onStageLevelUp
// from its start step to its destruction step.
//
// Only the mini-boss that really went into the field closes the wall: a "Boss" collider that
// leaves the trigger because its object is being destroyed (a fight left or started again while
// the mini-boss was still coming in), or that left it upwards, does not. Closing the wall then
// would shut a fresh mini-boss inside it, to be pushed out of the field by the wall it stands in.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
}

class MiniBossBorder : public engine::Component {
public:
    // Takes the collider on this object, subscribes onStageChange and handles one stage change.
    void OnStart() override;

    // Bus handler of onStageLevelUp (the stage does not matter): the wall becomes a trigger.
    void onStageChange(int stage);
    // On a mini-boss stage, the mini-boss ("Boss") leaving the wall into the field makes it solid.
    void OnTriggerExit(engine::Collider& other) override;

    // The wall's collider (nullptr before the start step or when the object has none).
    [[nodiscard]] engine::Collider* Col() const;

private:
    engine::Ref<engine::Collider> col;
};
