// The banners over the idle field: the new-stage banner with its mini-boss line, confetti and
// backdrop, and the time-out banner with its backdrop, checked frame by frame against their
// timelines; which events show them (and which must not); and the endless pulse of the stage
// buttons.
//
// Times are counted in 60 Hz frames from the event, which tests raise between frames: 18 frames
// are 0.3 s, 36 are 0.6 s, 180 are 3.0 s.

#include <gtest/gtest.h>

#include <string>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "stages/mini_boss_opacity_tween.h"
#include "stages/mini_boss_time_out.h"
#include "stages/opacity_tween.h"
#include "stages/scale_tween.h"
#include "screen/scale_tween_regular.h"
#include "support/game_fixture.h"

namespace {

using engine::Ease;
using test_support::GameFixture;

constexpr float kTol = 1e-4f;
const engine::Color kAuthoredBackdrop{0.2f, 0.3f, 0.4f, 0.8f};

class BannerTest : public ::testing::Test, protected GameFixture {
protected:
    Global& G() { return *Global::instance; }

    // Starts "Idle" on `stage` (also the highest stage) and lays out both banners and both
    // backdrops with the given eases.
    void Build(int stage, Ease in = Ease::Linear, Ease out = Ease::Linear) {
        StartIdle();
        G().globalStage = stage;
        G().globalMaxStage = stage;
        engine.Batch([&] {
            engine::GameObject& canvas = engine.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();

            engine::GameObject& backdropObject = engine::CreateElement(canvas, "Backdrop", engine::RectDef::Fill());
            backdropObject.AddComponent<engine::Image>().color = kAuthoredBackdrop;
            backdrop = &backdropObject.AddComponent<OpacityTween>();

            engine::GameObject& bannerObject = engine::CreateElement(canvas, "Banner", {});
            bannerObject.AddComponent<engine::Text>();
            banner = &bannerObject.AddComponent<ScaleTween>();
            left = &engine::CreateElement(canvas, "LeftConfetti", {});
            right = &engine::CreateElement(canvas, "RightConfetti", {});
            miniLine = &engine::CreateElement(bannerObject, "MiniBoss", {});
            miniLine->AddComponent<engine::Text>().text = "Mini-boss!";
            banner->leftConfetti = left->Handle();
            banner->rightConfetti = right->Handle();
            banner->miniBossText = miniLine->Handle();

            engine::GameObject& timeOutBackdropObject = engine::CreateElement(canvas, "TimeOutBackdrop", engine::RectDef::Fill());
            timeOutBackdropObject.AddComponent<engine::Image>().color = kAuthoredBackdrop;
            timeOutBackdrop = &timeOutBackdropObject.AddComponent<MiniBossOpacityTween>();

            engine::GameObject& timeOutObject = engine::CreateElement(canvas, "TimeOut", {});
            timeOutObject.AddComponent<engine::Text>().text = "Time is up!";
            timeOut = &timeOutObject.AddComponent<MiniBossTimeOut>();

            for (BackdropFade* b : {static_cast<BackdropFade*>(backdrop), static_cast<BackdropFade*>(timeOutBackdrop)}) {
                b->inType = in;
                b->outType = out;
            }
            banner->inType = timeOut->inType = in;
            banner->outType = timeOut->outType = out;
        });
        engine.RunFrame();
    }

    // Runs frames until `frame` frames have passed since the event.
    void RunTo(int frame) {
        ASSERT_GE(frame, frame_);
        engine.RunFrames(frame - frame_);
        frame_ = frame;
    }
    void EventNow() { frame_ = 0; }

    float BannerScale() const { return banner->Object().LocalScale().x; }
    float MiniScale() const { return miniLine->LocalScale().x; }
    float TimeOutScale() const { return timeOut->Object().LocalScale().x; }
    bool ConfettiShown() const {
        EXPECT_EQ(left->ActiveSelf(), right->ActiveSelf());
        return left->ActiveSelf();
    }

