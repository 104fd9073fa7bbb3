#include "engine/services/random.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// 24 bits is a float's full mantissa, so every result is exact and both ends are reachable.
constexpr std::uint64_t kValueSteps = (std::uint64_t{1} << 24) - 1;

float MapToRange(float minInclusive, float maxInclusive, float t) {
    if (!(maxInclusive > minInclusive)) {
        return minInclusive;
    }
    // std::lerp is exact at both ends and monotonic, so the result never leaves the range, and
    // it avoids overflowing max - min for ranges wider than half the float range.
    return std::clamp(std::lerp(minInclusive, maxInclusive, t), minInclusive, maxInclusive);
}

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) : bits_(seed) {}

float SeededRandom::Value() {
    const std::uint64_t steps = bits_() >> 40;
    return static_cast<float>(static_cast<double>(steps) / static_cast<double>(kValueSteps));
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint64_t>(std::int64_t{maxExclusive} - std::int64_t{minInclusive});
    // Draws below 2^64 mod span would make the low results more likely; drawing again instead
    // keeps every result equally likely (at most one redraw in 2^32 for our spans).
    const std::uint64_t threshold = (std::numeric_limits<std::uint64_t>::max() - span + 1) % span;
    std::uint64_t draw = bits_();
    while (draw < threshold) {
        draw = bits_();
    }
    return static_cast<int>(std::int64_t{minInclusive} + static_cast<std::int64_t>(draw % span));
}

float SeededRandom::Range(float minInclusive, float maxInclusive) {
    // An empty range draws nothing, like the integer one, so both leave the sequence alone.
    if (!(maxInclusive > minInclusive)) {
        return minInclusive;
    }
    return MapToRange(minInclusive, maxInclusive, Value());
}

glm::vec2 SeededRandom::InsideUnitCircle() {
    // Rejection keeps the points uniform over the disc; on average 1.27 tries.
    for (;;) {
        const glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

ScriptedRandom::ScriptedRandom() : fallback_(0) {}

void ScriptedRandom::Push(float value01) {
    assert(value01 >= 0.0f && value01 <= 1.0f && "ScriptedRandom::Push takes values in [0, 1]");
    queued_.push_back(std::clamp(value01, 0.0f, 1.0f));
}

float ScriptedRandom::Draw() {
    if (queued_.empty()) {
        return fallback_.Value();
    }
    const float v = queued_.front();
    queued_.pop_front();
    return v;
}

// With nothing queued every kind of draw is the fallback's own, so an unscripted stretch of a
// test plays exactly like SeededRandom(0).
float ScriptedRandom::Value() {
    return Draw();
}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    if (queued_.empty()) {
        return fallback_.Range(minInclusive, maxExclusive);
    }
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const std::int64_t span = std::int64_t{maxExclusive} - std::int64_t{minInclusive};
    const auto step = static_cast<std::int64_t>(std::floor(static_cast<double>(Draw()) * static_cast<double>(span)));
    return static_cast<int>(std::int64_t{minInclusive} + std::min(step, span - 1));
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
    if (queued_.empty()) {
        return fallback_.Range(minInclusive, maxInclusive);
    }
    if (!(maxInclusive > minInclusive)) {
        return minInclusive;
    }
    return MapToRange(minInclusive, maxInclusive, Draw());
}

glm::vec2 ScriptedRandom::InsideUnitCircle() {
    if (queued_.empty()) {
        return fallback_.InsideUnitCircle();
    }
    const float x = MapToRange(-1.0f, 1.0f, Draw());
    const float y = MapToRange(-1.0f, 1.0f, Draw());
    const glm::vec2 p{x, y};
    const float lengthSquared = x * x + y * y;
    if (lengthSquared <= 1.0f) {
        return p;
    }
    // A script names the point it wants in two values; pulling a corner back onto the edge
    // keeps that one point instead of consuming more values the way rejection would.
    glm::vec2 onEdge = p / std::sqrt(lengthSquared);
    while (onEdge.x * onEdge.x + onEdge.y * onEdge.y > 1.0f) {  // rounding can land a hair outside
        onEdge *= 0.99999994f;
    }
    return onEdge;
}

}  // namespace engine
