// The upgrade guide drawn as the program's headless screenshots are: a new player's game just
// past its first stage-up, the hint over the upgrade button and the badge on it. The picture is
// written to the run's folder and read back (or, to make the docs' picture again, to the folder
// BEAMFALL_SCREENSHOT_DIR names, as upgrade-hint.png:
// BEAMFALL_SCREENSHOT_DIR=docs/screenshots beamfall_economy_tests --gtest_filter='GuideOnScreen.*').

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/game_event.h"
#include "core/global.h"
#include "economy/upgrade_guide.h"
#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/render/screenshot_offscreen.h"
#include "engine/visual/screen.h"
#include "scenes/looks.h"
#include "support/picture.h"
#include "support/screen_game.h"

namespace {

namespace fs = std::filesystem;

// Draws the running game without a window and judges the result by counting pixels of a given
// colour inside the screen rectangles of UI objects. The fixture gives the renderer and the game's
// screen the same 1080 by 1920 size, so those rectangles can index the picture directly. Each shot
// goes through a PNG on disk, so saving and loading are tested too.
bool HintYellow(SDL_Color c) { return c.r > 220 && c.g > 180 && c.b < 120; }
bool BadgeRed(SDL_Color c) { return c.r > 190 && c.g < 110 && c.b < 130; }
bool Dark(SDL_Color c) { return c.r + c.g + c.b < 200; }

// Edges are cut to whole pixels and the far edge is left out: x 10.5 with width 4 covers columns
// 10 to 13. Parts of the rectangle outside the picture are skipped.
int Count(const test_support::Picture& p, const engine::Rect& r, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}

class GuideOnScreen : public ::testing::Test, public test_support::ScreenGame {
protected:
    void SetUp() override {
        // An empty variable counts as unset. The process id in the temporary name keeps parallel
        // runs out of each other's folder.
        if (const char* dir = std::getenv("BEAMFALL_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
            shots_ = dir;
        } else {
            shots_ = fs::temp_directory_path() / ("beamfall-guide-shots-" + std::to_string(::getpid()));
            temporary_ = true;
        }
        fs::create_directories(shots_);
        scenes::RegisterLooks(looks_);
        std::string error;
        frames_ = engine::OffscreenFrames::Open(1080, 1920, fs::path(BEAMFALL_SOURCE_DIR) / "data", looks_, error);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(frames_, nullptr) << error;
        engine::Screen& shape = game.engine.Extension<engine::Screen>();
        shape.SetSize(1080, 1920);
        shape.SetSafeArea({0, 0, 1080, 1920});
    }
    void TearDown() override {
        // Only the folder made for this run is deleted; one named by the environment keeps its
        // pictures.
        if (temporary_) fs::remove_all(shots_);
    }
    test_support::Picture Shoot(const char* name) {
        const fs::path file = shots_ / name;
        frames_->Draw(game.engine);
        std::string error;
        EXPECT_TRUE(engine::SaveScreenshot(frames_->Renderer(), file, error)) << error;
        std::optional<test_support::Picture> picture = test_support::LoadPicture(file);
        EXPECT_TRUE(picture.has_value()) << file;
        // A failed load yields an all-black picture, so the caller's colour counts still run.
        return picture.value_or(test_support::Picture{1080, 1920, std::vector<SDL_Color>(1080 * 1920)});
    }

    fs::path shots_;
    bool temporary_ = false;
    // Declared before frames_, so it is destroyed after it.
    engine::LookRegistry looks_;
    std::unique_ptr<engine::OffscreenFrames> frames_;
};

TEST_F(GuideOnScreen, TheHintPointsAtTheUpgradeButtonAfterTheFirstStageUp) {
    game.store.SetInt("SwipeLaserGuide", 1);  // the first hints are done: only the upgrade guide shows
    game.store.SetInt("BoomGuide", 1);
    // Planted before Start, and enough for the first level's price of 25, without which no hint
    // would show.
    game.store.SetString("money", "60");
    Start();
    RunSeconds(2.0f);
    Global::instance->AddGlobalMaxStage();  // the first key ball's death
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 0.4f);
    ASSERT_TRUE(Shown("Canvas/SafeArea/Menu/upgrades/UpgradeHint"));
    const test_support::Picture shot = Shoot("upgrade-hint.png");

    const auto hint = engine::ScreenRectOf(Find("Canvas/SafeArea/Menu/upgrades/UpgradeHint"));
    const auto badge = engine::ScreenRectOf(Find("Canvas/SafeArea/Menu/upgrades/Badge"));
    const auto button = engine::ScreenRectOf(Find("Canvas/SafeArea/Menu/upgrades"));
    ASSERT_TRUE(hint && badge && button);
    EXPECT_GT(Count(shot, *hint, HintYellow), hint->width * hint->height / 2) << "the hint's body";
    EXPECT_GT(Count(shot, *hint, Dark), 2000) << "its words";
    EXPECT_GT(Count(shot, *badge, BadgeRed), 200) << "the badge on the button";
    // The strip from the hint's bottom to 6 pixels below the button's top: a hint ending at 1100
    // and a button at 1130 give a height of 36.
    const engine::Rect arrow{button->x, hint->y + hint->height, button->width, button->y - hint->y - hint->height + 6};
    EXPECT_GT(Count(shot, arrow, HintYellow), 150) << "the arrow down to the button";
}

}  // namespace
