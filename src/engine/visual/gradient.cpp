#include "engine/visual/gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class Key>
void SortKeys(std::vector<Key>& keys) {
    for (Key& key : keys) key.time = std::clamp(key.time, 0.0f, 1.0f);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The two keys around `t` and how far t is from the first to the second (0 when both sit at the same time).
template <class Key>
struct Span {
    const Key* from;
    const Key* to;
    float fraction;
};

template <class Key>
Span<Key> Around(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time) return {&keys.front(), &keys.front(), 0.0f};
    if (t >= keys.back().time) return {&keys.back(), &keys.back(), 0.0f};
    // The first key past t; the keys of equal time before it make a step, which is what a designer
    // who stacks two keys wants.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float value, const Key& key) { return value < key.time; });
    const Key& to = *next;
    const Key& from = *(next - 1);
    const float gap = to.time - from.time;
    return {&from, &to, gap > 0.0f ? (t - from.time) / gap : 0.0f};
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Constant(Color color) { return Gradient({{color, 0.0f}}, {{color.a, 0.0f}}); }

Gradient Gradient::Between(Color from, Color to) {
    return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SortKeys(colorKeys);
    SortKeys(alphaKeys);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    // A NaN would slip through every comparison of the key search.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    Color out{1, 1, 1, 1};
    if (!colorKeys_.empty()) {
        const auto span = Around(colorKeys_, t);
        const Color blended = Lerp(span.from->color, span.to->color, span.fraction);
        out.r = blended.r;
        out.g = blended.g;
        out.b = blended.b;
    }
    if (!alphaKeys_.empty()) {
        const auto span = Around(alphaKeys_, t);
        out.a = span.from->alpha + (span.to->alpha - span.from->alpha) * span.fraction;
    }
    return out;
}

}  // namespace engine
