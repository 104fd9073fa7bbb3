// The mini-boss fight in the assembled "Idle" field: its hit points by stage, the counter and its
// hold, the invincible start, the per-kind hit cooldown, the bar in thousandths, the diamonds,
// the laser chest, a win and a time-out with what the player sees of each.
//
// Frames are 60 Hz. A fight that starts between frames (a stage change made by the test) holds
// its counter for frames 1 to 120 and runs it down from frame 121; its mini-boss starts in
// frame 1 and can be hurt from frame 122 on (its 2 s end in frame 121, after the frame's hits).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"
#include "field/coin_tally.h"
#include "field/player.h"
#include "mini_boss_game.h"
#include "stages/stage_box.h"

namespace {

using mini_boss_test::MiniBossGame;

std::string Counter(const char* shown) { return std::string("<mspace=20>") + shown + " sec</mspace>"; }

std::string TimerText(const MiniBossGame& g) { return g.Spawner().TimerText->text; }

// Starts on stage `stage` - 1 with `stage` reached, then steps onto it between frames: the fight
// starts there, with no frame of it run yet.
void EnterBetweenFrames(MiniBossGame& g, int stage, int lastMiniBoss, int regular = 1) {
    g.Start(stage - 1, lastMiniBoss, regular, stage);
    g.SilenceHeroes();
    ASSERT_EQ(g.Boss(), nullptr);
    g.G().SetGlobalStage(stage, true);
    ASSERT_NE(g.Boss(), nullptr);
}

// Runs the 2 s in which the mini-boss takes no damage.
void PastTheInvincibleStart(MiniBossGame& g) {
    g.RunFrames(121);
    ASSERT_FALSE(g.General()->OnCooldown("regular")) << "the 2 s are over";
}

struct HpCase {
    int stage;
    int lastMiniBoss;
    int factor;
};

TEST(MiniBossFight, HitPointsAreTenBallsUpToStageFourAndTwentyFromStageFive) {
    for (const HpCase& c : {HpCase{3, 0, 10}, HpCase{7, 3, 20}, HpCase{10, 7, 20}, HpCase{25, 20, 20}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        MiniBossGame g;
        g.Start(c.stage, c.lastMiniBoss);
        g.RunFrames(1);  // the mini-boss's start step
        const BigInteger expected = Global::GetBallHpByLevel(c.stage) * c.factor;
        EXPECT_EQ(g.General()->HpAll(), expected);
        EXPECT_EQ(g.General()->Hp(), expected);
        EXPECT_EQ(g.Spawner().BossHpAllText->text, BigIntegerFormatter::FormatWithSuffix(expected, false));
        EXPECT_EQ(g.Spawner().BossHpText->text, BigIntegerFormatter::FormatWithSuffix(expected, false));
        EXPECT_FLOAT_EQ(g.Spawner().BossHp->FillAmount(), 1.0f);
        EXPECT_TRUE(g.Spawner().MiniBossHpContainer->ActiveSelf()) << "the display shows on a mini-boss stage";
    }
}

TEST(MiniBossFight, TheDisplayAndTheMiniBossComeOnlyOnAnUnbeatenMiniBossStage) {
    MiniBossGame g;
    g.Start(4, 3, 1, 7);
    EXPECT_EQ(g.Boss(), nullptr);
    EXPECT_FALSE(g.Spawner().MiniBossHpContainer->ActiveSelf());
    g.G().SetGlobalStage(3, true);  // beaten already
    EXPECT_EQ(g.Boss(), nullptr);
    EXPECT_FALSE(g.Spawner().MiniBossHpContainer->ActiveSelf());
    g.G().SetGlobalStage(7, true);
    EXPECT_NE(g.Boss(), nullptr);
    EXPECT_TRUE(g.Spawner().MiniBossHpContainer->ActiveSelf());
    EXPECT_TRUE(g.Boss()->CompareTag("Boss"));
    EXPECT_EQ(g.Boss()->Parent(), &g.Spawner().Object()) << "made under the spawner";
}

TEST(MiniBossFight, TheCounterHoldsAtThirtyForTwoSecondsThenCountsHundredthsToTheTimeOut) {
    MiniBossGame g;
    EnterBetweenFrames(g, 3, 0);
    EXPECT_EQ(TimerText(g), Counter("30.00"));
    for (int frame = 1; frame <= 121; ++frame) {
        g.RunFrames(1);
        ASSERT_EQ(TimerText(g), Counter("30.00")) << "frame " << frame;
    }
    // From frame 122 on, frame 121 + j shows the time after j frames of 1/60 s.
    const std::vector<std::pair<int, const char*>> shown = {
        {122, "29.98"}, {123, "29.97"}, {124, "29.95"}, {181, "29.00"}, {301, "27.00"}, {1021, "15.00"}, {1919, "00.03"}};
    int frame = 121;
    for (const auto& [at, text] : shown) {
        g.RunFrames(at - frame);
        frame = at;
        EXPECT_EQ(TimerText(g), Counter(text)) << "frame " << at;
    }
    EXPECT_EQ(g.G().globalStage, 3) << "still fighting after 31.98 s";
    g.RunFrames(1);
    EXPECT_EQ(g.G().globalStage, 2) << "the time is out after exactly 32 s (frame 1920)";
}

TEST(MiniBossFight, TheCounterRoundsToTheNearestHundredthTiesToEven) {
    const struct {
        double seconds;
        const char* shown;
    } cases[] = {{30.0, "30.00"}, {29.99, "29.99"}, {5.27, "05.27"}, {0.004, "00.00"}, {0.005, "00.00"},
                 {0.015, "00.02"}, {0.0151, "00.02"}, {29.995, "30.00"}, {29.985, "29.98"}, {0.0, "00.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(MiniBossSpawner::CounterText(engine::SecondsToTicks(c.seconds)), Counter(c.shown)) << c.seconds;
}

TEST(MiniBossFight, HitsInTheFirstTwoSecondsDoNothing) {
    // A strong regular hero stands still under the drop point (no patrol before the first drag)
    // and its beam meets the mini-boss as it comes in.
    MiniBossGame g;
    g.Start(2, 0, 50, 3, false);
    g.G().SetGlobalStage(3, true);
    MiniBossGeneral& boss = *g.General();
    const engine::GameObject& hero = g.game.engine.FindObjectOfType<Player>()->Object();
    int framesOnTheBeam = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        g.RunFrames(1);
        const engine::Vec3 from = hero.Position();
        const auto hit = engine::PhysicsWorld::Of(g.game.engine)
                             .Raycast({from.x, from.y}, {0.0f, 1.0f}, 18.0f, engine::MaskOf(engine::kEnemiesLayer));
        framesOnTheBeam += hit && &hit->collider->Object() == &boss.Object() ? 1 : 0;
        ASSERT_TRUE(boss.OnCooldown("regular")) << frame;
        ASSERT_EQ(boss.Hp(), boss.HpAll()) << "frame " << frame;
    }
    EXPECT_GT(framesOnTheBeam, 10) << "the beam was on the mini-boss";
    boss.TakeHit(100, "splash");
    EXPECT_EQ(boss.Hp(), boss.HpAll()) << "still invincible after 120 frames";
    g.RunFrames(1);
    boss.TakeHit(100, "splash");
    EXPECT_EQ(boss.Hp(), boss.HpAll() - 100) << "hurt once the 2 s are over";
}

struct CooldownCase {
    const char* first;
    int framesBetween;
    const char* second;
    int counted;
};

TEST(MiniBossFight, EachLaserKindHitsAtMostOncePerTenthOfASecond) {
    const CooldownCase cases[] = {
        {"regular", 0, "regular", 1},  // the same instant
        {"regular", 5, "regular", 1},  // 0.083 s later
        {"regular", 6, "regular", 2},  // 0.1 s later: the cooldown is over
        {"regular", 0, "splash", 2},   // two kinds in the same instant
        {"blaster", 0, "blaster", 1},  // unlike a ball, the mini-boss cools down for blaster hits too
        {"charger", 3, "crit", 2},
    };
    for (const CooldownCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second + " after " + std::to_string(c.framesBetween) + " frames");
        MiniBossGame g;
        EnterBetweenFrames(g, 3, 0);
        PastTheInvincibleStart(g);
        MiniBossGeneral& boss = *g.General();
        boss.TakeHit(10, c.first);
        g.RunFrames(c.framesBetween);
        // Asked first, as a beam does; the blaster projectile does not ask and leaves it to the hit.
        EXPECT_EQ(boss.OnCooldown(c.second), c.counted == 1);
        boss.TakeHit(10, c.second);
        EXPECT_EQ(boss.Hp(), boss.HpAll() - 10 * c.counted);
    }
}

TEST(MiniBossFight, TheBarMovesInThousandths) {
    // Stage 3: 2900 hit points.
    const struct {
        int damage;
        float fill;
    } cases[] = {{1, 0.999f}, {3, 0.998f}, {1451, 0.499f}, {2898, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        MiniBossGame g;
        EnterBetweenFrames(g, 3, 0);
        PastTheInvincibleStart(g);
        ASSERT_EQ(g.General()->HpAll(), 2900);
        g.General()->TakeHit(c.damage, "regular");
        g.RunFrames(1);
        EXPECT_EQ(g.Spawner().BossHp->FillAmount(), c.fill);
        EXPECT_EQ(g.Spawner().BossHpText->text, BigIntegerFormatter::FormatWithSuffix(BigInteger(2900 - c.damage), false));
        EXPECT_NE(g.Boss(), nullptr) << "alive with hit points left";
    }
}

// The killing blow may take more than was left; the display it leaves behind reads 0.
TEST(MiniBossFight, AKillingBlowLargerThanWhatIsLeftShowsNoneLeft) {
    for (const int over : {0, 1, 85, 100000}) {
        SCOPED_TRACE(over);
        MiniBossGame g;
        EnterBetweenFrames(g, 3, 0);
        PastTheInvincibleStart(g);
        g.General()->TakeHit(g.General()->HpAll() + over, "regular");
        g.RunFrames(1);
        EXPECT_EQ(g.Boss(), nullptr) << "beaten";
        EXPECT_EQ(g.Spawner().BossHpText->text, "0");
        EXPECT_EQ(g.Spawner().BossHp->FillAmount(), 0.0f);
    }
}

TEST(MiniBossFight, AWinDropsTwoToFourDiamondsThatAreAllBanked) {
    std::set<std::size_t> counts;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MiniBossGame g(seed);
        EnterBetweenFrames(g, 3, 0);
        PastTheInvincibleStart(g);
        const CoinTally before = CoinTally::Of(g.game.engine);
        g.General()->TakeHit(g.General()->HpAll(), "regular");
        g.RunFrames(1);
        const std::size_t diamonds = g.game.engine.FindObjectsWithTag("Diamond").size();
        EXPECT_GE(diamonds, 2u);
        EXPECT_LE(diamonds, 4u);
        counts.insert(diamonds);
        g.RunFrames(8 * 60);
        const CoinTally& after = CoinTally::Of(g.game.engine);
        EXPECT_EQ(after.banked - before.banked, static_cast<std::int64_t>(diamonds)) << "every diamond rolls into the collector";
        EXPECT_EQ(after.lost, before.lost);
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4})) << "each count comes up";
}

