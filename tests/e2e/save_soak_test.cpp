// The soak: 72 hours of game time headless on a crowded save (a player twenty stages in, every
// laser open, a boost running, and twenty thousand rows the game does not know), autosaving every
// game minute as usual. It reports the peak memory after one game hour and at the end, and how
// many game seconds a wall second plays; the goal is that memory grows less than 5 % from the
// first hour to the last. A run of this length is no unit test: it is disabled in CTest and runs
// through `make soak` (BEAMFALL_SOAK_HOURS shortens or lengthens it).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/services/datetime.h"
#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStart = "2030-01-01T00:00:00+00:00";

double SoakHours() {
    const char* hours = std::getenv("BEAMFALL_SOAK_HOURS");
    return hours != nullptr && std::atof(hours) > 1.0 ? std::atof(hours) : 72.0;
}

void MakeCrowdedSave(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string ends = engine::FormatDateTime(engine::ParseDateTime(kStart)->AddSeconds(300));
    const std::string sql =
        "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "INSERT INTO kv VALUES ('globalStage', 20), ('globalMaxStage', 20), ('lastMiniBossStage', 20),"
        "('money', '" + std::string(80, '7') + "'), ('activeLaser', 'splash'), ('regular', 60), ('crit', 25),"
        "('blaster', 45), ('blaster_open', 1), ('charger', 35), ('charger_open', 1), ('splash', 30),"
        "('splash_open', 1), ('offline_time', 8), ('offline_productivity', 5), ('crystal_drop_chance', 12),"
        "('time', '" + std::string(kStart) + "'), ('boost_boost_x2', '" + ends + "'), ('SwipeLaserGuide', 1), ('BoomGuide', 1);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO kv SELECT 'future ' || i, printf('%040d', i) FROM n;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Kilobytes of the process's peak resident memory so far (VmHWM), 0 when it cannot be read.
long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
    }
    return 0;
}

class SaveSoak : public e2e::ScratchTest {};

TEST_F(SaveSoak, DISABLED_SeventyTwoHoursOnACrowdedSave) {
    const fs::path save = dir / "crowded.db";
    MakeCrowdedSave(save);
    const double hours = SoakHours();
    const std::int64_t seconds = static_cast<std::int64_t>(hours * 3600);

    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const auto began = std::chrono::steady_clock::now();
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        dup2(err[1], 2);
        close(err[0]);
        const int out = open((dir / "summary.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        std::string exe = BEAMFALL_EXE;
        const std::string length = std::to_string(seconds);
        const std::string savePath = save.string();
        const std::string analytics = (dir / "a.jsonl").string();
        std::vector<char*> argv = {exe.data(), const_cast<char*>("--headless"), const_cast<char*>("--seconds"),
                                   const_cast<char*>(length.c_str()), const_cast<char*>("--seed"), const_cast<char*>("72"),
                                   const_cast<char*>("--save"), const_cast<char*>(savePath.c_str()),
                                   const_cast<char*>("--analytics"), const_cast<char*>(analytics.c_str()),
                                   const_cast<char*>("--now"), const_cast<char*>(kStart), nullptr};
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(err[1]);

    // The log tells each autosave's moment: the first one an hour in marks the first hour's peak,
    // and the first of each later sixth of the run shows how the peak moves on.
    const std::int64_t start = engine::ParseDateTime(kStart)->unixSeconds;
    const std::string mark = "[app] saved at ";
    std::vector<std::pair<double, long>> peaks;  // game hours -> peak kilobytes so far
    int autosaves = 0;
    FILE* log = fdopen(err[0], "r");
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, log) != nullptr) {
        const std::string line = buffer;
        const std::size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        ++autosaves;
        const auto moment = engine::ParseDateTime(line.substr(at + mark.size(), 25));
        if (!moment) continue;
        const double played = static_cast<double>(moment->unixSeconds - start) / 3600.0;
        const double next = peaks.empty() ? 1.0 : std::max(1.0, std::floor(peaks.back().first / (hours / 6)) + 1) * (hours / 6);
        if (played >= next - 1e-9) peaks.emplace_back(played, PeakKilobytes(game));
    }
    std::fclose(log);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(game, &status, 0, &usage), game);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const long peakAtEnd = usage.ru_maxrss;  // kilobytes on Linux

    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << e2e::ReadFile(dir / "summary.txt");
    ASSERT_FALSE(peaks.empty()) << "no save was reported an hour in";
    const long peakAtHour = peaks.front().second;
    EXPECT_EQ(e2e::ReadSaved(save, "time"), engine::FormatDateTime(engine::ParseDateTime(kStart)->AddSeconds(seconds)));
    EXPECT_EQ(e2e::ReadSaved(save, "future 20000"), "0000000000000000000000000000000000020000");
    const double growth = 100.0 * static_cast<double>(peakAtEnd - peakAtHour) / static_cast<double>(peakAtHour);
    std::string profile;
    for (const auto& [played, kilobytes] : peaks)
        profile += fmt::format("{}{:.0f} h {:.1f} MB", profile.empty() ? "" : ", ", played, kilobytes / 1024.0);
    std::printf("[ soak     ] %.0f h of game time in %.1f s of wall time: %.0f game s per wall s; %d saves; peak memory "
                "%.1f MB at 1 h, %.1f MB at %.0f h (%+.2f %%)\n[ soak     ] peak memory so far: %s\n[ soak     ] %s",
                hours, wall, static_cast<double>(seconds) / wall, autosaves, peakAtHour / 1024.0, peakAtEnd / 1024.0, hours,
                growth, profile.c_str(), e2e::ReadFile(dir / "summary.txt").c_str());
    EXPECT_LT(growth, 5.0) << "memory grows from the first hour to the last";
}

}  // namespace
