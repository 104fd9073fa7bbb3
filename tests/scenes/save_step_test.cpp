// The game's save step is one transaction: the long-lived objects (the game's state, the
// statistics, the boss roster, the boosts) write their rows and the store is flushed once, so a
// crash leaves one whole save, never one part of the new state beside the rest of an older one.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/game_event.h"
#include "engine/services/datetime.h"
#include "engine/store/save_request.h"
#include "support/game_fixture.h"

namespace {

using test_support::GameFixture;

std::set<std::string> KeysOf(const engine::StoredValues& rows) {
    std::set<std::string> keys;
    for (const auto& [key, value] : rows) keys.insert(key);
    return keys;
}

std::set<std::string> KeysOf(const engine::MemoryStore::FlushRecord& flush) {
    std::set<std::string> keys;
    for (const auto& [key, value] : flush.changes) keys.insert(key);
    return keys;
}

TEST(SaveStep, EachSaveStepIsOneFlushThatWritesTheWholeState) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> step;
    };
    const Case cases[] = {
        {"autosave", [](engine::Engine& e) { e.Save(); }},
        {"pause", [](engine::Engine& e) { e.AppPause(true); }},
        {"quit", [](engine::Engine& e) { e.AppQuit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture game;
        // A game saved before (a new one has no boosts to keep: nothing to measure them from).
        game.store.PutRaw("time", engine::FormatDateTime(game.clock.Now()));
        game.StartIdle();
        // The first save of the run, then one later on: each is a single flush of every key.
        for (int save = 0; save < 2; ++save) {
            game.clock.Advance(30);
            game.engine.RunFrames(60);
            const int before = game.store.FlushCount();
            c.step(game.engine);
            ASSERT_EQ(game.store.FlushCount(), before + 1) << "save " << save;
            const std::set<std::string> saved = KeysOf(game.store.Saved());
            EXPECT_EQ(KeysOf(game.store.Flushes().back()), saved) << "save " << save;
            for (const char* key : {"time", "globalMaxStage", "stats_play_seconds", "boss_Orange", "boss_timer_Orange",
                                    "boost_boost_x2"})
                EXPECT_TRUE(saved.contains(key)) << key;
        }
    }
}

// A fight start keeps its cooldown with the next save step, which the roster asks for at once:
// never a flush of the roster's rows alone beside the rest of the state.
TEST(SaveStep, AFightStartAsksForTheWholeSaveInsteadOfSavingTheRosterAlone) {
    GameFixture game;
    game.StartIdle();
    game.engine.Save();
    const int before = game.store.FlushCount();
    game.clock.Advance(10);
    GameEvent::current->startBossFight("Orange");
    EXPECT_EQ(game.store.FlushCount(), before) << "nothing is flushed inside the fight start";
    EXPECT_EQ(game.engine.Extension<engine::SaveRequest>().Take(), "a boss fight");
    game.engine.Save();
    ASSERT_EQ(game.store.FlushCount(), before + 1);
    const auto& changes = game.store.Flushes().back().changes;
    EXPECT_TRUE(changes.contains("boss_timer_Orange"));
    EXPECT_TRUE(changes.contains("time")) << "the cooldown lands with the state of the same moment";
}

}  // namespace
