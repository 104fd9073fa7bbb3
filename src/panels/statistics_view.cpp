/*
 * Fills the panel's value texts by polling: OnStart and OnUpdate both call Refresh, which asks
 * ValueText for each line's text and hands it to the Text at the same index. ValueText picks the
 * figure by its position in kLines, and the static helpers format it.
 */
#include "panels/statistics_view.h"

#include <fmt/format.h>

#include "base/big_integer_formatter.h"
#include "core/statistics.h"
#include "engine/services/datetime.h"
#include "engine/ui/text.h"

namespace {

constexpr const char* kNone = "—";

std::string Count(std::int64_t count) { return BigIntegerFormatter::FormatWithSuffix(FromInt64(count), false); }

}  // namespace

void StatisticsView::OnStart() { Refresh(); }

void StatisticsView::OnUpdate() { Refresh(); }

void StatisticsView::Refresh() {
    const Statistics* stats = Statistics::instance;
    for (std::size_t i = 0; i < values.size(); ++i) {
        engine::Text* text = values[i].Get();
        if (text == nullptr) continue;
        std::string value = ValueText(i, stats);
        if (text->text != value) text->text = std::move(value);
    }
}

std::string StatisticsView::ValueText(std::size_t index, const Statistics* stats) {
    if (index >= kLines.size()) return "";
    if (stats == nullptr) return kNone;
    // The cases follow the order of kLines, so a line added or moved there must be matched here.
    switch (index) {
        case 0: return PlayTimeText(stats->PlaySeconds());
        case 1: return Count(stats->BallsDestroyed());
        case 2: return Count(stats->CoinsBanked());
        case 3: return Count(stats->DiamondsBanked());
        case 4: return "$" + BigIntegerFormatter::FormatWithSuffix(stats->MoneyEarned(), false);
        case 5: return Count(stats->HighestStage());
        case 6: return Count(stats->MiniBossesBeaten());
        case 7: return Count(stats->MiniBossesTimedOut());
        case 8: return Count(stats->BossesBeaten());
        case 9: return Count(stats->AdsWatched());
        // The milestone lines come after the ten figures: index 11 reads kMilestones[1].
        default: return ShortDate(stats->FirstReached(Statistics::kMilestones[index - 10]));
    }
}

std::string StatisticsView::PlayTimeText(std::int64_t seconds) {
    // Seconds are dropped, not rounded: 7559 s is 125 minutes, shown as "2 h 05 min".
    const std::int64_t minutes = seconds > 0 ? seconds / 60 : 0;
    return fmt::format("{} h {:02} min", minutes / 60, minutes % 60);
}

std::string StatisticsView::ShortDate(std::string_view dateTime) {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Must come first: the fixed positions read below and the month - 1 index rely on a text that
    // parsed.
    if (!engine::ParseDateTime(dateTime)) return kNone;
    // The text is the local date of the moment, "YYYY-MM-DD..." (checked just above).
    const int month = (dateTime[5] - '0') * 10 + (dateTime[6] - '0');
    const int day = (dateTime[8] - '0') * 10 + (dateTime[9] - '0');
    // The day is a number by now, so "2026-04-09" gives "9 Apr 2026" without the leading zero.
    return fmt::format("{} {} {}", day, kMonths[static_cast<std::size_t>(month - 1)], dateTime.substr(0, 4));
}
