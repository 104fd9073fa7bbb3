#pragma once
// A colour gradient: colour keys and alpha keys along t in [0, 1], blended linearly between
// keys. Lines are coloured along their length with one; particles over their life.

#include <vector>

#include "engine/core/math.h"

namespace engine {

// The colour (its alpha is not used) the gradient has at `time`.
struct GradientColorKey {
    Color color{};
    float time = 0;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

// The alpha the gradient has at `time`.
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
public:
    // Opaque white everywhere.
    Gradient() = default;
    // A gradient from `colorKeys` and `alphaKeys` (see SetKeys).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    // One colour (alpha included) everywhere.
    [[nodiscard]] static Gradient Constant(Color color);
    // `from` at t = 0 blending to `to` at t = 1, alpha included.
    [[nodiscard]] static Gradient Between(Color from, Color to);

    // Replaces the keys. Each list is sorted by time (keys of equal time keep their order); times
    // are clamped to [0, 1]. An empty colour list means white, an empty alpha list opaque.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    // The keys as stored: sorted by time, times in [0, 1].
    [[nodiscard]] const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    [[nodiscard]] const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    // The colour at `t` (clamped to [0, 1]): rgb from the colour keys, alpha from the alpha keys,
    // each the first or last key's value outside the keys' span and a linear blend of the two
    // neighbouring keys inside it.
    [[nodiscard]] Color Evaluate(float t) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
