// The settings popup in the real program, drawn offscreen: a script presses the idle screen's
// settings button, the window is drawn over a dimmed screen with its frame, title, close control
// and its switches, and pressing the vibration switch turns it grey and saves the choice.
//
// The checks are features of the layout (docs/interface-layout.md) on the 1080 x 1920 headless
// screen, where a canvas unit is a pixel: the settings window is 880 x 1336 (six rows), centred at (540,
// 960), so it spans x 100 to 980 and y 292 to 1628; its rows are 140 high, 180 apart from 508 to
// 648 down: sound, vibration, notation, analytics, export and import. The picture of the open
// window is kept as docs/screenshots/settings.png.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

using test_support::LoadPicture;
using test_support::Picture;

// The frame is lit from above: its bottom edge is a darker shade of the same blue.
bool RimBlue(SDL_Color c) { return c.b > 180 && c.b > c.r + 90 && c.b > c.g + 60; }
bool CloseRed(SDL_Color c) { return c.r > 200 && c.g < 100 && c.b < 110; }
bool Gold(SDL_Color c) { return c.r > 210 && c.g > 170 && c.b < 130; }
bool SwitchOn(SDL_Color c) { return c.g > 140 && c.g > c.r + 80 && c.g > c.b + 30; }
bool SwitchOff(SDL_Color c) { return c.b > 100 && c.b < 140 && c.r > 65 && c.r < 100 && c.b > c.r + 15; }
int Brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }

int Count(const Picture& p, int left, int top, int right, int bottom, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}

TEST(PopupsOnScreen, TheSettingsWindowIsDrawnOverADimmedScreenAndItsSwitchWorks) {
    const fs::path dir = fs::temp_directory_path() / ("beamfall-popups-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "settings.txt") << "0.2 screenshot " << (dir / "before.png").string() << "\n"
                                        << "0.5 press Canvas/SafeArea/Settings\n"
                                        << "1.2 screenshot " << (dir / "open.png").string() << "\n"
                                        << "1.5 press Popups/settings/Panel/Window/Content/Vibration\n"
                                        << "1.7 screenshot " << (dir / "switched.png").string() << "\n";
    const auto o = e2e::Run({"--headless", "--seconds", "2", "--seed", "3", "--save", (dir / "s.db").string(), "--analytics",
                             (dir / "a.jsonl").string(), "--script", (dir / "settings.txt").string()},
                            dir, {"XDG_DATA_HOME=" + (dir / "data").string(), "XDG_CONFIG_HOME=" + (dir / "config").string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;
    const auto before = LoadPicture(dir / "before.png");
    const auto open = LoadPicture(dir / "open.png");
    const auto switched = LoadPicture(dir / "switched.png");
    ASSERT_TRUE(before && open && switched) << IMG_GetError();
    ASSERT_EQ(open->width, 1080);
    ASSERT_EQ(open->height, 1920);

    EXPECT_FALSE(RimBlue(before->At(105, 960))) << "no window before the press";
    // The window's frame on both sides and across the top and bottom.
    for (const auto& [x, y] : {std::pair{105, 960}, std::pair{975, 960}, std::pair{540, 297}, std::pair{540, 1623}})
        EXPECT_TRUE(RimBlue(open->At(x, y))) << "frame at " << x << ", " << y;
    EXPECT_GT(Count(*open, 300, 336, 780, 444, Gold), 2000) << "the gold title";
    EXPECT_GT(Count(*open, 848, 320, 952, 424, CloseRed), 4000) << "the round red close control at the top right";
    EXPECT_TRUE(SwitchOn(open->At(240, 578))) << "SOUND: ON";
    EXPECT_TRUE(SwitchOn(open->At(240, 758))) << "VIBRATION: ON";
    EXPECT_TRUE(RimBlue(open->At(240, 938))) << "the notation's action-blue pill";
    EXPECT_TRUE(SwitchOn(open->At(240, 1118))) << "ANALYTICS: ON";
    EXPECT_TRUE(RimBlue(open->At(240, 1298))) << "EXPORT SAVE";
    EXPECT_TRUE(RimBlue(open->At(240, 1478))) << "IMPORT SAVE";
    EXPECT_GT(Count(*open, 300, 720, 780, 800, [](SDL_Color c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 1500)
        << "the switch's white label";
    // The coin of the money counter, under the dim layer.
    EXPECT_LT(Brightness(open->At(88, 107)), Brightness(before->At(88, 107)) * 6 / 10) << "the screen behind is dimmed";

    EXPECT_TRUE(SwitchOn(switched->At(240, 578))) << "the sound switch is left alone";
    EXPECT_TRUE(SwitchOff(switched->At(240, 758))) << "VIBRATION: OFF is grey";
    EXPECT_EQ(e2e::ReadSaved(dir / "s.db", "vibration"), "0") << "the choice is saved with the game";
    fs::copy_file(dir / "open.png", fs::path(BEAMFALL_SOURCE_DIR) / "docs" / "screenshots" / "settings.png",
                  fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
}

}  // namespace
