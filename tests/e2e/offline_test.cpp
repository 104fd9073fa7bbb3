// The offline earnings in the real program: a game played for a moment and quit, then started
// again eight hours later on the game clock (--now). The second start opens the "offline" popup,
// and its take button, pressed by a script, adds exactly the offer that the saved state gives:
// the lasers' damage over the paid seconds in balls of the saved stage, their gold, the share
// of the productivity level. An offer left up when the game quits is kept by the save and
// offered again at the next start, and taken once, by the take button, the close control or
// Escape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/datetime.h"
#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStart = "2021-06-01T12:00:00+00:00";
constexpr std::int64_t kAway = 8 * 3600;
constexpr const char* kPanel = "Popups/offline/Panel";
constexpr const char* kTake = "Popups/offline/Panel/Window/Content/Take";

// Integer powers for the stage formulas below (the early stages this test plays fit 64 bits).
std::int64_t Power(std::int64_t base, int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}
// The hit points of a ball and the gold of a coin on `stage` (up to stage 15), as the game's
// balance gives them.
std::int64_t BallHp(int stage) {
    if (stage <= 1) return 35;
    const int n = stage - 1;
    return 170 * (n + Power(13, n)) / Power(10, n);
}
std::int64_t Gold(int stage) {
    if (stage <= 1) return 5;
    return (stage + 5) + (2 * Power(13, stage)) / Power(10, stage);
}

class OfflineRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        env.push_back("TZ=UTC");
    }

    // Plays `seconds` of the save `save` from `now`, with the script `script` (none when empty);
    // the interface as the run ended goes to `save` + ".ui".
    void Play(const std::string& save, const std::string& now, double seconds, const std::string& script = {}) {
        std::vector<std::string> args = {"--headless", "--seed", "7", "--seconds", std::to_string(seconds), "--now", now,
                                         "--save", (dir / save).string(), "--dump-interface", (dir / (save + ".ui")).string()};
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            args.insert(args.end(), {"--script", (dir / "script.txt").string()});
        }
        const auto o = e2e::Run(args, dir, env);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;
    }
    // Whether the interface element at `path` showed when the run of `save` ended.
    bool ShownAtEnd(const std::string& save, const std::string& path) {
        std::ifstream in(dir / (save + ".ui"));
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            if (json.at("path") == path) return json.at("shown").get<bool>();
        }
        ADD_FAILURE() << path << " is not in the dump";
        return false;
    }
    std::string Saved(const std::string& save, const std::string& key) { return e2e::ReadSaved(dir / save, key); }
    int SavedInt(const std::string& save, const std::string& key) { return std::stoi(Saved(save, key)); }
    std::int64_t Money(const std::string& save) { return std::stoll(Saved(save, "money")); }
    void Copy(const std::string& from, const std::string& to) {
        fs::copy_file(dir / from, dir / to, fs::copy_options::overwrite_existing);
    }

};

