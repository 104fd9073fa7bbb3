// The whole "Idle" game, seeded, played headless for a fixed number of frames: what it saves and
// what it reports must come out the same, bit for bit, as the value kept here. Moving code
// between folders, splitting builders or sharing templates must leave this hash alone; a change
// that is meant to change play (a new rule, a retuned template) updates the value on purpose and
// says why in its commit.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "core/global.h"
#include "engine/services/random.h"
#include "support/game_fixture.h"
#include "support/scoped_env.h"

namespace {

// FNV-1a, 64 bits: stable across builds and machines, unlike std::hash.
class Fnv {
public:
    void Mix(std::string_view text) {
        for (unsigned char c : text) hash_ = (hash_ ^ c) * 1099511628211ull;
        hash_ = (hash_ ^ 0xFFu) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
    }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

std::string ValueText(const engine::StoredValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "null";
            else if constexpr (std::is_same_v<T, std::int64_t>) return "i" + std::to_string(v);
            else if constexpr (std::is_same_v<T, double>) return fmt::format("d{}", v);
            else if constexpr (std::is_same_v<T, std::string>) return "s" + v;
            else return "b" + std::to_string(v.bytes.size());
        },
        value);
}

std::string ParamText(const engine::AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return "s" + v;
            else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else return "i" + std::to_string(v);
        },
        value);
}

// A game past its first minutes: stage 4, four laser kinds owned, the swipe hint done, and no
// mini-boss stage in reach, so beams, the charger's cycles, both projectile kinds, coins, key
// balls and stage-ups all take part for the whole run.
struct SeededGame {
    test_support::ScopedEnv utc{"TZ", "UTC"};  // saved moments are local times: fix the zone
    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::SeededRandom random;

    explicit SeededGame(std::uint64_t seed, bool collecting = true) : random(seed) {
        game.engine.GetServices().random = &random;
        game.analytics.SetCollecting(collecting);
        game.store.SetInt("regular", 12);
        game.store.SetInt("blaster", 3);
        game.store.SetInt("charger", 2);
        game.store.SetInt("splash", 2);
        game.store.SetInt("globalStage", 4);
        game.store.SetInt("globalMaxStage", 4);
        game.store.SetInt("lastMiniBossStage", 9);  // no mini-boss before stage 10
        game.store.SetInt("SwipeLaserGuide", 1);
        game.store.SetInt("BoomGuide", 1);
        game.store.Flush();
        game.StartIdle();
    }

    // Plays `seconds` of game time, the wall clock keeping pace a second at a time, then quits.
    void Play(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            game.engine.RunFrames(60);
            game.clock.Advance(1);
        }
        game.engine.AppQuit();
    }

    // Every saved row in key order, then every analytics event in order with its parameters.
    [[nodiscard]] std::uint64_t Hash() const {
        Fnv fnv;
        for (const auto& [key, value] : game.store.Saved()) {
            fnv.Mix(key);
            fnv.Mix(ValueText(value));
        }
        for (const engine::AnalyticsEvent& event : game.analytics.Events()) {
            fnv.Mix(event.name);
            for (const engine::AnalyticsParam& param : event.params) {
                fnv.Mix(param.name);
                fnv.Mix(ParamText(param.value));
            }
            fnv.Mix(std::to_string(event.at.unixSeconds));
        }
        return fnv.Value();
    }
};

TEST(Determinism, ASeededGameSavesAndReportsExactlyWhatItDidBefore) {
    struct Case {
        std::uint64_t seed;
        int seconds;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {5, 90, 0xfba949a98033ba54ull},
        {6, 90, 0xa9fc95abff1cb83aull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        SeededGame run(c.seed);
        run.Play(c.seconds);
        EXPECT_GT(Global::instance->globalMaxStage, 1) << "the run should climb stages to be worth its hash";
        EXPECT_EQ(run.Hash(), c.expected) << fmt::format("hash 0x{:016x}, highest stage {}, money {}", run.Hash(),
                                                         Global::instance->globalMaxStage, ToDecimal(Global::instance->money));
    }
}

// The player's analytics choice changes what is reported, never what is played: with it off the
// same seed saves exactly the same rows and reports nothing.
TEST(Determinism, TheAnalyticsChoiceLeavesPlayAlone) {
    for (const std::uint64_t seed : {5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::StoredValues savedWith;
        {
            SeededGame on(seed);
            on.Play(90);
            ASSERT_FALSE(on.game.analytics.Events().empty());
            savedWith = on.game.store.Saved();
        }
        SeededGame off(seed, false);
        off.Play(90);
        EXPECT_TRUE(off.game.analytics.Events().empty());
        EXPECT_GT(Global::instance->globalMaxStage, 1);
        EXPECT_EQ(off.game.store.Saved(), savedWith);
    }
}

}  // namespace
