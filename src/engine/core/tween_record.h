#pragma once
// Private to the engine: the state of one running tween.

#include <functional>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace engine {

struct TweenRecord {
    enum class Kind { Scale, Value, Color };

    TweenId id = 0;
    Kind kind = Kind::Value;
    ObjectHandle target;
    Ref<Component> by;
    bool hasBy = false;
    Ease ease = Ease::Linear;
    Ticks delay = 0;
    Ticks duration = 0;
    Ticks elapsed = 0;
    std::int64_t createdFrame = 0;
    bool begun = false;  // the start delay has passed and the start value was read
    bool paused = false;
    bool ended = false;
    Vec3 fromScale{1, 1, 1}, toScale{1, 1, 1};
    float fromValue = 0, toValue = 0;
    std::function<void(float)> applyValue;
    Color fromColor, toColor;
    std::function<Color()> readColor;
    std::function<void(const Color&)> applyColor;
    std::function<void()> onComplete;
};

}  // namespace engine
