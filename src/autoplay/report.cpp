/*
 * Samples the running game about once a minute of play and turns the samples into CSV rows and
 * plot points. Event handlers keep running counts, and Sample joins them with the state read from
 * Global and CoinTally. Take holds the newest row back and writes the one before it, so that
 * OnAppQuit can still replace a row taken at the moment of quitting. OnAppQuit then writes the
 * last row, closes the report and draws the plot. ReportHeader, ReportLine and ReadReport share
 * one column order and must change together, as must the order in which Sample fills the level
 * lists.
 */
#include "autoplay/report.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "autoplay/plot.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/files/output_file.h"
#include "field/coin_tally.h"

namespace autoplay {

namespace {

// log10 of a whole number of any size: its digits give the magnitude, its leading digits the rest.
double Log10(const BigInteger& value) {
    // Zero and negative amounts have no logarithm and are given as 0, the same as an amount of 1.
    if (value <= 0) return 0.0;
    const std::string digits = value.get_str();
    // Fifteen digits fit a double exactly, and the digits cut off are added back as whole powers
    // of ten. For 2 followed by 19 zeros, the lead is 2e14 with log10 14.301, and the 5 digits
    // left make 19.301. Converting the whole number would fail beyond a double's range.
    const std::size_t lead = std::min<std::size_t>(digits.size(), 15);
    return std::log10(std::stod(digits.substr(0, lead))) + static_cast<double>(digits.size() - lead);
}

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, ',')) cells.push_back(cell);
    // getline gives no cell after a final comma: "1,2," yields two cells in the loop and the empty
    // third one here, so the column count stays right.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

}  // namespace

// Each laser kind takes two neighbouring columns, its level and then its resets. ReadReport
// compares a file's first line with this exact text, so changing a name makes older reports
// unreadable.
std::string ReportHeader() {
    std::string header = "minute,seconds,stage,highest_stage,money,log10_money,laser_damage";
    for (const char* kind : kReportedLasers) header += fmt::format(",{0}_level,{0}_resets", kind);
    for (const char* key : kReportedIdle) header += fmt::format(",{}", key);
    header += ",coins_banked,coins_lost,balls_destroyed,minibosses_beaten,minibosses_timed_out,bosses_beaten,ads_watched";
    return header;
}

// Money and laser damage are written as text with all their digits, while seconds are rounded to
// two decimals and log10 to four, so those two can differ slightly when read back.
std::string ReportLine(const ReportRow& row) {
    std::string line = fmt::format("{},{:.2f},{},{},{},{:.4f},{}", row.minute, row.seconds, row.stage, row.highestStage,
                                   row.money, row.log10Money, row.laserDamage);
    for (int level : row.laserLevels) line += fmt::format(",{}", level);
    for (int level : row.idleLevels) line += fmt::format(",{}", level);
    line += fmt::format(",{},{},{},{},{},{},{}", row.coinsBanked, row.coinsLost, row.ballsDestroyed,
                        row.miniBossesBeaten, row.miniBossesTimedOut, row.bossesBeaten, row.adsWatched);
    return line;
}

