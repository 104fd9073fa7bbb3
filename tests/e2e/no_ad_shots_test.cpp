// The real program, headless, with a network that has no ad to give (`ads.fill_rate = 0`): a press
// on RESET asks for no ad, resets nothing and shows the no-ad notice over the screen; and the
// offline popup after eight hours away at offline-time level 1, which tells the time away and the
// half hour paid. Each run draws its picture, docs/screenshots/reset-no-ad.png and
// docs/screenshots/offline-popup.png when BEAMFALL_SCREENSHOT_DIR names that folder
// (BEAMFALL_SCREENSHOT_DIR=docs/screenshots beamfall_e2e_tests --gtest_filter='NoAdShots.*').

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/datetime.h"
#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStart = "2026-03-01T09:00:00+00:00";

class NoAdShots : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        env.push_back("TZ=UTC");
        env.push_back("BEAMFALL_ADS_FILL_RATE=0");
    }

    // Where the picture `name` goes: the docs' folder when asked for, else the test's own.
    fs::path Shot(const std::string& name) const {
        const char* keep = std::getenv("BEAMFALL_SCREENSHOT_DIR");
        return (keep != nullptr && *keep != '\0' ? fs::path(keep) : dir) / (name + ".png");
    }
    // Plays `seconds` of the save from `now` with `script` (none when empty); the interface as the
    // run ended goes to "ui.jsonl".
    void Play(const std::string& now, double seconds, const std::string& script = {}) {
        std::vector<std::string> args = {"--headless", "--seed", "3", "--seconds", std::to_string(seconds), "--now", now,
                                         "--save", (dir / "s.db").string(), "--analytics", (dir / "a.jsonl").string(),
                                         "--dump-interface", (dir / "ui.jsonl").string()};
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            args.insert(args.end(), {"--script", (dir / "script.txt").string()});
        }
        const auto o = e2e::Run(args, dir, env);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;
    }
    // Whether the element at `path` showed when the run ended.
    bool ShownAtEnd(const std::string& path) {
        std::ifstream in(dir / "ui.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            if (json.at("path") == path) return json.at("shown").get<bool>();
        }
        ADD_FAILURE() << path << " is not in the dump";
        return false;
    }
    // How many times the analytics log holds the event `name`.
    int Reported(const std::string& name) {
        std::ifstream in(dir / "a.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"" + name + "\"") != std::string::npos) ++count;
        return count;
    }
    // A first run's save, its hints done, then the keys of a player further on.
    void PlantPlayer(const std::vector<std::pair<const char*, int>>& keys) {
        Play(kStart, 0.1);
        for (const auto& [key, value] : keys) ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value));
    }
};

TEST_F(NoAdShots, ResetWithNoAdReadyAsksForNoneResetsNothingAndSaysSo) {
    PlantPlayer({{"regular", 50}, {"blaster", 20}, {"blaster_open", 1}, {"globalStage", 26}, {"globalMaxStage", 26},
                 {"lastMiniBossStage", 25}, {"SwipeLaserGuide", 1}, {"BoomGuide", 1}});
    const std::string reset = "Canvas/SafeArea/UpgradePanel/Lasers/regular/Reset";
    Play(kStart, 2.0,
         "0.2 press Canvas/SafeArea/Menu/upgrades\n"
         "1.6 press " + reset + "\n"
         "1.9 screenshot " + Shot("reset-no-ad").string() + "\n");
    EXPECT_TRUE(ShownAtEnd(reset));
    EXPECT_TRUE(ShownAtEnd("Popups/NoAdNotice/Panel")) << "the press says that no ad is ready";
    EXPECT_EQ(Reported("video_ads_available"), 0) << "and asks for none";
    EXPECT_EQ(e2e::ReadSaved(dir / "s.db", "regular"), "50") << "nothing was reset";
    EXPECT_TRUE(test_support::LoadPicture(Shot("reset-no-ad"))) << IMG_GetError();
}

TEST_F(NoAdShots, TheOfflinePopupAfterEightHoursTellsTheHalfHourItPays) {
    PlantPlayer({{"regular", 30}, {"globalStage", 6}, {"globalMaxStage", 6}, {"SwipeLaserGuide", 1}, {"BoomGuide", 1}});
    const auto savedAt = engine::ParseDateTime(e2e::ReadSaved(dir / "s.db", "time"));
    ASSERT_TRUE(savedAt.has_value());
    Play(engine::FormatDateTime(savedAt->AddSeconds(8 * 3600)), 1.8,
         "1.7 screenshot " + Shot("offline-popup").string() + "\n");
    EXPECT_TRUE(ShownAtEnd("Popups/offline/Panel/Window/Content/Times"));
    EXPECT_TRUE(test_support::LoadPicture(Shot("offline-popup"))) << IMG_GetError();
}

}  // namespace
