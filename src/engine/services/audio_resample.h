#pragma once
// Private to audio.cpp (and its test): the pitch shift behind AudioSource::SetPitch.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Plays `samples` (interleaved, `channels` per frame) back at `pitch` times the rate: output
// frame i is the input at position i * pitch, linearly interpolated, up to the last input
// frame. Returns the new interleaved samples; an empty input gives an empty output.
std::vector<std::int16_t> ResampleInterleaved(std::span<const std::int16_t> samples, int channels, double pitch);

}  // namespace engine