// All or nothing: one bad row discards the rows read before it. A file holding just the header
// gives an empty list, not an error.
std::optional<std::vector<ReportRow>> ReadReport(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string line;
    if (!std::getline(in, line) || line != ReportHeader()) {
        error = file.string() + " is not a balance report (its first line is not the report's header)";
        return std::nullopt;
    }
    // Seven columns stand before the levels and seven after them. Each laser counts twice, for
    // level and resets.
    const std::size_t lasers = std::size(kReportedLasers) * 2, idle = std::size(kReportedIdle);
    const std::size_t columns = 7 + lasers + idle + 7;
    std::vector<ReportRow> rows;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> cells = SplitCsv(line);
        try {
            // Checked before any cell is read, because the cells[i++] below have no bounds check.
            // The throw shares the handler of the number conversions.
            if (cells.size() != columns) throw std::invalid_argument("columns");
            ReportRow row;
            std::size_t i = 0;
            row.minute = std::stoi(cells[i++]);
            row.seconds = std::stod(cells[i++]);
            row.stage = std::stoi(cells[i++]);
            row.highestStage = std::stoi(cells[i++]);
            row.money = cells[i++];
            row.log10Money = std::stod(cells[i++]);
            row.laserDamage = cells[i++];
            // Level and resets alternate here, in the order Sample pushes them.
            for (std::size_t k = 0; k < lasers; ++k) row.laserLevels.push_back(std::stoi(cells[i++]));
            for (std::size_t k = 0; k < idle; ++k) row.idleLevels.push_back(std::stoi(cells[i++]));
            row.coinsBanked = std::stoll(cells[i++]);
            row.coinsLost = std::stoll(cells[i++]);
            row.ballsDestroyed = std::stoll(cells[i++]);
            row.miniBossesBeaten = std::stoi(cells[i++]);
            row.miniBossesTimedOut = std::stoi(cells[i++]);
            row.bossesBeaten = std::stoi(cells[i++]);
            row.adsWatched = std::stoi(cells[i++]);
            rows.push_back(std::move(row));
        } catch (const std::exception&) {
            error = fmt::format("{}:{}: not a row of the report ({} columns expected)", file.string(), number, columns);
            return std::nullopt;
        }
    }
    return rows;
}

void Recorder::OnStart() {
    if (!reportPath.empty()) {
        std::string why;
        report_.reset(engine::OpenInPlace(reportPath, engine::InPlace::kTruncate, why));
        // A failed open doesn't stop the play: WriteLine then does nothing, and OnAppQuit prints
        // the stored error.
        if (!report_) reportError_ = "cannot write " + reportPath.string() + ": " + why;
        WriteLine(ReportHeader());
    }
    // Without the game's events the counts stay 0, but rows are still taken.
    if (GameEvent::current == nullptr) return;
    GameEvent::current->onBallDestroyed.Subscribe(this, &Recorder::OnBallDestroyed);
    GameEvent::current->onMiniBossBeaten.Subscribe(this, &Recorder::OnMiniBossBeaten);
    GameEvent::current->onMiniBossTimeOut.Subscribe(this, &Recorder::OnTimeOut);
    GameEvent::current->onBossBeaten.Subscribe(this, &Recorder::OnBossBeaten);
    GameEvent::current->onAdWatched.Subscribe(this, &Recorder::OnAdWatched);
}

void Recorder::OnBallDestroyed() { ++ballsDestroyed_; }

void Recorder::OnMiniBossBeaten() { ++miniBossesBeaten_; }

void Recorder::OnTimeOut() { ++miniBossesTimedOut_; }

void Recorder::OnBossBeaten(const std::string& /*boss*/) { ++bossesBeaten_; }

void Recorder::OnAdWatched(const std::string& /*placement*/) { ++adsWatched_; }

double Recorder::PlayedSeconds() const { return GetEngine().GetTime().UnscaledTimeSinceStart(); }

// At most one row a frame. With two rows taken, the third is due at 180 seconds; after a frame
// that skips several minutes, the next frames take the missing rows one by one.
void Recorder::OnUpdate() {
    const int minute = taken_ + 1;
    // A tick's worth below the whole minute: the frame's time is a sum of ticks, never off by more.
    if (PlayedSeconds() + 1e-6 >= minute * 60.0) Take(Sample(minute));
}

void Recorder::Take(ReportRow row) {
    // Must come first, since held_ is overwritten below.
    WriteHeld();
    // A reduced copy with just the fields needed for the plot, filled before row is moved away.
    ReportRow point;
    point.minute = row.minute;
    point.seconds = row.seconds;
    point.highestStage = row.highestStage;
    point.log10Money = row.log10Money;
    plotted_.push_back(std::move(point));
    held_ = std::move(row);
    ++taken_;
}