    OpacityTween* backdrop = nullptr;
    MiniBossOpacityTween* timeOutBackdrop = nullptr;
    ScaleTween* banner = nullptr;
    MiniBossTimeOut* timeOut = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    engine::GameObject* miniLine = nullptr;
    int frame_ = 0;
};

TEST_F(BannerTest, EverythingStartsOutOfSight) {
    Build(1);
    EXPECT_FLOAT_EQ(BannerScale(), 0.0f);
    EXPECT_FLOAT_EQ(TimeOutScale(), 0.0f);
    EXPECT_FALSE(ConfettiShown());
    // The backdrops keep their authored colour with no alpha.
    EXPECT_EQ(backdrop->Img()->color, (engine::Color{0.2f, 0.3f, 0.4f, 0.0f}));
    EXPECT_EQ(timeOutBackdrop->Img()->color, (engine::Color{0.2f, 0.3f, 0.4f, 0.0f}));
    ASSERT_NE(banner->TextElement(), nullptr);
    ASSERT_NE(timeOut->TextElement(), nullptr);
    EXPECT_EQ(timeOut->TextElement()->text, "Time is up!") << "the wording is the scene's";
}

// ---- the new-stage banner ----

struct Moment {
    int frame;
    float banner, mini, backdropAlpha;
    bool confetti;
};

TEST_F(BannerTest, MiniBossStageBannerTimeline) {
    Build(9);
    G().AddGlobalMaxStage();  // stage 10: a mini-boss stage
    EventNow();
    EXPECT_EQ(banner->TextElement()->text, "Stage 10");
    EXPECT_TRUE(miniLine->ActiveSelf());
    EXPECT_TRUE(ConfettiShown());

    const Moment timeline[] = {
        {18, 0.5f, 1.0f / 3.0f, 0.25f, true},   // 0.3 s: both growing
        {36, 1.0f, 2.0f / 3.0f, 0.5f, true},    // 0.6 s: banner and backdrop full
        {54, 1.0f, 1.0f, 0.5f, true},           // 0.9 s: mini-boss line full
        {150, 1.0f, 1.0f, 0.5f, true},          // 2.5 s: the line starts shrinking
        {156, 1.0f, 0.75f, 0.5f, true},         // 2.6 s: the banner starts shrinking
        {168, 0.5f, 0.25f, 0.25f, true},        // 2.8 s
        {173, 7.0f / 24.0f, 1.0f / 24.0f, 0.5f * (7.0f / 24.0f), true},  // one frame before 2.9 s
        {174, 0.25f, 0.0f, 0.125f, false},      // 2.9 s: the line is gone, and the confetti with it
        {180, 0.0f, 0.0f, 0.0f, false},         // 3.0 s: all gone
        {240, 0.0f, 0.0f, 0.0f, false},
    };
    for (const Moment& m : timeline) {
        RunTo(m.frame);
        SCOPED_TRACE("frame " + std::to_string(m.frame));
        EXPECT_NEAR(BannerScale(), m.banner, kTol);
        EXPECT_NEAR(MiniScale(), m.mini, kTol);
        EXPECT_NEAR(backdrop->Img()->color.a, m.backdropAlpha, kTol);
        EXPECT_EQ(ConfettiShown(), m.confetti);
    }
}

TEST_F(BannerTest, BackdropFadesToHalfBlackAndBack) {
    Build(4);
    G().AddGlobalMaxStage();
    EventNow();
    RunTo(18);  // halfway from the authored colour to black
    EXPECT_NEAR(backdrop->Img()->color.r, 0.1f, kTol);
    EXPECT_NEAR(backdrop->Img()->color.g, 0.15f, kTol);
    EXPECT_NEAR(backdrop->Img()->color.b, 0.2f, kTol);
    RunTo(36);
    EXPECT_EQ(backdrop->Img()->color, (engine::Color{0.0f, 0.0f, 0.0f, 0.5f}));
    RunTo(180);
    EXPECT_EQ(backdrop->Img()->color, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(timeOutBackdrop->Img()->color.a, 0.0f, kTol) << "the time-out backdrop has its own event";
}

TEST_F(BannerTest, PlainStageBannerHasNoMiniBossLineAndKeepsConfettiToTheEnd) {
    Build(10);
    G().AddGlobalMaxStage();  // stage 11
    EventNow();
    EXPECT_EQ(banner->TextElement()->text, "Stage 11");
    EXPECT_FALSE(miniLine->ActiveSelf());
    RunTo(36);
    EXPECT_NEAR(BannerScale(), 1.0f, kTol);
    RunTo(174);
    EXPECT_TRUE(ConfettiShown()) << "no mini-boss line to end the confetti at 2.9 s";
    RunTo(180);
    EXPECT_NEAR(BannerScale(), 0.0f, kTol);
    EXPECT_FALSE(ConfettiShown());
}

TEST_F(BannerTest, BeatenMiniBossStageShowsNoMiniBossLine) {
    Build(9);
    G().SetLastMiniBossStage(10);
    G().AddGlobalMaxStage();
    EXPECT_EQ(banner->TextElement()->text, "Stage 10");
    EXPECT_FALSE(miniLine->ActiveSelf());
}

struct EaseCase {
    Ease in, out;
    float at18, at168;  // banner scale at 0.3 s and at 2.8 s
};

class BannerEaseTest : public BannerTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(BannerEaseTest, GrowingInAndShrinkingAwayUseTheirOwnCurves) {
    const EaseCase& c = GetParam();
    Build(4, c.in, c.out);
    G().AddGlobalMaxStage();
    EventNow();
    RunTo(18);
    EXPECT_NEAR(BannerScale(), c.at18, kTol);
    RunTo(168);
    EXPECT_NEAR(BannerScale(), c.at168, kTol);
    RunTo(180);
    EXPECT_NEAR(BannerScale(), 0.0f, kTol);
}

INSTANTIATE_TEST_SUITE_P(Curves, BannerEaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, Ease::Linear, 0.5f, 0.5f},
                                           EaseCase{Ease::QuadIn, Ease::Linear, 0.25f, 0.5f},
                                           EaseCase{Ease::Linear, Ease::QuadIn, 0.5f, 0.75f},
                                           EaseCase{Ease::QuadOut, Ease::QuadOut, 0.75f, 0.25f}));

