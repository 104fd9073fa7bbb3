#pragma once
// Physics and render layers: 32 numbered layers, some with names. Layer 8 is "Enemies", the
// layer the targets live on, that ray casts and sweeps test against.

#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kUiLayer = 5;
inline constexpr int kEnemiesLayer = 8;

// The layer's name, or an empty view for an unnamed layer or a number outside 0..31.
std::string_view LayerToName(int layer);
// The number of the layer with this name, or -1 when no layer has it.
int NameToLayer(std::string_view name);

// A set of layers as bits (bit n = layer n).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFF'FFFFu;
inline constexpr LayerMask MaskOf(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }

}  // namespace engine
