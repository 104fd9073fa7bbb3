#pragma once
// The one check every painted look passes, the engine's and the game's: a picture of a usable
// size with something drawn, smooth (partly covered) edges and a clear corner, so neighbours in a
// filtered draw never bleed in. A look painted from edge to edge (a panel that stretches along a
// wall) is exempt from the last two.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/looks.h"

namespace test_support {

inline void ExpectAUsablePicture(const engine::LookPicture& picture, bool edgeToEdge = false) {
    EXPECT_GE(std::min(picture.width, picture.height), 32);
    EXPECT_LE(std::max(picture.width, picture.height), 256);
    int covered = 0, partial = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t a = picture.At(x, y)[3];
            covered += a > 128 ? 1 : 0;
            partial += a > 0 && a < 255 ? 1 : 0;
        }
    EXPECT_GT(covered + partial, picture.width * picture.height / 50) << "something is drawn";
    if (edgeToEdge) return;
    EXPECT_GT(partial, 0) << "edges are soft, not jagged";
    EXPECT_LT(picture.At(0, 0)[3], 8) << "the corner pixel is clear";
}

}  // namespace test_support