TEST_F(BannerTest, SteppingBackAndForwardShowsNoBanner) {
    Build(10);
    G().SetGlobalStage(9, true);
    engine.RunFrames(10);
    G().SetGlobalStage(10, true);
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(BannerScale(), 0.0f);
    EXPECT_FALSE(ConfettiShown());
    EXPECT_FLOAT_EQ(backdrop->Img()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(TimeOutScale(), 0.0f);
}

TEST_F(BannerTest, SecondRiseBeforeTheFirstBannerEndsGetsItsFullTime) {
    Build(9);
    G().AddGlobalMaxStage();  // stage 10, with the mini-boss line
    EventNow();
    RunTo(90);                // 1.5 s in: the next stage already
    G().AddGlobalMaxStage();  // stage 11
    EXPECT_EQ(banner->TextElement()->text, "Stage 11");
    EXPECT_FALSE(miniLine->ActiveSelf());
    RunTo(174);  // the first banner's line would have ended the confetti here
    EXPECT_TRUE(ConfettiShown());
    RunTo(180);  // and the first banner would be gone here
    EXPECT_NEAR(BannerScale(), 1.0f, kTol);
    EXPECT_NEAR(backdrop->Img()->color.a, 0.5f, kTol);
    RunTo(90 + 156);
    EXPECT_NEAR(BannerScale(), 1.0f, kTol);
    RunTo(90 + 180);
    EXPECT_NEAR(BannerScale(), 0.0f, kTol);
    EXPECT_NEAR(backdrop->Img()->color.a, 0.0f, kTol);
    EXPECT_FALSE(ConfettiShown());
}

// ---- the time-out banner ----

TEST_F(BannerTest, TimeOutShowsItsOwnBannerAndBackdropOnly) {
    Build(10);
    // What the mini-boss does when its time runs out: announce it, then send the player back.
    GameEvent::current->miniBossTimeOut();
    G().SetGlobalStage(9, true);
    EventNow();

    RunTo(18);
    EXPECT_NEAR(TimeOutScale(), 0.5f, kTol);
    EXPECT_NEAR(timeOutBackdrop->Img()->color.a, 0.25f, kTol);
    RunTo(36);
    EXPECT_NEAR(TimeOutScale(), 1.0f, kTol);
    EXPECT_EQ(timeOutBackdrop->Img()->color, (engine::Color{0.0f, 0.0f, 0.0f, 0.5f}));
    RunTo(156);
    EXPECT_NEAR(TimeOutScale(), 1.0f, kTol);
    EXPECT_NEAR(timeOutBackdrop->Img()->color.a, 0.5f, kTol);
    RunTo(168);
    EXPECT_NEAR(TimeOutScale(), 0.5f, kTol);
    EXPECT_NEAR(timeOutBackdrop->Img()->color.a, 0.25f, kTol);

    // Never the new-stage banner: the stage went down, the highest stage did not move.
    EXPECT_FLOAT_EQ(BannerScale(), 0.0f);
    EXPECT_FALSE(ConfettiShown());
    EXPECT_FLOAT_EQ(backdrop->Img()->color.a, 0.0f);

    RunTo(180);
    EXPECT_NEAR(TimeOutScale(), 0.0f, kTol);
    EXPECT_NEAR(timeOutBackdrop->Img()->color.a, 0.0f, kTol);
}

TEST_F(BannerTest, RepeatedTimeOutRestartsFromWhereItStands) {
    Build(10);
    GameEvent::current->miniBossTimeOut();
    EventNow();
    RunTo(168);  // shrinking, halfway
    GameEvent::current->miniBossTimeOut();
    EventNow();
    RunTo(36);
    EXPECT_NEAR(TimeOutScale(), 1.0f, kTol);
    EXPECT_NEAR(timeOutBackdrop->Img()->color.a, 0.5f, kTol);
    RunTo(156);
    EXPECT_NEAR(TimeOutScale(), 1.0f, kTol) << "the first time-out's shrink must not run on";
    RunTo(180);
    EXPECT_NEAR(TimeOutScale(), 0.0f, kTol);
}

// ---- lifetime ----

TEST_F(BannerTest, DestroyedBannersLeaveTheBus) {
    StartIdle();
    GameEvent& bus = *GameEvent::current;
    const std::size_t max = bus.onMaxStageLevelUp.Count(), timeOuts = bus.onMiniBossTimeOut.Count();
    Build(4);
    EXPECT_EQ(bus.onMaxStageLevelUp.Count(), max + 2);
    EXPECT_EQ(bus.onMiniBossTimeOut.Count(), timeOuts + 2);
    engine.Destroy(*engine.Find("Canvas"));
    engine.RunFrame();
    EXPECT_EQ(bus.onMaxStageLevelUp.Count(), max);
    EXPECT_EQ(bus.onMiniBossTimeOut.Count(), timeOuts);
    G().AddGlobalMaxStage();
    bus.miniBossTimeOut();
    engine.RunFrames(200);
}

// ---- the pulse ----

class PulseTest : public ::testing::Test, protected GameFixture {
protected:
    ScaleTweenRegular& Make(float baseSize, float delta) {
        StartIdle();
        engine::GameObject& object = engine.CreateObject("Button");
        auto& pulse = object.AddComponent<ScaleTweenRegular>();
        pulse.baseSize = baseSize;
        pulse.delta = delta;
        object.SetLocalScale(baseSize);
        engine.RunFrame();  // starts: the first up step is made in this frame
        return pulse;
    }
    static float Scale(const ScaleTweenRegular& p) { return p.Object().LocalScale().x; }
};

struct PulseCase {
    float baseSize, delta;
};

class PulseSizeTest : public PulseTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(PulseSizeTest, DipsByDeltaAndReturnsEveryPointFourSeconds) {
    const PulseCase& c = GetParam();
    ScaleTweenRegular& pulse = Make(c.baseSize, c.delta);
    const float low = c.baseSize - c.delta;
    // Frames after the start: up (flat) to 24, down to 48, up to 72, down to 96.
    const std::pair<int, float> expected[] = {{24, c.baseSize}, {36, c.baseSize - c.delta / 2}, {48, low},
                                              {60, c.baseSize - c.delta / 2}, {72, c.baseSize}, {96, low}};
    int at = 0;
    for (const auto& [frame, scale] : expected) {
        engine.RunFrames(frame - at);
        at = frame;
        EXPECT_NEAR(Scale(pulse), scale, kTol) << "frame " << frame;
        EXPECT_NEAR(pulse.Object().LocalScale().y, scale, kTol) << "uniform";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PulseSizeTest,
                         ::testing::Values(PulseCase{1.0f, 0.05f},  // the defaults: 1 and 0.95
                                           PulseCase{2.0f, 0.1f}));

TEST_F(PulseTest, DefaultsAreOneAndFivePercent) {
    const ScaleTweenRegular defaults;
    EXPECT_TRUE(defaults.enabled);
    EXPECT_FLOAT_EQ(defaults.baseSize, 1.0f);
    EXPECT_FLOAT_EQ(defaults.delta, 0.05f);
}

TEST_F(PulseTest, DisabledHoldsBaseSizeAndResumesOnTheSameBeat) {
    ScaleTweenRegular& pulse = Make(1.0f, 0.05f);
    engine.RunFrames(60);  // on the way up from the first dip
    pulse.enabled = false;
    engine.RunFrames(12);  // 72: back at the top; the down step made now stays flat
    for (int frame = 72; frame < 100; ++frame) {
        engine.RunFrame();
        ASSERT_NEAR(Scale(pulse), 1.0f, kTol) << "frame " << frame + 1;
    }
    pulse.enabled = true;  // 100: in the middle of an up step (96 to 120)
    engine.RunFrames(20);  // 120: top, the next down step is made now
    EXPECT_NEAR(Scale(pulse), 1.0f, kTol);
    engine.RunFrames(12);
    EXPECT_NEAR(Scale(pulse), 0.975f, kTol) << "dipping again, on the old beat";
    engine.RunFrames(12);
    EXPECT_NEAR(Scale(pulse), 0.95f, kTol);
}

}  // namespace
