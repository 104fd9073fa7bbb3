#pragma once
// A material: the name of a look, how the drawing layer draws a line that wears it (a plain
// strip, or a beam of light), plus the texture tiling set on it per texture property
// ("_MainTex" for the main picture, "_Noise" for a scrolling noise layer).

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"

namespace engine {

struct Material {
    std::string name;
    // Drawn as a beam of light: a wide soft glow, the line itself and a white core, all adding
    // light, with flares at both ends. False: a plain strip in the line's colours.
    bool beam = false;

    Material() = default;
    explicit Material(std::string lookName) : name(std::move(lookName)) {}

    // Sets how often the texture of `property` repeats across the surface (x along, y across);
    // cheap enough to call every frame (an existing entry is updated in place).
    void SetTextureScale(std::string_view property, Vec2 scale) {
        if (const auto it = textureScales_.find(property); it != textureScales_.end()) {
            it->second = scale;
        } else {
            textureScales_.emplace(std::string(property), scale);
        }
    }
    // The tiling of `property`: the last value set, or (1, 1) when none was set.
    [[nodiscard]] Vec2 GetTextureScale(std::string_view property) const {
        const auto it = textureScales_.find(property);
        return it == textureScales_.end() ? Vec2{1, 1} : it->second;
    }
    // Every property whose tiling was set, by name.
    [[nodiscard]] const std::map<std::string, Vec2, std::less<>>& TextureScales() const { return textureScales_; }

    // Two materials are the same look when their names and styles match; tiling is per-frame state.
    friend bool operator==(const Material& a, const Material& b) { return a.name == b.name && a.beam == b.beam; }

private:
    std::map<std::string, Vec2, std::less<>> textureScales_;
};

}  // namespace engine
