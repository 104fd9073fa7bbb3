// The statistics panel in the real program, drawn offscreen: from a save with statistics planted
// in it, the menu's STATS button opens the panel and the picture shows the sheet with a line per
// statistic, figures in every line but the unreached stage 1,000; it is written to
// docs/screenshots/statistics-panel.png. The clock starts at kStart (--now), so the run is the
// same every time. The save of that run keeps every planted figure, and the run's own play time
// is added to it.
//
// On the 1080 x 1920 headless screen a canvas unit is a pixel: the sheet spans x 24 to 1056 and
// y 840 to 1782, its list from y 990, thirteen lines 54 tall at a pitch of 59.5; a line's value
// ends 28 before the list's right edge (x 1032), its label starts 28 after its left (x 48).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

using test_support::LoadPicture;
using test_support::Picture;

constexpr const char* kStart = "2026-05-01T12:00:00+00:00";

bool Lit(SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Gold(SDL_Color c) { return c.r > 210 && c.g > 170 && c.b < 130; }
bool SheetBlue(SDL_Color c) { return c.b > 200 && c.r < 130 && c.g < 150; }

// Adds the text `value` under `key`, a key the save may not hold yet (a stage's first moment is
// saved only once it is reached).
bool PlantNewText(const fs::path& save, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(save.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO kv(key, value) VALUES(?1, ?2)", -1, &statement, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_bind_text(statement, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

struct Area {
    int left, top, right, bottom;
};
int Count(const Picture& p, Area a, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}
// The right-hand part of line `index` (0 at the top), where its value is written.
Area ValueArea(int index) {
    const int top = 990 + static_cast<int>(index * 59.5);
    return {1032 - 28 - 420, top, 1032 - 28, top + 54};
}

class StatisticsPanelRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        Play(0.1, "");  // makes the save the next run starts from
    }

    void Play(double seconds, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const auto o = e2e::Run({"--headless", "--seed", "5", "--now", kStart, "--seconds", std::to_string(seconds), "--save",
                                 Save(), "--script", (dir / "script.txt").string()},
                                dir, env);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;
        EXPECT_EQ(o.err.find("[save]"), std::string::npos) << "every planted value was taken: " << o.err;
    }
    std::string Save() const { return (dir / "s.db").string(); }

};

TEST_F(StatisticsPanelRun, TheMenuOpensThePanelWithEveryStatistic) {
    const fs::path save = dir / "s.db";
    for (const char* key : {"globalStage", "globalMaxStage", "lastMiniBossStage"}) ASSERT_TRUE(e2e::PlantSaved(save, key, 240));
    ASSERT_TRUE(e2e::PlantSaved(save, "stats_play_seconds", 7 * 3600 + 42 * 60));
    ASSERT_TRUE(e2e::PlantSavedText(save, "stats_balls_destroyed", "4821337"));
    ASSERT_TRUE(e2e::PlantSavedText(save, "stats_coins_banked", "3920551"));
    ASSERT_TRUE(e2e::PlantSavedText(save, "stats_diamonds_banked", "86412"));
    ASSERT_TRUE(e2e::PlantSavedText(save, "stats_money_earned", "7712500000000000000000000000"));
    ASSERT_TRUE(e2e::PlantSaved(save, "stats_minibosses_beaten", 47));
    ASSERT_TRUE(e2e::PlantSaved(save, "stats_minibosses_timed_out", 9));
    ASSERT_TRUE(e2e::PlantSaved(save, "stats_bosses_beaten", 12));
    ASSERT_TRUE(e2e::PlantSaved(save, "stats_ads_watched", 31));
    ASSERT_TRUE(PlantNewText(save, "stats_first_stage_10", "2026-04-02T18:20:11+00:00"));
    ASSERT_TRUE(PlantNewText(save, "stats_first_stage_100", "2026-04-19T09:05:40+00:00"));
    const fs::path shot = fs::path(BEAMFALL_SOURCE_DIR) / "docs" / "screenshots" / "statistics-panel.png";
    Play(0.6, "0.2 press Canvas/SafeArea/Menu/stats\n0.5 screenshot " + shot.string() + "\n");

    const auto picture = LoadPicture(shot);
    ASSERT_TRUE(picture) << SDL_GetError();
    ASSERT_EQ(picture->width, 1080);
    ASSERT_EQ(picture->height, 1920);
    EXPECT_GT(Count(*picture, {24, 840, 1056, 850}, SheetBlue), 5000) << "the sheet's blue rim along its top";
    EXPECT_GT(Count(*picture, {48, 866, 1032, 966}, Lit), 2000) << "the header's title";
    for (int line = 0; line < 12; ++line)
        EXPECT_GT(Count(*picture, ValueArea(line), Lit), 250) << "the value of line " << line;
    // Stage 1,000 not reached: only the short dash at the end of its line.
    EXPECT_LT(Count(*picture, ValueArea(12), Lit), 250);
    EXPECT_GT(Count(*picture, ValueArea(12), Lit), 20) << "\"—\"";
    EXPECT_GT(Count(*picture, {186, 1800, 336, 1900}, Gold), 300) << "the STATS button's gold icon";

    EXPECT_EQ(e2e::ReadSaved(save, "stats_balls_destroyed"), "4821337") << "kept through the run";
    EXPECT_EQ(e2e::ReadSaved(save, "stats_first_stage_10"), "2026-04-02T18:20:11+00:00");
    EXPECT_EQ(e2e::ReadSaved(save, "stats_play_seconds"), std::to_string(7 * 3600 + 42 * 60)) << "less than a second played";
}

}  // namespace
