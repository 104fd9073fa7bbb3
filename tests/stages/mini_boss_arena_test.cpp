// Where the mini-boss fights: it comes in through its entry wall, which closes over it, and then
// stays inside the field (walls, ball floor, entry wall) until it dies or its time is out; it can
// leave by no other road. Whole fights of both variants are played over several seeds and the
// mini-boss's extent is checked every frame. Also: the sparks where it strikes a wall, a fight
// started again while its mini-boss is still coming in, and the entry wall and the spark effect
// on bad authored data.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "core/global.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider.h"
#include "mini_boss_game.h"
#include "scenes/field_measures.h"
#include "scenes/templates.h"
#include "stages/mini_boss_border.h"
#include "stages/mini_boss_collision_effect.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

using mini_boss_test::MiniBossGame;

// Box2D keeps touching shapes within a few thousandths of each other.
constexpr float kSlop = 0.03f;

const engine::Collider& BossCollider(const engine::GameObject& boss) { return *boss.GetComponent<engine::Collider>(); }

MiniBossBorder& EntryWall(const MiniBossGame& g) { return *g.game.engine.FindObjectOfType<MiniBossBorder>(); }

// What one fight did, frame by frame.
struct FightRecord {
    std::string variant;
    int frames = 0;                   // frames the fight lasted
    int closedAt = -1;                // the frame the entry wall closed
    bool died = false;                // it ended with the mini-boss's death (else it was taken away)
    int strikes = 0;                  // sparks left where it struck a wall
    std::string firstEscape;          // the first frame and side it was found outside the field
};

// Plays the fight that Start began, to its end, checking the mini-boss every frame.
FightRecord PlayFight(MiniBossGame& g, int stage) {
    FightRecord record;
    engine::GameObject* boss = g.Boss();
    if (boss == nullptr) return record;
    const engine::ObjectHandle handle = boss->Handle();
    record.variant = boss->SourceTemplate() != nullptr ? boss->SourceTemplate()->name : "?";
    std::set<const engine::GameObject*> sparks;
    for (int frame = 1; frame <= 40 * 60; ++frame) {
        g.RunFrames(1);
        for (MiniBossCollisionEffect* spark : g.game.engine.FindObjectsOfType<MiniBossCollisionEffect>()) {
            if (!sparks.insert(&spark->Object()).second) continue;
            ++record.strikes;
            const engine::Vec3 at = spark->Object().Position();
            const bool onSideWall = std::abs(std::abs(at.x) - scenes::kHalfWidth) < kSlop;
            const bool onCeiling = std::abs(at.y - scenes::kArenaTopY) < kSlop;
            EXPECT_TRUE(onSideWall || onCeiling) << "a spark at " << at.x << ", " << at.y << " (frame " << frame << ")";
        }
        engine::GameObject* now = handle.Get();
        if (now == nullptr || now->IsDestroying() || g.G().globalStage != stage) {
            record.frames = frame;
            record.died = g.G().globalStage == stage + 1;  // a death raises the stage, a time-out lowers it
            return record;
        }
        if (record.closedAt < 0 && !EntryWall(g).Col()->IsTrigger()) record.closedAt = frame;
        const auto bounds = BossCollider(*now).Bounds();
        if (!bounds) {
            record.firstEscape = "frame " + std::to_string(frame) + ": no shape";
            continue;
        }
        const float top = record.closedAt >= 0 ? scenes::kArenaTopY : scenes::kEntryWallTopY;
        std::string side;
        if (bounds->min.x < -scenes::kHalfWidth - kSlop) side = "left wall";
        if (bounds->max.x > scenes::kHalfWidth + kSlop) side = "right wall";
        if (bounds->min.y < scenes::kBallFloorY - kSlop) side = "ball floor";
        if (bounds->max.y > top + kSlop) side = record.closedAt >= 0 ? "entry wall" : "lid";
        if (!side.empty() && record.firstEscape.empty()) record.firstEscape = "frame " + std::to_string(frame) + ": " + side;
    }
    return record;
}

