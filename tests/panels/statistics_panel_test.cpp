// The STATS panel on the real idle screen: from a planted save, each line's label and value in
// the game's number display, the play time in hours and minutes, the first-reached stages as
// dates or "—"; its values follow the game while it is open; its lines stand on the sheet in
// order; and the two text forms it writes.

#include <gtest/gtest.h>

#include <string>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "engine/ui/rect_transform.h"
#include "panels/statistics_view.h"
#include "support/screen_game.h"

namespace {

// The trailing slash lets a line's key and then "/Label" or "/Value" be appended to make a full
// object path.
constexpr const char* kList = "Canvas/SafeArea/StatsPanel/List/";
// Thirty digits, far past what a 64-bit integer holds, so the save carries it as text and the
// expected value is parsed from the same text.
const char* const kMoney = "123456789012345678901234567890";

// Plants the save before the idle screen starts, then opens the panel, so each test begins with
// the panel already shown and the same known numbers behind it.
class StatisticsPanel : public ::testing::Test, public test_support::ScreenGame {
protected:
    void SetUp() override {
        engine::MemoryStore& s = game.store;
        s.PutRaw("globalStage", std::int64_t{150});
        // 150 lies between two of the milestones: stages 10 and 100 get a planted date below,
        // while stage 1000 gets none and has to read as a dash.
        s.PutRaw("globalMaxStage", std::int64_t{150});
        s.PutRaw("lastMiniBossStage", std::int64_t{150});
        // 45296 s. The odd 56 seconds must be dropped from "12 h 34 min", and they leave the next
        // minute only 4 s away for the test that lets the game run.
        s.PutRaw("stats_play_seconds", std::int64_t{12 * 3600 + 34 * 60 + 56});
        s.PutRaw("stats_balls_destroyed", std::string("1234567"));
        // One short of the first shortened number: 999 shows in full, and a single coin more turns
        // it into "1K".
        s.PutRaw("stats_coins_banked", std::string("999"));
        s.PutRaw("stats_diamonds_banked", std::string("1000"));
        s.PutRaw("stats_money_earned", std::string(kMoney));
        s.PutRaw("stats_minibosses_beaten", std::int64_t{31});
        s.PutRaw("stats_minibosses_timed_out", std::int64_t{4});
        s.PutRaw("stats_bosses_beaten", std::int64_t{2});
        s.PutRaw("stats_ads_watched", std::int64_t{17});
        s.PutRaw("stats_first_stage_10", std::string("2026-03-29T03:00:05+02:00"));
        // The local date of the moment, not the UTC one (which is already 6 Nov).
        s.PutRaw("stats_first_stage_100", std::string("2026-11-05T23:59:59-05:00"));
        game.StartIdle();
        // This is the first press of the button; pressing it again in a test hides the panel.
        Press("Canvas/SafeArea/Menu/stats");
    }
    std::string Value(const std::string& line) { return TextOf(kList + line + "/Value"); }
};

TEST_F(StatisticsPanel, ItShowsEveryStatisticOfThePlantedSave) {
    ASSERT_TRUE(Shown("Canvas/SafeArea/StatsPanel"));
    EXPECT_EQ(TextOf("Canvas/SafeArea/StatsPanel/Header/Title"), "STATISTICS");
    // The value is a std::string because the money row is built at run time with the game's own
    // formatter. That row therefore checks that the panel shows the formatter's result behind a
    // "$", while the other rows spell their text out.
    const struct {
        const char* line;
        const char* label;
        std::string value;
    } lines[] = {
        {"play_time", "Play time", "12 h 34 min"},
        {"balls_destroyed", "Balls destroyed", "1.23M"},
        {"coins_banked", "Coins banked", "999"},
        {"diamonds_banked", "Diamonds banked", "1K"},
        {"money_earned", "Money earned", "$" + BigIntegerFormatter::FormatWithSuffix(*ParseDecimal(kMoney), false)},
        {"highest_stage", "Highest stage", "150"},
        {"minibosses_beaten", "Mini-bosses beaten", "31"},
        {"minibosses_timed_out", "Mini-bosses timed out", "4"},
        {"bosses_beaten", "Bosses beaten", "2"},
        {"ads_watched", "Ads watched", "17"},
        {"stage_10", "Stage 10 reached", "29 Mar 2026"},
        {"stage_100", "Stage 100 reached", "5 Nov 2026"},
        {"stage_1000", "Stage 1,000 reached", "—"},
    };
    // Ties the table to the view: a line added to kLines without a row here fails instead of going
    // unchecked.
    ASSERT_EQ(std::size(lines), StatisticsView::kLines.size());
    for (const auto& line : lines) {
        SCOPED_TRACE(line.line);
        EXPECT_EQ(TextOf(kList + std::string(line.line) + "/Label"), line.label);
        EXPECT_EQ(Value(line.line), line.value);
    }
}

TEST_F(StatisticsPanel, ItsValuesFollowTheGameWhileItIsOpen) {
    GameEvent::current->CoinBanked(false);
    GameEvent::current->MiniBossBeaten();
    // The texts are read after a frame has run, not straight after the events.
    RunFrames(1);
    EXPECT_EQ(Value("coins_banked"), "1K");
    EXPECT_EQ(Value("minibosses_beaten"), "32");
    RunSeconds(5);  // 12 h 35 min 01 s
    EXPECT_EQ(Value("play_time"), "12 h 35 min");
    GameEvent::current->LevelUpMaxStage(1000);
    RunFrames(1);
    // The date comes from the running game, so the test asks only that the dash is gone.
    EXPECT_NE(Value("stage_1000"), "—");
}

TEST_F(StatisticsPanel, ItsLinesStandInOrderOnTheSheetAndItsButtonInTheFreeCorner) {
    const auto sheet = engine::ScreenRectOf(Find("Canvas/SafeArea/StatsPanel"));
    ASSERT_TRUE(sheet);
    // Holds the lowest edge reached so far, with y growing downwards: first the sheet's top, then
    // the bottom of each line in turn. A line may touch the one before it but not overlap it.
    float below = sheet->y;
    for (const StatisticsView::Line& line : StatisticsView::kLines) {
        const auto rect = engine::ScreenRectOf(Find(kList + std::string(line.key)));
        // A missing rectangle has to stop the test here, since the checks below dereference it.
        ASSERT_TRUE(rect) << line.key;
        EXPECT_GE(rect->y, below) << line.key << " starts under the one before";
        EXPECT_GE(rect->x, sheet->x);
        EXPECT_LE(rect->x + rect->width, sheet->x + sheet->width);
        below = rect->y + rect->height;
    }
    EXPECT_LE(below, sheet->y + sheet->height) << "the last line ends on the sheet";

    const auto upgrades = engine::ScreenRectOf(Find("Canvas/SafeArea/Menu/upgrades"));
    const auto stats = engine::ScreenRectOf(Find("Canvas/SafeArea/Menu/stats"));
    const auto lasers = engine::ScreenRectOf(Find("Canvas/SafeArea/Menu/lasers"));
    ASSERT_TRUE(upgrades && stats && lasers);
    EXPECT_FLOAT_EQ(stats->y, upgrades->y);
    EXPECT_GT(stats->x, upgrades->x + upgrades->width) << "the left corner's inner place";
    EXPECT_LT(stats->x + stats->width, 540.0f) << "left of the collector's middle";

    Press("Canvas/SafeArea/Menu/stats");
    // The hide takes effect on the next frame, so the panel is checked after one.
    RunFrames(1);
    EXPECT_FALSE(Shown("Canvas/SafeArea/StatsPanel")) << "a second press hides it";
}

// Hours are neither padded nor turned into days, minutes have two digits, leftover seconds are
// cut, and a negative time reads as zero. For example, 3725 s is 1 h, 2 min and 5 s, and
// 2147483647 s is 596523 h with 847 s over, which is 14 whole minutes.
TEST(StatisticsTexts, PlayTimeReadsHoursAndWholeMinutes) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 h 00 min"}, {59, "0 h 00 min"},        {60, "0 h 01 min"},           {3725, "1 h 02 min"},
        {-5, "0 h 00 min"}, {3600 * 1000, "1000 h 00 min"}, {2147483647, "596523 h 14 min"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(StatisticsView::PlayTimeText(seconds), text) << seconds;
}

// The date is the one written in the text, whatever its offset: the last second of 2026 at -05:00
// is already 2027 in UTC but still reads 31 Dec 2026. The whole text must be a valid moment, so a
// month 13 or even one trailing space gives the dash.
TEST(StatisticsTexts, AMomentReadsAsItsLocalDate) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026-03-29T03:00:05+02:00", "29 Mar 2026"},
        {"2026-12-31T23:59:59-05:00", "31 Dec 2026"},
        {"0001-01-01T00:00:00+00:00", "1 Jan 0001"},
        {"", "—"},
        {"yesterday", "—"},
        {"2026-13-01T00:00:00+00:00", "—"},
        {"2026-03-29T03:00:05+02:00 ", "—"},
    };
    for (const auto& [text, date] : cases) EXPECT_EQ(StatisticsView::ShortDate(text), date) << text;
}

}  // namespace
