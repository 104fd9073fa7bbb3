// Leaving the highest stage through the stage strip takes every ball without reward, its key ball
// included. Coming back, the stage must still get a key ball and open the next stage: in the
// assembled "Idle" field, pressed through the strip's own "Prev" and "Next" boxes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/services/random.h"
#include "engine/ui/button.h"
#include "field/rock.h"
#include "field/spawner.h"
#include "support/game_fixture.h"

namespace {

class KeyBallLeave : public ::testing::Test {
protected:
    void SetUp() override {
        game.engine.GetServices().random = &random;
        // Stage 4 is the highest; a strong laser with patrolling heroes finishes stages quickly.
        game.store.SetInt("globalStage", 4);
        game.store.SetInt("globalMaxStage", 4);
        game.store.SetInt("lastMiniBossStage", 9);
        game.store.SetInt("regular", 30);
        game.store.SetInt("SwipeLaserGuide", 1);
        game.store.Flush();
        game.StartIdle();
        spawner = game.engine.FindObjectOfType<Spawner>();
        ASSERT_NE(spawner, nullptr);
    }

    // Presses a box of the strip ("Prev", "Current", "Next") through its own button.
    void Press(const char* box) {
        engine::GameObject* object = game.engine.Find(std::string("Canvas/SafeArea/Strip/") + box);
        ASSERT_NE(object, nullptr) << box;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << box << " must take the press";
    }

    [[nodiscard]] bool KeyBallOnField() const {
        for (const Rock* rock : game.engine.FindObjectsOfType<Rock>())
            if (rock->isKey) return true;
        return false;
    }

    // Plays until `done` holds or `seconds` of game time have passed; returns the seconds played,
    // or -1 when `done` never held.
    template <class Done>
    double PlayUntil(double seconds, Done done) {
        const double start = game.engine.GetTime().TimeSinceStart();
        for (std::int64_t frame = 0; frame < static_cast<std::int64_t>(seconds * 60.0); ++frame) {
            game.engine.RunFrame();
            if (done()) return game.engine.GetTime().TimeSinceStart() - start;
        }
        return -1.0;
    }

    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::SeededRandom random{4};
    Spawner* spawner = nullptr;
};

TEST_F(KeyBallLeave, LeavingTheHighestStageAfterItsKeyBallDroppedDoesNotLockIt) {
    Global& global = *Global::instance;
    ASSERT_GE(PlayUntil(240.0, [&] { return spawner->keySpawned; }), 0.0) << "stage 4 drops its key ball";
    ASSERT_TRUE(KeyBallOnField());

    // The frame the key ball dropped: step back to stage 3, then forward again a few seconds later.
    Press("Prev");
    EXPECT_EQ(global.globalStage, 3);
    PlayUntil(3.0, [] { return false; });
    EXPECT_FALSE(KeyBallOnField()) << "leaving a stage takes every ball";
    EXPECT_EQ(global.globalMaxStage, 4) << "and finishes nothing";
    Press("Next");
    ASSERT_EQ(global.globalStage, 4);

    const double keyAgain = PlayUntil(240.0, [&] { return KeyBallOnField(); });
    ASSERT_GE(keyAgain, 0.0) << "back on stage 4, no key ball came in four minutes";
    EXPECT_GE(PlayUntil(240.0, [&] { return global.globalMaxStage == 5; }), 0.0) << "the key ball opens stage 5";
    EXPECT_EQ(global.globalStage, 5);
}

}  // namespace
