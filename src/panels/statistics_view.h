#pragma once
// The STATS panel's figures: one line per statistic of the keeper (core/statistics.h), each its
// label and its value, written again every frame the panel shows (only a value that changed is
// replaced). Counts and money are the game's number display (BigIntegerFormatter, money with
// "$"), play time hours and minutes ("12 h 05 min"), a first-reached moment its short local date
// ("29 Mar 2026") or "—" while the stage has not been reached. With no keeper every value is "—".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

class Statistics;

class StatisticsView : public engine::Component {
public:
    // One line of the panel: its element's name and its label.
    struct Line {
        const char* key;
        const char* label;
    };
    // The lines, top to bottom.
    static constexpr std::array<Line, 13> kLines{{
        {"play_time", "Play time"},
        {"balls_destroyed", "Balls destroyed"},
        {"coins_banked", "Coins banked"},
        {"diamonds_banked", "Diamonds banked"},
        {"money_earned", "Money earned"},
        {"highest_stage", "Highest stage"},
        {"minibosses_beaten", "Mini-bosses beaten"},
        {"minibosses_timed_out", "Mini-bosses timed out"},
        {"bosses_beaten", "Bosses beaten"},
        {"ads_watched", "Ads watched"},
        {"stage_10", "Stage 10 reached"},
        {"stage_100", "Stage 100 reached"},
        {"stage_1000", "Stage 1,000 reached"},
    }};

    // ---- authored ----
    std::array<engine::Ref<engine::Text>, kLines.size()> values;  // the value text of each line

    // Writes every value at once, so the panel never shows a frame of empty figures.
    void OnStart() override;
    // Writes every value that changed.
    void OnUpdate() override;

    // The value of line `index` of kLines read from `stats` (nullptr: "—"); "" past the last line.
    static std::string ValueText(std::size_t index, const Statistics* stats);
    // "H h MM min" of whole seconds (negative reads 0): 3725 s is "1 h 02 min".
    static std::string PlayTimeText(std::int64_t seconds);
    // The local date of a date-time text as "D Mon YYYY" ("2026-03-29T03:00:05+02:00" is
    // "29 Mar 2026"); "—" for "" or any text that is not a date-time.
    static std::string ShortDate(std::string_view dateTime);

private:
    void Refresh();
};
