#pragma once
// The balance report of an automatic run: one row per minute of play (the run's frames, so a
// boss fight paused at time scale 0 still counts its minutes), written as CSV as the run goes
// (each row once the next is taken, the last at the quit step), and drawn as a plot (plot.h)
// when one is asked for. Only the plotted numbers of each row stay in memory, so a run of days
// keeps its memory however long the game's numbers grow.
//
// Columns, in order (docs/balance.md tells each):
//   minute, seconds, stage, highest_stage, money, log10_money, laser_damage,
//   <kind>_level and <kind>_resets for regular, crit, splash, blaster, charger,
//   crystal_drop_chance, offline_time, offline_productivity,
//   coins_banked, coins_lost, balls_destroyed, minibosses_beaten, minibosses_timed_out,
//   bosses_beaten, ads_watched
// The counts are of this run (from its start), as the bus tells them.
//
// The last row is the state at the quit step (the state the save holds): a run that ends on a
// whole minute has exactly one row per minute, a run that ends between two a last shorter one.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace autoplay {

// One row of the report.
struct ReportRow {
    int minute = 0;            // minutes of play the row closes (the last row: rounded up)
    double seconds = 0.0;      // seconds of play when it was taken
    int stage = 0;
    int highestStage = 0;
    std::string money;         // in full decimal
    double log10Money = 0.0;   // 0 for no money
    std::string laserDamage;   // the damage of one hit of every kind, summed, in full decimal
    std::vector<int> laserLevels;  // level, resets for each kind of kReportedLasers
    std::vector<int> idleLevels;   // for each key of kReportedIdle
    std::int64_t coinsBanked = 0;
    std::int64_t coinsLost = 0;
    std::int64_t ballsDestroyed = 0;
    int miniBossesBeaten = 0;
    int miniBossesTimedOut = 0;
    int bossesBeaten = 0;
    int adsWatched = 0;
};

inline constexpr const char* kReportedLasers[] = {"regular", "crit", "splash", "blaster", "charger"};
inline constexpr const char* kReportedIdle[] = {"crystal_drop_chance", "offline_time", "offline_productivity"};

// The report's header line (no line end).
std::string ReportHeader();
// One row as a CSV line (no line end).
std::string ReportLine(const ReportRow& row);
// Reads a report a Recorder wrote; nullopt with `error` set for a file that is not one.
std::optional<std::vector<ReportRow>> ReadReport(const std::filesystem::path& file, std::string& error);

class Recorder : public engine::Component {
public:
    // Where the report and the plot go (either may be empty: not written).
    std::filesystem::path reportPath;
    std::filesystem::path plotPath;

    // Follows the bus (the balls, the mini-bosses, the bosses, the ads) from the first frame on, and starts
    // the report file with its header.
    void OnStart() override;
    // Takes a row at every whole minute of play.
    void OnUpdate() override;
    // Takes the last row, ends the report and writes the plot; a file that cannot be written is
    // told on stderr.
    void OnAppQuit() override;

    // How many rows have been taken so far.
    [[nodiscard]] int RowsTaken() const { return taken_; }
    // The latest row taken, if any.
    [[nodiscard]] const std::optional<ReportRow>& LastRow() const { return held_; }
    // A row of the game as it stands now, closing minute `minute`.
    [[nodiscard]] ReportRow Sample(int minute) const;
    // Whether a file asked for could not be written at the quit step.
    [[nodiscard]] bool Failed() const { return failed_; }

private:
    void OnBallDestroyed();
    void OnMiniBossBeaten();
    void OnTimeOut();
    void OnBossBeaten(const std::string& boss);
    void OnAdWatched(const std::string& placement);
    [[nodiscard]] double PlayedSeconds() const;
    // Writes the held row to the report and holds `row` in its place.
    void Take(ReportRow row);
    void WriteHeld();
    // Writes `line` and a line end to the report and flushes it; a failure is kept in reportError_.
    void WriteLine(const std::string& line);

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // The report, written where it stands (only a regular file or a new one,
    // engine/files/output_file.h), so that a run that is stopped keeps its rows.
    std::unique_ptr<std::FILE, Closer> report_;
    std::string reportError_;  // why the report could not be written, once it could not
    std::optional<ReportRow> held_;   // the latest row, written once the next one comes (the quit
                                      // step may take its place)
    std::vector<ReportRow> plotted_;  // each row's time, highest stage and log10 of the money
    int taken_ = 0;
    std::int64_t ballsDestroyed_ = 0;
    int miniBossesBeaten_ = 0;
    int miniBossesTimedOut_ = 0;
    int bossesBeaten_ = 0;
    int adsWatched_ = 0;
    bool failed_ = false;
};

}  // namespace autoplay
