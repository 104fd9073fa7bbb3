// The soak: 72 hours of game time headless on a crowded save (a player twenty stages in, every
// laser open, a boost running, and twenty thousand rows the game does not know), autosaving every
// game minute as usual. The goal is that memory grows less than 5 % from the first hour to the
// last. Like is compared with like: the same game is played twice from the same save and seed,
// one hour and then the whole length, and the peak of each whole process (its play, its quit step
// with the quit save, its teardown) is compared, so the only difference is the hours played. It
// also reports how many game seconds a wall second plays and, from the long run, the peak so far
// at each sixth of it, as its autosaves pass. A run of this length is no unit test: it is
// disabled in CTest and runs through `make soak` (BEAMFALL_SOAK_HOURS shortens or lengthens it).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

// What one run of the game came to.
struct Played {
    int status = 0;
    long peakKilobytes = 0;  // the whole process's peak resident memory (ru_maxrss)
    double wallSeconds = 0.0;
    int autosaves = 0;
    std::vector<std::pair<double, long>> marks;  // game hours -> peak kilobytes so far, at each sixth
    std::string summary;
};

// Plays `hours` of game time headless on `save` and follows its log: each autosave tells its
// moment, and the first one past an hour and past each sixth of the run marks the peak so far.
Played Play(const fs::path& dir, const fs::path& save, double hours) {
    const std::int64_t seconds = static_cast<std::int64_t>(hours * 3600);
    Played played;
    int err[2];
    if (pipe(err) != 0) return played;
    const fs::path summary = dir / (save.stem().string() + "-summary.txt");
    const auto began = std::chrono::steady_clock::now();
    const pid_t game = fork();
    if (game == 0) {
        dup2(err[1], 2);
        close(err[0]);
        const int out = open(summary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        std::string exe = BEAMFALL_EXE;
        const std::string length = std::to_string(seconds);
        const std::string savePath = save.string();
        const std::string analytics = (dir / (save.stem().string() + ".jsonl")).string();
        std::vector<char*> argv = {exe.data(), const_cast<char*>("--headless"), const_cast<char*>("--seconds"),
                                   const_cast<char*>(length.c_str()), const_cast<char*>("--seed"), const_cast<char*>("72"),
                                   const_cast<char*>("--save"), const_cast<char*>(savePath.c_str()),
                                   const_cast<char*>("--analytics"), const_cast<char*>(analytics.c_str()),
                                   const_cast<char*>("--now"), const_cast<char*>(kStart), nullptr};
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(err[1]);
    const std::int64_t start = engine::ParseDateTime(kStart)->unixSeconds;
    const std::string mark = "[app] saved at ";
    std::vector<double> due = {1.0};  // game hours to mark, in order
    for (int sixth = 1; sixth <= 6; ++sixth)
        if (hours * sixth / 6 > 1.0 + 1e-9) due.push_back(hours * sixth / 6);
    std::size_t next = 0;
    FILE* log = fdopen(err[0], "r");
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, log) != nullptr) {
        const std::string line = buffer;
        const std::size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        ++played.autosaves;
        const auto moment = engine::ParseDateTime(line.substr(at + mark.size(), 25));
        if (!moment) continue;
        const double hoursIn = static_cast<double>(moment->unixSeconds - start) / 3600.0;
        if (next < due.size() && hoursIn >= due[next] - 1e-9) {
            played.marks.emplace_back(hoursIn, PeakKilobytes(game));
            while (next < due.size() && hoursIn >= due[next] - 1e-9) ++next;
        }
    }
    std::fclose(log);
    rusage usage{};
    if (wait4(game, &played.status, 0, &usage) != game) played.status = -1;
    played.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    played.peakKilobytes = usage.ru_maxrss;  // kilobytes on Linux
    played.summary = e2e::ReadFile(summary);
    return played;
}

class SaveSoak : public e2e::ScratchTest {};

TEST_F(SaveSoak, DISABLED_SeventyTwoHoursOnACrowdedSave) {
    const double hours = SoakHours();
    const std::int64_t seconds = static_cast<std::int64_t>(hours * 3600);
    const fs::path firstHour = dir / "hour.db";
    const fs::path save = dir / "crowded.db";
    MakeCrowdedSave(firstHour);
    MakeCrowdedSave(save);

    const Played hour = Play(dir, firstHour, 1.0);
    ASSERT_TRUE(WIFEXITED(hour.status) && WEXITSTATUS(hour.status) == 0) << "status " << hour.status << "\n" << hour.summary;
    const Played whole = Play(dir, save, hours);
    ASSERT_TRUE(WIFEXITED(whole.status)) << "status " << whole.status;
    EXPECT_EQ(WEXITSTATUS(whole.status), 0) << whole.summary;
    EXPECT_EQ(e2e::ReadSaved(save, "time"), engine::FormatDateTime(engine::ParseDateTime(kStart)->AddSeconds(seconds)));
    EXPECT_EQ(e2e::ReadSaved(save, "future 20000"), "0000000000000000000000000000000000020000");
    ASSERT_FALSE(whole.marks.empty()) << "no save was reported an hour in";

    const double growth = 100.0 * static_cast<double>(whole.peakKilobytes - hour.peakKilobytes) /
                          static_cast<double>(hour.peakKilobytes);
    std::string profile;
    for (const auto& [played, kilobytes] : whole.marks)
        profile += fmt::format("{}{:.0f} h {:.1f} MB", profile.empty() ? "" : ", ", played, kilobytes / 1024.0);
    std::printf("[ soak     ] %.0f h of game time in %.1f s of wall time: %.0f game s per wall s; %d saves\n"
                "[ soak     ] peak memory of the whole run (play, quit step, teardown): %.1f MB for 1 h, %.1f MB for "
                "%.0f h (%+.2f %%)\n"
                "[ soak     ] peak memory so far during the %.0f h run, at its autosaves: %s\n[ soak     ] %s",
                hours, whole.wallSeconds, static_cast<double>(seconds) / whole.wallSeconds, whole.autosaves,
                hour.peakKilobytes / 1024.0, whole.peakKilobytes / 1024.0, hours, growth, hours, profile.c_str(),
                whole.summary.c_str());
    EXPECT_LT(growth, 5.0) << "memory grows from the first hour to the last";
}

}  // namespace
