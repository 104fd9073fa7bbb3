// A state driving its object's local position offset or scale by keyframes over its length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/keyframe_track.h"

namespace {

using anim_test::AnimatorTest;
using engine::KeyedProperty;
using engine::Keyframe;
using engine::KeyframeTrack;
using engine::Vec3;

// Compares component by component, with a tolerance for float rounding in interpolation and frame
// times. The checks are non-fatal, so one call can report several wrong components, each labelled
// with `what`.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(KeyframeTrackValues, AreLinearBetweenKeysAndHoldOutside) {
    // Given out of order on purpose.
    const KeyframeTrack track(KeyedProperty::LocalScale,
                              {{1.0f, Vec3{4, 0, 0}}, {0.25f, Vec3{0, 0, 0}}, {0.5f, Vec3{2, 2, 2}}});
    struct Case {
        float at;
        Vec3 expected;
    };
    // Halfway between two keys gives their mean: 0.375 lies between 0.25 and 0.5, so {0, 0, 0} and
    // {2, 2, 2} give {1, 1, 1}. Times 0 and 1.5 fall outside the keys and take the nearest one.
    const std::vector<Case> cases = {
        {0.0f, {0, 0, 0}},  {0.25f, {0, 0, 0}}, {0.375f, {1, 1, 1}}, {0.5f, {2, 2, 2}},
        {0.75f, {3, 1, 1}}, {1.0f, {4, 0, 0}},  {1.5f, {4, 0, 0}},
    };
    for (const Case& c : cases) ExpectNear(track.ValueAt(c.at), c.expected, "at " + std::to_string(c.at));

    // Keys sharing a time make a jump, and their given order decides which value comes first. The
    // jump's exact instant is not checked.
    const KeyframeTrack step(KeyedProperty::LocalScale, {{0.5f, Vec3{1, 1, 1}}, {0.5f, Vec3{3, 3, 3}}});
    ExpectNear(step.ValueAt(0.49f), Vec3{1, 1, 1}, "two keys at one time: before it, the first");
    ExpectNear(step.ValueAt(0.51f), Vec3{3, 3, 3}, "after it, the second");
    ExpectNear(KeyframeTrack(KeyedProperty::LocalScale, {}).ValueAt(0.5f), Vec3{0, 0, 0}, "an empty track");
}

TEST_F(AnimatorTest, AnOffsetTrackMovesFromWhereTheStateBeganAndEndsOnItsLastKey) {
    // A start away from the origin tells an added offset from an absolute position.
    body.SetLocalPosition(Vec3{1, 1, 0});
    animator.AddState({.name = "Hop", .length = 1.0f})
        .AddTransition({.to = "Rest", .atEnd = true})
        .AddBehaviour<KeyframeTrack>(KeyedProperty::LocalOffset, std::vector<Keyframe>{{0.0f, Vec3{0, 0, 0}},
                                                                                       {0.5f, Vec3{0, 2, 0}},
                                                                                       {1.0f, Vec3{4, 0, 0}}});
    animator.AddState({.name = "Rest"});

    // This frame enters the state at time 0, so the 15 frames after it reach 0.25 s.
    eng.RunFrame();
    ExpectNear(body.LocalPosition(), Vec3{1, 1, 0}, "entered: the first key");
    eng.RunFrames(15);  // 0.25 s
    ExpectNear(body.LocalPosition(), Vec3{1, 2, 0}, "a quarter of the way");
    eng.RunFrames(30);  // 0.75 s
    // Halfway from {0, 2, 0} to {4, 0, 0} is {2, 1, 0}, added to the start {1, 1, 0}.
    ExpectNear(body.LocalPosition(), Vec3{3, 2, 0}, "three quarters");
    eng.RunFrames(15);  // 1 s: the state ends and is left
    EXPECT_TRUE(animator.IsInState("Rest"));
    ExpectNear(body.LocalPosition(), Vec3{5, 1, 0}, "left at its end: the last key");

    animator.Play("Hop");  // between frames: the next frame is its first 1/60 s
    // No entry frame at time 0 here, so 30 frames make 0.5 s: {0, 2, 0} on top of {5, 1, 0}.
    eng.RunFrames(30);
    ExpectNear(body.LocalPosition(), Vec3{5, 3, 0}, "played again: offsets from where it stood then");
}

TEST_F(AnimatorTest, AScaleTrackOnALoopingStatePlaysOncePerPass) {
    animator.AddState({.name = "Pulse", .length = 1.0f, .loop = true})
        .AddBehaviour<KeyframeTrack>(KeyedProperty::LocalScale, std::vector<Keyframe>{{0.0f, Vec3{1, 1, 1}},
                                                                                      {0.5f, Vec3{2, 2, 2}},
                                                                                      {1.0f, Vec3{1, 1, 1}}});
    struct Sample {
        int frame;
        float scale;
    };
    // Frame n shows (n - 1) / 60 s: frame 46 is at 0.75 s, and frame 76 is 0.25 s into the second
    // pass.
    const std::vector<Sample> samples = {{1, 1.0f}, {31, 2.0f}, {46, 1.5f}, {61, 1.0f}, {76, 1.5f}, {91, 2.0f}};
    for (const Sample& s : samples) {
        // Runs only the frames still missing, so the samples must be in ascending order.
        eng.RunFrames(s.frame - eng.GetTime().FrameCount());
        ExpectNear(body.LocalScale(), Vec3{s.scale, s.scale, s.scale}, "frame " + std::to_string(s.frame));
    }
}

}  // namespace
