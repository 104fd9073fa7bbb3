// Colour gradients: keys in any order, blends between neighbours, the ends held outside.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/visual/gradient.h"

namespace {

using engine::Color;
using engine::Gradient;

// Each colour fills a single channel, so a blended result shows directly how much of each
// neighbour went into it.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

TEST(Gradient, EvaluatesBlendsAndHoldsTheEnds) {
    struct Case {
        std::string name;
        Gradient gradient;
        float t;
        Color expected;
    };
    // Keys given out of order; colour and alpha keys at different times.
    const Gradient mixed({{kBlue, 1.0f}, {kRed, 0.0f}, {kGreen, 0.5f}}, {{0.0f, 0.75f}, {1.0f, 0.25f}});
    // Colour keys only in the middle of the range.
    const Gradient inner({{kRed, 0.25f}, {kBlue, 0.75f}}, {});
    // Two keys at one time: a hard step from red to blue at 0.5.
    const Gradient step({{kRed, 0.0f}, {kRed, 0.5f}, {kBlue, 0.5f}, {kBlue, 1.0f}}, {});
    // A key lists its value first and its time second, so the alpha keys of `mixed` are 0 at time
    // 0.75 and 1 at 0.25. At 0.25 the colour is halfway from red at 0 to green at 0.5, while alpha
    // is exactly 1. In `step`, two keys share time 0.5: the one given later wins from there on, so
    // sorting must keep their given order.
    const std::vector<Case> cases = {
        {"default is opaque white", Gradient{}, 0.3f, {1, 1, 1, 1}},
        {"constant", Gradient::Constant({0.2f, 0.4f, 0.6f, 0.5f}), 0.9f, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"between, start", Gradient::Between(kRed, {0, 0, 1, 0}), 0.0f, {1, 0, 0, 1}},
        {"between, middle", Gradient::Between(kRed, {0, 0, 1, 0}), 0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {"between, end", Gradient::Between(kRed, {0, 0, 1, 0}), 1.0f, {0, 0, 1, 0}},
        {"sorted keys, first half", mixed, 0.25f, {0.5f, 0.5f, 0, 1}},
        {"sorted keys, second half", mixed, 0.75f, {0, 0.5f, 0.5f, 0}},
        {"alpha keys of their own", mixed, 0.5f, {0, 1, 0, 0.5f}},
        {"before the first key", inner, 0.1f, {1, 0, 0, 1}},
        {"after the last key", inner, 0.9f, {0, 0, 1, 1}},
        {"between inner keys", inner, 0.5f, {0.5f, 0, 0.5f, 1}},
        {"below 0 clamps", Gradient::Between(kRed, kBlue), -3.0f, kRed},
        {"above 1 clamps", Gradient::Between(kRed, kBlue), 7.0f, kBlue},
        {"NaN counts as 0", Gradient::Between(kRed, kBlue), std::numeric_limits<float>::quiet_NaN(), kRed},
        {"step, just before", step, 0.49f, kRed},
        {"step, at the step", step, 0.5f, kBlue},
    };
    for (const Case& c : cases) {
        const Color got = c.gradient.Evaluate(c.t);
        // A NaN in the result would fail here too, as no comparison with NaN holds.
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.name;
    }
}

TEST(Gradient, StoresKeysSortedAndClamped) {
    // Times outside 0 to 1 are clamped: 1.5 becomes 1 and -1 becomes 0. In both lists the key
    // given second comes first once sorted.
    const Gradient gradient({{kBlue, 1.5f}, {kRed, 0.2f}}, {{0.5f, 0.8f}, {1.0f, -1.0f}});
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    EXPECT_EQ(gradient.ColorKeys()[0].color, kRed);
    EXPECT_FLOAT_EQ(gradient.ColorKeys()[1].time, 1.0f);
    // This is the key given as {1.0f, -1.0f}: its time was clamped to 0 and its alpha kept.
    EXPECT_FLOAT_EQ(gradient.AlphaKeys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(gradient.AlphaKeys()[0].alpha, 1.0f);
}

}  // namespace
