/*
 * Maps layer numbers to names and back through one table built at compile time.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, kLayerCount> kNames = [] {
    std::array<std::string_view, kLayerCount> names{};
    names[kDefaultLayer] = "Default";
    names[kUiLayer] = "UI";
    names[kEnemiesLayer] = "Enemies";
    return names;
}();
}  // namespace

std::string_view LayerToName(int layer) { return layer >= 0 && layer < kLayerCount ? kNames[layer] : std::string_view{}; }

int NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty view, so without this check an empty name would match layer 1.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

}  // namespace engine
