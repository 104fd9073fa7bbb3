#pragma once
// What every drawn component shares: an on/off switch of its own and a sorting order. The
// drawing layer draws a renderer only while IsVisible(); lower sorting orders are drawn first
// (further back), equal orders in creation order.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

class Renderer : public Component {
public:
    bool enabled = true;   // the renderer's own switch (its object may still be active)
    int sortingOrder = 0;  // higher draws over lower

    // True when the renderer is enabled, its object is active in the hierarchy and not being
    // destroyed: the drawing layer draws exactly these.
    [[nodiscard]] bool IsVisible() const {
        return enabled && Object().ActiveInHierarchy() && !Object().IsDestroying();
    }
};

}  // namespace engine