// Notes every popup asked for, and which laser kinds were open at that moment.
class PopupProbe : public engine::Component {
public:
    std::vector<std::string> asked;
    std::vector<std::string> openAtAsk;
    void OnStart() override { GameEvent::current->onShowPopup.Subscribe(this, &PopupProbe::onShowPopup); }
    void OnDestroy() override {
        if (GameEvent::current != nullptr) GameEvent::current->onShowPopup.Unsubscribe(this, &PopupProbe::onShowPopup);
    }
    void onShowPopup(const std::string& name) {
        asked.push_back(name);
        std::string open;
        for (const char* kind : {"blaster", "charger", "splash"})
            if (Global::instance->IsLaserOpened(kind)) open += std::string(open.empty() ? "" : ",") + kind;
        openAtAsk.push_back(open);
    }
};

struct ChestCase {
    int stage;
    int lastMiniBoss;
    std::vector<std::pair<const char*, int>> levels;  // laser levels besides "regular"
    const char* opened;                              // the kinds open when the popup is asked for
};

TEST(MiniBossFight, AWinOnALaserChestStageOpensTheFirstKindStillAtLevelZeroBeforeThePopup) {
    const ChestCase cases[] = {
        {7, 3, {}, "blaster"},
        {15, 10, {{"blaster", 2}}, "charger"},
        {25, 20, {{"blaster", 1}, {"charger", 4}}, "splash"},
        {10, 7, {}, ""},  // not a chest stage
        {35, 30, {{"blaster", 1}, {"charger", 1}, {"splash", 1}}, ""},  // nothing left to open
    };
    for (const ChestCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        MiniBossGame g;
        for (const auto& [kind, level] : c.levels) g.game.store.SetInt(kind, level);
        EnterBetweenFrames(g, c.stage, c.lastMiniBoss);
        PopupProbe& probe = g.game.engine.CreateObject("Probe").AddComponent<PopupProbe>();
        PastTheInvincibleStart(g);
        g.General()->TakeHit(g.General()->HpAll(), "regular");
        g.RunFrames(1);
        ASSERT_EQ(probe.asked, std::vector<std::string>{"miniboss"});
        EXPECT_EQ(probe.openAtAsk[0], c.opened);
    }
}

