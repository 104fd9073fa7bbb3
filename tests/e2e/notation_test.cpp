// The number notation in the real program, headless and in a window (SDL's offscreen driver): a
// script opens the settings with the idle screen's settings button, presses the NOTATION switch once (to scientific), closes the window
// and takes a picture of the field, whose money and hit points are then written as "1.23e11".
// The save holds "scientific" afterwards, and the run's summary shows the money in it.
// BEAMFALL_SCREENSHOT_DIR=docs/screenshots keeps the picture for the documentation.
//
// Headless, the game clock starts at kStart in every run (--now); in a window both runs keep the
// system clock. Either way the first run's save is never "away" long enough for the offline offer
// to open over the settings button.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStart = "2021-06-01T12:00:00+00:00";

struct Mode {
    const char* name;
    std::vector<std::string> args;  // how the program plays
    std::vector<std::string> env;   // what it needs for that
};

void PlayTheSwitch(const Mode& mode) {
    SCOPED_TRACE(mode.name);
    const fs::path dir = fs::temp_directory_path() / ("beamfall-notation-" + std::to_string(::getpid()) + "-" + mode.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                    "XDG_CONFIG_HOME=" + (dir / "config").string(), "TZ=UTC"};
    env.insert(env.end(), mode.env.begin(), mode.env.end());
    // A window run's first, save-making run plays headless (its `args` are empty).
    const auto play = [&](std::vector<std::string> args) {
        args.insert(args.end(), mode.args.begin(), mode.args.end());
        args.insert(args.end(), {"--seed", "3", "--save", (dir / "s.db").string(), "--analytics", (dir / "a.jsonl").string()});
        return e2e::Run(args, dir, env);
    };
    // The first run makes the save headless in both modes, on the same clock as the second.
    const e2e::Outcome first = mode.env.empty() ? play({"--seconds", "0.1"}) : play({"--headless", "--seconds", "0.1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(e2e::ReadSaved(dir / "s.db", "notation"), "suffix") << "a new game saves the default";
    // Stage 41 (no mini-boss), the heroes patrolling, and money of twelve digits.
    for (const auto& [key, value] : {std::pair{"globalStage", 41}, {"globalMaxStage", 41}, {"SwipeLaserGuide", 1}})
        ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value)) << key;
    ASSERT_TRUE(e2e::PlantSavedText(dir / "s.db", "money", "123456789012"));

    const char* keep = std::getenv("BEAMFALL_SCREENSHOT_DIR");
    const bool kept = keep != nullptr && *keep != '\0' && mode.env.empty();
    const fs::path shot = (kept ? fs::path(keep) : dir) / "notation-scientific.png";
    std::ofstream(dir / "notation.txt") << "0.5 press Canvas/SafeArea/Settings\n"
                                        << "1.2 press Popups/settings/Panel/Window/Content/Notation\n"
                                        << "1.4 press Popups/settings/Panel/Window/Close\n"
                                        << "3 screenshot " << shot.string() << "\n";
    const e2e::Outcome o = play({"--seconds", "3.1", "--script", (dir / "notation.txt").string()});
    if (!mode.env.empty() && o.exitCode == 1 && o.err.find("cannot open a window") != std::string::npos) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no video driver can start here: " << o.err;
    }
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;

    EXPECT_EQ(e2e::ReadSaved(dir / "s.db", "notation"), "scientific");
    EXPECT_EQ(e2e::ReadSaved(dir / "s.db", "money").substr(0, 9), "123456789") << "money is still saved as its digits";
    if (mode.env.empty()) {
        EXPECT_TRUE(std::regex_search(o.out, std::regex(R"(money 1\.23e11,)"))) << "the summary's money: " << o.out;
    }

    const auto picture = test_support::LoadPicture(shot);
    ASSERT_TRUE(picture) << SDL_GetError();
    EXPECT_GT(picture->width, 0);
    EXPECT_GT(picture->height, picture->width) << "the phone's upright frame";
    fs::remove_all(dir);
}

TEST(NotationRun, TheSwitchTurnsTheFieldToScientificAndTheSaveKeepsIt) {
    PlayTheSwitch({"headless", {"--headless", "--now", kStart}, {}});
}

TEST(NotationRun, TheSwitchWorksTheSameInAWindow) {
    PlayTheSwitch({"window", {}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}});
}

}  // namespace