TEST_F(OfflineRun, EightHoursLaterTheTakeButtonPaysTheOfferOfTheSavedState) {
    // ---- the first run: a new game, so no popup ----
    Play("s.db", kStart, 0.5);
    EXPECT_FALSE(ShownAtEnd("s.db", kPanel)) << "a first launch has no time away";
    // A player on stage 5 with both offline upgrades bought.
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalStage", 5));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalMaxStage", 5));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "offline_time", 3));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "offline_productivity", 4));

    // ---- the offer the saved state gives ----
    const auto savedAt = engine::ParseDateTime(Saved("s.db", "time"));
    ASSERT_TRUE(savedAt.has_value()) << Saved("s.db", "time");
    const std::string later = engine::FormatDateTime(savedAt->AddSeconds(kAway));
    const int stage = SavedInt("s.db", "globalStage");
    ASSERT_EQ(SavedInt("s.db", "regular"), 1) << "the new game's one laser, which deals 5";
    const std::int64_t damage = 5;
    const std::int64_t paid = std::min<std::int64_t>(kAway, 1800 * SavedInt("s.db", "offline_time"));
    EXPECT_EQ(paid, 5400);
    const std::int64_t offer = damage * paid / BallHp(stage) * Gold(stage) * SavedInt("s.db", "offline_productivity") / 5;
    EXPECT_EQ(offer, 5 * 5400 / 485 * 17 * 4 / 5) << "stage 5: balls of 485 hit points, coins of 17";

    // ---- eight hours later, once with the popup left open and once taking the offer ----
    Copy("s.db", "left.db");
    Play("left.db", later, 3,
         "0.9 screenshot " + (dir / "before.png").string() + "\n1.5 screenshot " + (dir / "open.png").string() + "\n");
    EXPECT_TRUE(ShownAtEnd("left.db", kPanel)) << "the popup opened and stays open";
    // One second in: the window (880 x 616, centred: its frame at x 100 and 980) is drawn then
    // and not before, with the gold of its amounts.
    const auto before = test_support::LoadPicture(dir / "before.png");
    const auto open = test_support::LoadPicture(dir / "open.png");
    ASSERT_TRUE(before && open) << IMG_GetError();
    const auto rimBlue = [](SDL_Color c) { return c.b > 180 && c.b > c.r + 90 && c.b > c.g + 60; };
    EXPECT_FALSE(rimBlue(before->At(105, 960)) && rimBlue(before->At(975, 960))) << "no window before one second";
    EXPECT_TRUE(rimBlue(open->At(105, 960)) && rimBlue(open->At(975, 960))) << "the window's frame";
    Copy("s.db", "taken.db");
    Play("taken.db", later, 3, std::string("2 press ") + kTake + "\n");
    EXPECT_FALSE(ShownAtEnd("taken.db", kPanel)) << "taking the offer closes the popup";
    // Both runs play the same field (same seed, same save); only the press differs.
    EXPECT_EQ(Money("taken.db") - Money("left.db"), offer);
    EXPECT_EQ(Saved("left.db", "offline_offer"), std::to_string(offer)) << "the offer left up is kept";
    EXPECT_EQ(Saved("taken.db", "offline_offer"), "(missing)") << "the offer taken is forgotten with the payment";
}

TEST_F(OfflineRun, AnOfferLeftUpAtTheQuitIsOfferedAgainAtTheNextStartAndTakenOnce) {
    Play("s.db", kStart, 0.5);
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalStage", 5));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalMaxStage", 5));
    const auto savedAt = engine::ParseDateTime(Saved("s.db", "time"));
    ASSERT_TRUE(savedAt.has_value());
    // Stage 5, time level 1: half an hour of the new game's one laser.
    const std::int64_t offer = 5 * 1800 / BallHp(5) * Gold(5) * 1 / 5;

    // Eight hours later the offer opens, and the game quits with it up.
    Play("s.db", engine::FormatDateTime(savedAt->AddSeconds(kAway)), 3);
    ASSERT_TRUE(ShownAtEnd("s.db", kPanel));
    ASSERT_EQ(Saved("s.db", "offline_offer"), std::to_string(offer));

    // Half a minute on, too soon for a new offer: the kept one opens again, whichever way out
    // takes it pays it (each run beside one that leaves it up on the same field).
    const auto quitAt = engine::ParseDateTime(Saved("s.db", "time"));
    ASSERT_TRUE(quitAt.has_value());
    const std::string soon = engine::FormatDateTime(quitAt->AddSeconds(30));
    Copy("s.db", "left.db");
    Play("left.db", soon, 3);
    EXPECT_TRUE(ShownAtEnd("left.db", kPanel)) << "offered again";
    EXPECT_EQ(Saved("left.db", "offline_offer"), std::to_string(offer)) << "and kept again";
    struct Way {
        const char* name;
        std::string line;
    };
    const Way ways[] = {
        {"take", std::string("2 press ") + kTake},
        {"close", "2 press Popups/offline/Panel/Window/Close"},
        {"escape", "2 key escape"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string save = std::string(way.name) + ".db";
        Copy("s.db", save);
        Play(save, soon, 3, way.line + "\n");
        EXPECT_FALSE(ShownAtEnd(save, kPanel));
        EXPECT_EQ(Money(save) - Money("left.db"), offer);
        EXPECT_EQ(Saved(save, "offline_offer"), "(missing)");

        // The next start has nothing to offer: the offer was paid once.
        const auto againAt = engine::ParseDateTime(Saved(save, "time"));
        ASSERT_TRUE(againAt.has_value());
        Play(save, engine::FormatDateTime(againAt->AddSeconds(30)), 3);
        EXPECT_FALSE(ShownAtEnd(save, kPanel)) << "nothing is offered twice";
    }
}

}  // namespace