TEST(MiniBossFight, AWinAtStageTenLeavesItsBoxPlainAndTheGameOnStageEleven) {
    MiniBossGame g;
    g.Start(10, 7);
    g.SilenceHeroes();
    PastTheInvincibleStart(g);
    g.General()->TakeHit(g.General()->HpAll() + 5, "regular");  // below zero is a death too
    g.RunFrames(1);
    EXPECT_EQ(g.G().globalStage, 11);
    EXPECT_EQ(g.G().globalMaxStage, 11);
    EXPECT_EQ(g.G().lastMiniBossStage, 10);
    EXPECT_FALSE(g.G().IsStageMiniBossStage(10));
    EXPECT_EQ(g.Boss(), nullptr);
    EXPECT_FALSE(g.Spawner().MiniBossHpContainer->ActiveSelf());
    EXPECT_NE(g.game.engine.Find("MiniBossSpawner/MiniBossDeath"), nullptr) << "the death effect where it died";

    const StageBox& prev = *g.Find("Canvas/SafeArea/Strip/Prev")->GetComponent<StageBox>();
    EXPECT_EQ(prev.Stage(), 10);
    EXPECT_TRUE(g.Find("Canvas/SafeArea/Strip/Prev/Stage")->ActiveSelf()) << "stage 10's plain look";
    EXPECT_FALSE(g.Find("Canvas/SafeArea/Strip/Prev/Boss")->ActiveSelf());
    EXPECT_EQ(g.Find("Canvas/SafeArea/Strip/Current")->GetComponent<StageBox>()->Stage(), 11);

    // Coming back to stage 10 brings no mini-boss: its fight is won.
    ASSERT_TRUE(g.Press("Prev"));
    EXPECT_EQ(g.G().globalStage, 10);
    EXPECT_EQ(g.Boss(), nullptr);
}

