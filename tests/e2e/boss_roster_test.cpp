// The boss roster in the real program, drawn offscreen: from a save on stage 12 with one boss at
// level 3 and another cooling down, the menu opens the roster and the picture shows every card
// state (ready, cooling down with the frost and the video button, locked, coming soon); it is
// written to docs/screenshots/boss-roster.png. The clock starts at kStart in every run (--now),
// so the planted cooldown reads the same in every run and no offline offer opens over the panel.
//
// On the 1080 x 1920 headless screen a canvas unit is a pixel: the sheet spans x 24 to 1056 and
// y 840 to 1782; the cards are 480 x 240, at x 48 and 552, from y 990 every 264; a card's button
// is 220 x 92 at 242 from its left and 132 from its top, its picture's plate 208 square at 16.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/datetime.h"
#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

using test_support::LoadPicture;
using test_support::Picture;

constexpr const char* kStart = "2026-05-01T12:00:00+00:00";
constexpr const char* kGreenEnds = "2026-05-01T12:04:35+00:00";  // 4 min 35 s after the start

bool Green(SDL_Color c) { return c.g > 140 && c.g > c.r + 60 && c.g > c.b + 40; }
bool Purple(SDL_Color c) { return c.r > 120 && c.b > 180 && c.g < 110; }
bool Gold(SDL_Color c) { return c.r > 210 && c.g > 170 && c.b < 130; }
bool Frost(SDL_Color c) { return c.b > 150 && c.b > c.r + 50 && c.b > c.g + 5; }
bool Lit(SDL_Color c) { return c.r + c.g + c.b > 240; }

struct Area {
    int left, top, right, bottom;
};
// The card in `row` (0 at the top) and `column` (0 at the left), and its parts.
Area CardArea(int row, int column) {
    const int left = 48 + 504 * column, top = 990 + 264 * row;
    return {left, top, left + 480, top + 240};
}
Area ButtonArea(int row, int column) {
    const Area card = CardArea(row, column);
    return {card.left + 242, card.top + 132, card.left + 462, card.top + 224};
}
Area PlateArea(int row, int column) {
    const Area card = CardArea(row, column);
    return {card.left + 16, card.top + 16, card.left + 224, card.top + 224};
}

int Count(const Picture& p, Area a, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}

class BossRosterRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        Play(0.1, "");  // makes the save the next run starts from
    }

    void Play(double seconds, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const auto o = e2e::Run({"--headless", "--seed", "5", "--now", kStart, "--seconds", std::to_string(seconds), "--save",
                                 Save(), "--analytics", (dir / "a.jsonl").string(), "--script", (dir / "script.txt").string()},
                                dir, env);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;
    }
    std::string Save() const { return (dir / "s.db").string(); }

};

TEST_F(BossRosterRun, TheRosterShowsEveryCardState) {
    for (const char* key : {"globalStage", "globalMaxStage"}) ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, 12));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "boss_Orange", 3)) << "the first run saved every boss's level";
    ASSERT_TRUE(e2e::PlantSavedText(dir / "s.db", "boss_timer_Green", kGreenEnds));
    const fs::path shot = fs::path(BEAMFALL_SOURCE_DIR) / "docs" / "screenshots" / "boss-roster.png";
    // Past the first rewarded ad's load (1.5 s on the local network), so the video button is not
    // greyed for want of an ad.
    Play(2.1, "1.7 press Canvas/SafeArea/Menu/bosses\n2.0 screenshot " + shot.string() + "\n");

    const auto picture = LoadPicture(shot);
    ASSERT_TRUE(picture) << SDL_GetError();
    ASSERT_EQ(picture->width, 1080);
    ASSERT_EQ(picture->height, 1920);
    // The roster of data/bosses.json: Orange (stage 5), Green (8), Purple (12), Red (16), Blue (20)
    // and the coming-soon Black.
    EXPECT_GT(Count(*picture, ButtonArea(0, 0), Green), 8000) << "Orange: ready, its green battle button";
    EXPECT_GT(Count(*picture, ButtonArea(1, 0), Green), 8000) << "Purple: ready on the stage it needs";
    EXPECT_LT(Count(*picture, ButtonArea(0, 1), Green), 200) << "Green cools down: no battle button";
    EXPECT_GT(Count(*picture, ButtonArea(0, 1), Purple), 8000) << "Green: the video button in its place";
    EXPECT_GT(Count(*picture, PlateArea(0, 1), Frost), 6000) << "Green: the frost over its picture";
    EXPECT_LT(Count(*picture, PlateArea(0, 0), Frost), 1500) << "Orange: no frost";
    for (const Area locked : {ButtonArea(1, 1), ButtonArea(2, 0)}) {  // Red beside Purple, Blue under it
        EXPECT_LT(Count(*picture, locked, Green), 200) << "a locked card's button is greyed";
        EXPECT_GT(Count(*picture, locked, Lit), 1500) << "... with its requirement written on it";
    }
    EXPECT_GT(Count(*picture, ButtonArea(2, 1), Gold), 1500) << "Black: \"COMING SOON\"";
    EXPECT_LT(Count(*picture, ButtonArea(2, 1), Green) + Count(*picture, ButtonArea(2, 1), Purple), 200)
        << "nothing to press on it";
    // The countdown's white figures over the frost.
    const Area plate = PlateArea(0, 1);
    EXPECT_GT(Count(*picture, {plate.left + 20, plate.bottom - 70, plate.right - 20, plate.bottom - 12}, Lit), 1200);

    EXPECT_EQ(e2e::ReadSaved(dir / "s.db", "boss_timer_Green"), kGreenEnds) << "the cooldown is kept as it was";
    EXPECT_EQ(e2e::ReadSaved(dir / "s.db", "boss_Orange"), "3");
}

}  // namespace
