#pragma once
// The pattern of the objects that live for the whole run (the game state, the bus, the boosts,
// the popups): the first copy takes the static instance and survives scene loads; a copy that
// comes with a later load of the same scene destroys its own object.

#include "engine/core/engine.h"

class LongLived : public engine::Component {
protected:
    // Takes `slot` when it is empty; otherwise destroys this copy's object. Either way the object
    // is marked to survive scene loads. Returns whether this copy is the instance.
    template <class T>
    bool ClaimInstance(T*& slot) {
        const bool first = slot == nullptr;
        if (first) {
            slot = static_cast<T*>(this);
        } else {
            GetEngine().Destroy(Object());
        }
        Object().MarkSurviveSceneLoads();
        return first;
    }
    // Empties `slot` when it holds this copy (from the destruction step).
    template <class T>
    void ReleaseInstance(T*& slot) {
        if (slot == static_cast<T*>(this)) slot = nullptr;
    }
};