TEST(MiniBossArena, TheMiniBossStaysInsideTheFieldForItsWholeFight) {
    std::set<std::string> variants;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        for (const bool byStrip : {false, true}) {
          for (const int after : {0, 3 * 60}) {
            for (const bool strong : {false, true}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + (byStrip ? ", entered by the strip" : ", entered by a stage-up") +
                             " after " + std::to_string(after) + " frames" + (strong ? ", a strong laser" : ", a weak laser"));
                MiniBossGame g(seed);
                // Comes in as a player does, while balls of stage 6 are on the field (the first wave
                // still at the drop point, or the field at play): a key ball's death raises the
                // stage (the balls die with it), or the strip's next box leaves stage 6 (they
                // vanish) for a stage reached before.
                g.Start(6, 3, strong ? 60 : 1, byStrip ? 7 : 6);
                g.RunFrames(after);
                if (byStrip) {
                    ASSERT_TRUE(g.Press("Next"));
                } else {
                    g.G().AddGlobalMaxStage();
                }
                ASSERT_EQ(g.G().globalStage, 7);
                const FightRecord fight = PlayFight(g, 7);
                variants.insert(fight.variant);
                EXPECT_EQ(fight.firstEscape, "") << fight.variant;
                EXPECT_GE(fight.closedAt, 1) << "the entry wall closed over it";
                EXPECT_LE(fight.closedAt, 3 * 60) << "within 3 s";
                EXPECT_GE(fight.strikes, 1) << "it struck the walls";
                if (strong) {
                    EXPECT_TRUE(fight.died) << "a strong laser wins";
                } else {
                    EXPECT_FALSE(fight.died);
                    EXPECT_EQ(fight.frames, 1920) << "the mini-boss was there for the fight's whole 32 s";
                    EXPECT_EQ(g.G().globalStage, 6);
                }
                EXPECT_TRUE(EntryWall(g).Col()->IsTrigger()) << "open again after the fight";
            }
          }
        }
    }
    EXPECT_EQ(variants, (std::set<std::string>{"MiniBossBrute", "MiniBossWarden"})) << "both variants fought";
}

TEST(MiniBossArena, AFightStartedAgainWhileItsMiniBossComesInKeepsTheWallOpenForTheNewOne) {
    for (const int pressAt : {1, 10, 30}) {
        SCOPED_TRACE("pressed after " + std::to_string(pressAt) + " frames");
        MiniBossGame g(3);
        g.Start(3, 0);
        g.RunFrames(pressAt);
        ASSERT_TRUE(EntryWall(g).Col()->IsTrigger()) << "the first mini-boss is still in the wall";
        const engine::ObjectHandle first = g.Boss()->Handle();
        ASSERT_TRUE(g.Press("Current"));  // the same stage again: a new fight
        ASSERT_NE(g.Boss(), nullptr);
        g.RunFrames(1);
        EXPECT_FALSE(first.IsAlive());
        EXPECT_TRUE(EntryWall(g).Col()->IsTrigger()) << "the old mini-boss going does not close it";
        const FightRecord fight = PlayFight(g, 3);
        EXPECT_EQ(fight.firstEscape, "");
        EXPECT_GE(fight.closedAt, 1) << "the new mini-boss closes it once inside";
    }
}

TEST(MiniBossArena, LeavingTheStageDuringTheFightTakesTheMiniBossAndOpensTheWall) {
    MiniBossGame g(2);
    g.Start(3, 0);
    g.RunFrames(5 * 60);
    ASSERT_FALSE(EntryWall(g).Col()->IsTrigger());
    ASSERT_TRUE(g.Press("Prev"));
    EXPECT_EQ(g.G().globalStage, 2);
    EXPECT_EQ(g.Boss(), nullptr);
    EXPECT_TRUE(EntryWall(g).Col()->IsTrigger()) << "the balls of stage 2 fall through it";
    EXPECT_FALSE(g.Spawner().MiniBossHpContainer->ActiveSelf());
    EXPECT_EQ(g.G().globalMaxStage, 3);
}

TEST(MiniBossArena, AnEntryWallWithoutACollideSaysSoOnEveryStageChange) {
    test_support::GameFixture game;
    game.StartIdle();
    test_support::LogCapture log;
    game.engine.CreateObject("Wall").AddComponent<MiniBossBorder>();
    game.engine.RunFrame();
    EXPECT_EQ(log.Count("warning", {"MiniBossBorder no collider"}), 1);
    Global::instance->SetGlobalStage(1, true);
    EXPECT_EQ(log.Count("warning", {"MiniBossBorder no collider"}), 2);
}

TEST(MiniBossArena, ASparkGoesAfterItsDuration) {
    const struct {
        float duration;
        int aliveFrames;  // frames after the start step it is still there
        bool warns;
    } cases[] = {{0.5f, 30, false}, {1.0f, 60, false}, {-1.0f, 0, false},
                 {std::numeric_limits<float>::quiet_NaN(), 0, true}, {std::numeric_limits<float>::infinity(), 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        test_support::GameFixture game;
        game.StartIdle();
        test_support::LogCapture log;
        engine::GameObject& spark = game.engine.Instantiate(scenes::templates::MiniBossStrike(), nullptr, engine::Vec3{0, 0, 0});
        spark.GetComponent<MiniBossCollisionEffect>()->duration = c.duration;
        const engine::ObjectHandle handle = spark.Handle();
        game.engine.RunFrames(c.aliveFrames);  // the start step is in the first of them
        if (c.aliveFrames > 0) {
            EXPECT_TRUE(handle.IsAlive());
        }
        game.engine.RunFrames(1);
        EXPECT_FALSE(handle.IsAlive());
        EXPECT_EQ(log.HasWarningWith("MiniBossCollisionEffect"), c.warns);
    }
}

}  // namespace