// Ticks the test ad network every frame, as the app does, so interstitials load and play.
class AdTicker final : public engine::EngineSystem {
public:
    engine::AdNetwork* network = nullptr;
    void OnFrameBegin(engine::Engine& engine) override { network->Tick(engine.GetTime().UnscaledDeltaTime()); }
};

int CountEvents(const engine::RecordingAnalytics& analytics, const std::string& name) {
    int n = 0;
    for (const auto& event : analytics.Events()) n += event.name == name ? 1 : 0;
    return n;
}

TEST(MiniBossFight, ATimeOutAtStageTenGoesBackToNineForcesAnInterstitialAndLetsThePlayerTryAgain) {
    MiniBossGame g;
    AdTicker ticker;
    ticker.network = &g.game.ads;
    g.game.engine.AddSystem(&ticker);
    g.Start(10, 7);
    g.SilenceHeroes();
    ASSERT_NE(g.Boss(), nullptr);
    const engine::ObjectHandle first = g.Boss()->Handle();
    // The fight started in frame 1: its time is out in frame 1920.
    g.RunFrames(1918);
    ASSERT_EQ(g.G().globalStage, 10);
    const int adsBefore = CountEvents(g.game.analytics, "video_ads_available");
    g.RunFrames(1);
    ASSERT_EQ(g.G().globalStage, 9);
    EXPECT_EQ(g.G().globalMaxStage, 10) << "the highest stage stays";
    EXPECT_EQ(g.G().lastMiniBossStage, 7) << "and stage 10 still has its mini-boss";
    EXPECT_EQ(g.Boss(), nullptr);
    EXPECT_FALSE(g.Spawner().MiniBossHpContainer->ActiveSelf());

    g.RunFrames(45);
    EXPECT_NEAR(g.Find("Canvas/SafeArea/TimeOutBanner")->LocalScale().x, 1.0f, 1e-3f) << "the time-out banner is up";
    EXPECT_FLOAT_EQ(g.Find("Canvas/SafeArea/NewStageBanner")->LocalScale().x, 0.0f) << "and no new-stage banner";

    // The forced interstitial asks for its ad 3.5 s (210 frames) after the time-out.
    g.RunFrames(210 - 45 - 1);
    EXPECT_EQ(CountEvents(g.game.analytics, "video_ads_available"), adsBefore);
    g.RunFrames(1);
    ASSERT_EQ(CountEvents(g.game.analytics, "video_ads_available"), adsBefore + 1);
    const engine::AnalyticsEvent& asked = g.game.analytics.Events().back();
    EXPECT_EQ(asked.name, "video_ads_available");
    EXPECT_EQ(std::get<std::string>(asked.params.at(0).value), "interstitial");

    // The next box is open: a new fight with a fresh mini-boss and the full time.
    g.RunFrames(60);
    ASSERT_TRUE(g.Press("Next"));
    EXPECT_EQ(g.G().globalStage, 10);
    ASSERT_NE(g.Boss(), nullptr);
    EXPECT_FALSE(first.IsAlive()) << "the first mini-boss went with the time-out";
    EXPECT_EQ(g.Spawner().MillisecondsLeft(), 30000.0);
    EXPECT_EQ(g.Spawner().HoldMillisecondsLeft(), 2000.0);
    EXPECT_EQ(TimerText(g), Counter("30.00"));
    EXPECT_TRUE(g.Spawner().MiniBossHpContainer->ActiveSelf());
    g.RunFrames(1);
    EXPECT_EQ(g.General()->Hp(), Global::GetBallHpByLevel(10) * 20);
    g.game.engine.RemoveSystem(&ticker);
}

}  // namespace
