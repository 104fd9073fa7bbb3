// The upgrade panel in the real program, pressed by a script: from a save with money planted,
// the menu opens the panel, ten presses buy ten levels of the regular laser and one press each
// buys a level of every idle upgrade; the save then holds exactly the money left and the levels
// bought. The same runs draw the panel offscreen: the laser tab of a new game, the laser tab of a
// kind at level 50 with its reset button, and the idle tab.
//
// On the 1080 x 1920 headless screen a canvas unit is a pixel: the panel spans x 24 to 1056 and
// y 840 to 1782; its rows are 180 tall, 196 apart from y 990, and a row's button is 268 x 124,
// 22 from the row's right end (x 766 to 1034), centred on the row.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

using test_support::LoadPicture;
using test_support::Picture;

constexpr const char* kMenu = "Canvas/SafeArea/Menu/upgrades";
constexpr const char* kPanel = "Canvas/SafeArea/UpgradePanel";
constexpr std::int64_t kPlanted = 100000;

// The price of the regular laser's next level from `level`, as the game's balance gives it:
// 25, grown by a tenth a level, compounded and truncated once.
std::int64_t RegularPrice(int level) {
    std::int64_t grown = 25, tenths = 1;
    for (int i = 1; i < level; ++i) {
        grown *= 11;
        tenths *= 10;
    }
    return grown / tenths;
}

bool Green(SDL_Color c) { return c.g > 140 && c.g > c.r + 60 && c.g > c.b + 40; }
bool Purple(SDL_Color c) { return c.r > 120 && c.b > 180 && c.g < 110; }
bool Gold(SDL_Color c) { return c.r > 210 && c.g > 170 && c.b < 130; }
bool Lit(SDL_Color c) { return c.r + c.g + c.b > 120; }

int Count(const Picture& p, int left, int top, int right, int bottom, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}
// The button area of the row `index` (0 at the top).
int ButtonPixels(const Picture& p, int index, bool (*test)(SDL_Color)) {
    const int centre = 990 + 196 * index + 90;
    return Count(p, 780, centre - 50, 1020, centre + 50, test);
}

class UpgradePanelRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // A first short run makes the save the later runs start from.
        Play(0.1, "");
    }

    // Plays `seconds` of the save with `script`; returns the summary line.
    std::string Play(double seconds, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const auto o = e2e::Run({"--headless", "--seed", "5", "--seconds", std::to_string(seconds), "--save", Save(),
                                 "--analytics", (dir / "a.jsonl").string(), "--script", (dir / "script.txt").string()},
                                dir, env);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;
        return o.out;
    }
    std::string Save() const { return (dir / "s.db").string(); }
    // Where the picture `name` goes: the run's folder, or for the documentation's three pictures
    // (lasers, idle, reset) BEAMFALL_SCREENSHOT_DIR as "upgrade-" + name when that is set
    // (BEAMFALL_SCREENSHOT_DIR=docs/screenshots beamfall_e2e_tests --gtest_filter='UpgradePanelRun.*').
    std::string Shot(const std::string& name) const {
        const char* keep = std::getenv("BEAMFALL_SCREENSHOT_DIR");
        if (keep != nullptr && *keep != '\0' && (name == "lasers.png" || name == "idle.png" || name == "reset.png"))
            return (fs::path(keep) / ("upgrade-" + name)).string();
        return (dir / name).string();
    }
    std::string Saved(const std::string& key) const { return e2e::ReadSaved(dir / "s.db", key); }

};

TEST_F(UpgradePanelRun, TenPressesBuyTenRegularLevelsAndOnePressALevelOfEachIdleUpgrade) {
    ASSERT_TRUE(e2e::PlantSavedText(dir / "s.db", "money", std::to_string(kPlanted)));
    std::ostringstream script;
    script << "0.2 press " << kMenu << "\n0.3 screenshot " << Shot("lasers.png") << "\n";
    for (int i = 0; i < 10; ++i) script << 0.4 + 0.05 * i << " press " << kPanel << "/Lasers/regular/Upgrade\n";
    script << "1 press " << kPanel << "/IdleTab\n";
    for (const char* key : {"crystal_drop_chance", "offline_time", "offline_productivity"})
        script << "1.1 press " << kPanel << "/Idle/" << key << "/Upgrade\n";
    script << "1.2 screenshot " << Shot("idle.png") << "\n";
    const std::string summary = Play(1.3, script.str());
    ASSERT_NE(summary.find(" 0 banked"), std::string::npos) << "no coin banked in the run, so the money moved only by the presses: "
                                                            << summary;

    std::int64_t spent = 0;
    for (int level = 1; level <= 10; ++level) spent += RegularPrice(level);
    EXPECT_EQ(spent, 25 + 27 + 30 + 33 + 36 + 40 + 44 + 48 + 53 + 58);
    spent += 300 + 500 + 400;  // the first level of each idle upgrade
    EXPECT_EQ(Saved("money"), std::to_string(kPlanted - spent));
    EXPECT_EQ(Saved("regular"), "11");
    EXPECT_EQ(Saved("crystal_drop_chance"), "1");
    EXPECT_EQ(Saved("offline_time"), "2");
    EXPECT_EQ(Saved("offline_productivity"), "2");

    // A new game's laser tab: the regular row's green button, the locked rows' figures muted.
    const auto lasers = LoadPicture(Shot("lasers.png"));
    const auto idle = LoadPicture(Shot("idle.png"));
    ASSERT_TRUE(lasers && idle) << IMG_GetError();
    EXPECT_GT(ButtonPixels(*lasers, 0, Green), 8000) << "the regular row's upgrade button, pressable";
    for (int row = 1; row < 4; ++row) EXPECT_LT(ButtonPixels(*lasers, row, Green), 200) << "a locked row has no button";
    EXPECT_GT(Count(*lasers, 560, 1112, 700, 1164, Gold), 300) << "the regular row's price";
    // The idle tab: three rows with their buttons, and nothing below the third.
    for (int row = 0; row < 3; ++row) EXPECT_GT(ButtonPixels(*idle, row, Green), 4000) << "idle row " << row;
    EXPECT_LT(Count(*idle, 60, 990 + 196 * 3 + 20, 1020, 990 + 196 * 3 + 160, Lit), 2000) << "no fourth row";
}

TEST_F(UpgradePanelRun, AKindAtLevelFiftyShowsItsResetButtonInPlaceOfTheUpgrade) {
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "regular", 50));
    Play(1.8, std::string("0.2 press ") + kMenu + "\n0.5 screenshot " + Shot("held.png") + "\n1.6 screenshot " +
                  Shot("reset.png") + "\n");
    const auto held = LoadPicture(Shot("held.png"));
    const auto reset = LoadPicture(Shot("reset.png"));
    ASSERT_TRUE(held && reset) << IMG_GetError();
    EXPECT_LT(ButtonPixels(*reset, 0, Green), 200) << "no upgrade button at level 50";
    EXPECT_GT(ButtonPixels(*reset, 0, Purple), 8000) << "the reset button, pressable a second after it showed";
    EXPECT_LT(ButtonPixels(*held, 0, Purple), ButtonPixels(*reset, 0, Purple) / 2) << "held at first: drawn disabled";
}

}  // namespace