// Leaves held_ set, so calling it twice would write the row twice. Take replaces the row straight
// after, and OnAppQuit calls this once at its end.
void Recorder::WriteHeld() {
    if (held_) WriteLine(ReportLine(*held_));
}

void Recorder::WriteLine(const std::string& line) {
    // After the first failure nothing more is written, so the stored error stays the one that
    // started it.
    if (!report_ || !reportError_.empty()) return;
    // Flushed a row at a time (once a minute of play), so a run that is stopped keeps its rows.
    const std::string text = line + "\n";
    // fwrite may just fill the buffer, so a full disk can first show at the flush; both results
    // count.
    if (std::fwrite(text.data(), 1, text.size(), report_.get()) != text.size() || std::fflush(report_.get()) != 0)
        reportError_ = "cannot write " + reportPath.string() + ": " + std::strerror(errno);
}

// The counts are totals since OnStart, not per minute; the rest is the state at this moment.
ReportRow Recorder::Sample(int minute) const {
    ReportRow row;
    row.minute = minute;
    row.seconds = PlayedSeconds();
    row.ballsDestroyed = ballsDestroyed_;
    row.miniBossesBeaten = miniBossesBeaten_;
    row.miniBossesTimedOut = miniBossesTimedOut_;
    row.bossesBeaten = bossesBeaten_;
    row.adsWatched = adsWatched_;
    if (const CoinTally* coins = CoinTally::Find(GetEngine())) {
        row.coinsBanked = coins->banked;
        row.coinsLost = coins->lost;
    }
    const Global* global = Global::instance;
    if (global == nullptr) return row;
    row.stage = global->globalStage;
    row.highestStage = global->globalMaxStage;
    row.money = global->money.get_str();
    row.log10Money = Log10(global->money);
    row.laserDamage = global->GetLaserDmg().get_str();
    for (const char* kind : kReportedLasers) {
        row.laserLevels.push_back(global->GetLaserLevel(kind));
        row.laserLevels.push_back(global->GetLaserReset(kind));
    }
    for (const char* key : kReportedIdle) row.idleLevels.push_back(global->GetDataValue(key));
    return row;
}

void Recorder::OnAppQuit() {
    // The quit step's row is the saved state; it replaces a row of this very moment.
    const double now = PlayedSeconds();
    // If a row was taken at 120 s and the game quits at 120 s, that row is dropped with its plot
    // point and its count, so the minute does not appear twice. Take adds the three together, so
    // they must be removed together.
    if (held_ && held_->seconds + 1e-6 >= now) {
        held_.reset();
        plotted_.pop_back();
        --taken_;
    }
    // A started minute counts as whole: quitting at 90 s gives minute 2. The small subtraction
    // keeps a rounding error just above 120 s from giving 3.
    Take(Sample(static_cast<int>(std::ceil(now / 60.0 - 1e-9))));
    std::string error;
    if (!reportPath.empty()) {
        // No later Take will push the last row out, so it is written here, before the file is
        // closed.
        WriteHeld();
        // release gives up ownership so that the file is not closed a second time. The close runs
        // even after an earlier error, and its own failure is stored just when there was none.
        if (report_ && std::fclose(report_.release()) != 0 && reportError_.empty())
            reportError_ = "cannot write " + reportPath.string() + ": " + std::strerror(errno);
        if (!reportError_.empty()) {
            std::fprintf(stderr, "beamfall: cannot write the report (--report): %s\n", reportError_.c_str());
            failed_ = true;
        }
    }
    // The plot is drawn from the points in memory, so it is still attempted when the report
    // failed.
    if (!plotPath.empty() && !WritePlot(plotPath, plotted_, "Beamfall: the highest stage and the money", error)) {
        std::fprintf(stderr, "beamfall: cannot write the plot (--plot): %s\n", error.c_str());
        failed_ = true;
    }
}

}  // namespace autoplay
