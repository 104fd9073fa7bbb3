// The automatic player end to end: the real program plays two hours from an empty save with the
// greedy strategy, and its report agrees with the save; a sweep runs each seed as its own
// process and sums them up; the player's options are refused with clear words.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// Splits each line at every comma, with no handling of quotes, so a quoted cell holding a comma
// would come out as two. An empty last cell is dropped: "a,b," gives two cells, not three. A file
// that cannot be opened gives no rows at all.
std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, ',')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Looks a cell up by its column's name in the header, which is row 0, so data rows count from 1.
// The rows must not be empty, since front() is read unchecked; a row number past the end, or a row
// shorter than the header, throws from at(). An unknown column gives a text that matches no saved
// value and shows its name in the failure, though std::stoi throws on it.
std::string Cell(const std::vector<std::vector<std::string>>& rows, std::size_t row, const std::string& column) {
    for (std::size_t i = 0; i < rows.front().size(); ++i)
        if (rows.front()[i] == column) return rows.at(row).at(i);
    return "(no column " + column + ")";
}

// The scratch directory and environment that the tests pass to each run come from the base
// fixture.
class Autoplay : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
    }

};

TEST_F(Autoplay, GreedyPlaysTwoHoursPastStageTenAndItsLastRowIsTheSavedGame) {
    const auto o = e2e::Run({"--headless", "--autoplay", "greedy", "--seconds", "7200", "--seed", "3", "--now",
                             "2026-06-01T12:00:00+00:00", "--save", (dir / "s.db").string(), "--analytics",
                             (dir / "a.jsonl").string(), "--report", (dir / "r.csv").string(), "--plot",
                             (dir / "p.png").string()},
                            dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto rows = ReadCsv(dir / "r.csv");
    // 7200 s / 60 = 120 minutes, plus the header is 121. It must be an ASSERT: the lookups of row
    // 120 below would throw on a shorter report.
    ASSERT_EQ(rows.size(), 121u) << "a header and one row per minute of two hours";
    EXPECT_EQ(Cell(rows, 120, "minute"), "120");
    // Compared as a number, because as text "9" would come after "10".
    EXPECT_GT(std::stoi(Cell(rows, 120, "highest_stage")), 10);
    // From here the report and the save are compared as text, so both must also write a number the
    // same way.
    EXPECT_EQ(Cell(rows, 120, "highest_stage"), e2e::ReadSaved(dir / "s.db", "globalMaxStage"));
    EXPECT_EQ(Cell(rows, 120, "stage"), e2e::ReadSaved(dir / "s.db", "globalStage"));
    EXPECT_EQ(Cell(rows, 120, "money"), e2e::ReadSaved(dir / "s.db", "money"));
    EXPECT_EQ(Cell(rows, 120, "regular_level"), e2e::ReadSaved(dir / "s.db", "regular"));
    EXPECT_EQ(Cell(rows, 120, "regular_resets"), e2e::ReadSaved(dir / "s.db", "regular_reset"));
    // From an empty save, the run's counts are the save's whole-life statistics.
    EXPECT_GT(std::stoll(Cell(rows, 120, "balls_destroyed")), 0);
    // The check above that the count is over zero keeps this equality from being met by two zeros.
    EXPECT_EQ(Cell(rows, 120, "balls_destroyed"), e2e::ReadSaved(dir / "s.db", "stats_balls_destroyed"));
    EXPECT_EQ(Cell(rows, 120, "minibosses_beaten"), e2e::ReadSaved(dir / "s.db", "stats_minibosses_beaten"));
    EXPECT_EQ(Cell(rows, 120, "ads_watched"), e2e::ReadSaved(dir / "s.db", "stats_ads_watched"));
    // A PNG file begins with a byte that is not a letter, and the three letters follow it, hence
    // the offset of 1. An empty file makes substr throw.
    EXPECT_EQ(e2e::ReadFile(dir / "p.png").substr(1, 3), "PNG");
}

TEST_F(Autoplay, ASweepRunsEverySeedAndSumsThemUp) {
    // Three seeds share two jobs, so one has to wait its turn. The report's path serves as a stem:
    // sweep.csv becomes sweep-seed-4.csv and its like for the seeds, and sweep-summary.md for the
    // sum.
    const auto o = e2e::Run({"--headless", "--autoplay", "none", "--seconds", "120", "--now", "2026-06-01T12:00:00+00:00",
                             "--seeds", "4-6", "--jobs", "2", "--report", (dir / "sweep.csv").string()},
                            dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (int seed : {4, 5, 6}) {
        const auto rows = ReadCsv(dir / ("sweep-seed-" + std::to_string(seed) + ".csv"));
        // 120 s make two minute rows, and the header is the third.
        EXPECT_EQ(rows.size(), 3u) << "seed " << seed;
        EXPECT_NE(e2e::ReadFile(dir / ("sweep-seed-" + std::to_string(seed) + ".log")).find("seed " + std::to_string(seed)),
                  std::string::npos);
    }
    EXPECT_NE(o.out.find("| highest stage at | median | min | max | seeds |"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("| 5 |"), std::string::npos) << o.out;
    // The summary file must hold exactly what the sweep printed, byte for byte.
    EXPECT_EQ(e2e::ReadFile(dir / "sweep-summary.md"), o.out);
}

// A sweep writes only regular files or new ones: a link planted at its summary stops it before a
// seed plays; one at a seed's log keeps that seed from starting; both links are left as they were.
TEST_F(Autoplay, ASweepNeverWritesThroughALink) {
    // The links' target, with a known text, so that a write through either link would show at the
    // end.
    std::ofstream(dir / "other.txt") << "the player's other file";
    const std::vector<std::string> sweep = {"--headless", "--autoplay", "none", "--seconds", "1", "--seeds", "1-2",
                                            "--jobs", "1", "--report", (dir / "sweep.csv").string()};
    fs::create_symlink(dir / "other.txt", dir / "sweep-summary.md");
    auto o = e2e::Run(sweep, dir, env);
    // Exit code 2 means the sweep was refused as a whole; below, a sweep that ran but could not
    // start one of its seeds ends with 1.
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_NE(o.err.find("beamfall: --seeds: the sweep's summary cannot be written: " + (dir / "sweep-summary.md").string() +
                         " is a symbolic link"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(dir / "sweep-seed-1.csv")) << "no seed played";

    // Removing a symbolic link leaves its target alone. The link has to go, or the second sweep
    // would stop at the summary again and never reach the seed's log.
    fs::remove(dir / "sweep-summary.md");
    fs::create_symlink(dir / "other.txt", dir / "sweep-seed-1.log");
    o = e2e::Run(sweep, dir, env);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("beamfall: cannot start the run of seed 1: " + (dir / "sweep-seed-1.log").string() +
                         " is a symbolic link"),
              std::string::npos)
        << o.err;
    EXPECT_TRUE(fs::is_symlink(dir / "sweep-seed-1.log"));
    EXPECT_EQ(e2e::ReadFile(dir / "other.txt"), "the player's other file");
    // A run of one second, far short of a minute, still reports one row.
    EXPECT_EQ(ReadCsv(dir / "sweep-seed-2.csv").size(), 2u) << "the other seed played: its header and one row";
}

TEST_F(Autoplay, BadPlayerOptionsStopTheRunWithClearWords) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--autoplay", "clever"}, "beamfall: --autoplay: \"clever\" is not a strategy: give one of greedy, none"},
        {{"--headless", "--report", "r.csv"}, "beamfall: --report needs --autoplay STRATEGY"},
        {{"--headless", "--autoplay", "none", "--seeds", "1-2"}, "beamfall: --seeds needs --report STEM.csv"},
    };
    for (const Case& c : cases) {
        const auto o = e2e::Run(c.args, dir, env);
        EXPECT_EQ(o.exitCode, 2) << c.says;
        // Looks for the message anywhere in the error output, so other text may stand around it.
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

}  // namespace
