// The real game on a real full disk: a small tmpfs holds the save of an earlier run and is filled
// to its last block before the game starts. With the space given back during the run, the game
// saves its late state and says "saved"; with the disk full to the end, it says "NOT saved" and
// exits with 3, the file holding the earlier run's save. Mounting needs root (CI runs it so):
// elsewhere the test skips, saying why. The tmpfs is unmounted however the test ends.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/datetime.h"
#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// A tmpfs of `size` at `folder` while alive.
class SmallDisk {
public:
    SmallDisk(fs::path folder, const char* size) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        const std::string options = std::string("size=") + size;
        if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (mounted_) {
            EXPECT_EQ(umount2(folder_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] const std::string& Why() const { return why_; }

    // Writes a filler file until the disk has no block left; true when it came to ENOSPC.
    bool Fill() {
        const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const std::string block(64 * 1024, 'x');
        std::size_t chunk = block.size();
        int error = 0;
        while (chunk > 0) {
            if (write(fd, block.data(), chunk) >= 0) continue;
            error = errno;
            if (error != ENOSPC) break;
            chunk /= 2;  // the last blocks, down to a byte
        }
        close(fd);
        return error == ENOSPC;
    }
    // Gives the space back.
    void Free() { fs::remove(Filler()); }

private:
    [[nodiscard]] fs::path Filler() const { return folder_ / "filler"; }

    fs::path folder_;
    bool mounted_ = false;
    std::string why_;
};

// The moment of the last save the log reports as done, or "".
std::string LastReportedSave(const std::string& log) {
    const std::string mark = "[app] saved at ";
    const std::size_t at = log.rfind(mark);
    return at == std::string::npos ? std::string() : log.substr(at + mark.size(), 25);
}

// The log's error and warning lines.
int Faults(const std::string& log) {
    int lines = 0;
    for (std::size_t at = 0; (at = log.find("] [", at)) != std::string::npos; ++at)
        lines += log.compare(at, 10, "] [error] ") == 0 || log.compare(at, 12, "] [warning] ") == 0;
    return lines;
}

class FullDiskRun : public e2e::ScratchTest {};

TEST_F(FullDiskRun, TheGameSavesItsLateStateOnceTheDiskHasRoomAgainAndSaysWhenItNeverHad) {
    struct Case {
        const char* name;
        bool spaceBack;  // the filler is removed while the game plays
    };
    for (const Case& c : {Case{"space back during the run", true}, Case{"full to the end", false}}) {
        SCOPED_TRACE(c.name);
        SmallDisk disk(dir / "disk", "16m");
        if (!disk.Mounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.Why()
                         << "): the real full disk is tested where mounting is permitted (as root, as in CI)";
        }
        const fs::path save = dir / "disk" / "s.db";
        const std::vector<std::string> common = {"--save", save.string(), "--analytics", (dir / "a.jsonl").string(),
                                                 "--seed", "3"};
        std::vector<std::string> first = {"--headless", "--seconds", "60", "--now", "2030-01-01T12:00:00+00:00"};
        first.insert(first.end(), common.begin(), common.end());
        ASSERT_EQ(e2e::Run(first, dir, env).exitCode, 0);
        const std::string earlierTime = e2e::ReadSaved(save, "time");
        const std::string earlierPlay = e2e::ReadSaved(save, "stats_play_seconds");
        ASSERT_NE(earlierTime, "(missing)");
        // Last, through a connection that writes: closing it takes the -wal and -shm away, as a
        // game that quit leaves its save. The next start must make a -shm, on a full disk.
        ASSERT_TRUE(e2e::PlantSaved(save, "globalMaxStage", 1161));
        ASSERT_FALSE(fs::exists(save.string() + "-shm"));
        ASSERT_TRUE(disk.Fill());

        std::vector<std::string> args = {"--headless", "--seconds", c.spaceBack ? "1000000" : "120", "--now",
                                         "2030-06-01T08:00:00+00:00"};
        args.insert(args.end(), common.begin(), common.end());
        std::vector<std::string> runEnv = env;
        runEnv.push_back("BEAMFALL_SAVE_AUTOSAVE_INTERVAL=1");
        e2e::Child game(args, dir, runEnv);
        e2e::Outcome o;
        if (c.spaceBack) {
            // The disk is full when the game starts and at its first saves; then the space is back.
            const bool failed = game.WaitForStderr("[app] the game could not be saved");
            disk.Free();
            const bool works = failed && game.WaitForStderr("[app] saving works again");
            o = game.Finish(SIGTERM);
            ASSERT_TRUE(failed && works) << o.err;
            EXPECT_EQ(o.exitCode, 0) << o.err;
            EXPECT_NE(o.out.find("; saved to " + save.string()), std::string::npos) << o.out;
            const std::string last = LastReportedSave(o.err);
            EXPECT_NE(o.err.find("[app] saved at " + last + " (quit)"), std::string::npos) << o.err;
            EXPECT_EQ(e2e::ReadSaved(save, "time"), last) << "the file holds the quit step's save";
            EXPECT_GT(engine::ParseDateTime(last)->unixSeconds, engine::ParseDateTime("2030-06-01T08:00:00+00:00")->unixSeconds);
            EXPECT_GT(std::stoll(e2e::ReadSaved(save, "stats_play_seconds")), std::stoll(earlierPlay));
        } else {
            o = game.Finish();
            disk.Free();  // a reader of the file needs room for its -shm too
            EXPECT_EQ(o.exitCode, 3) << o.err;
            EXPECT_NE(o.out.find("; NOT saved: the last save to " + save.string() + " failed ("), std::string::npos) << o.out;
            EXPECT_NE(o.err.find("beamfall: the game could not be saved to " + save.string()), std::string::npos) << o.err;
            EXPECT_NE(o.err.find("the file holds the game as it was when this run began"), std::string::npos) << o.err;
            EXPECT_EQ(e2e::ReadSaved(save, "time"), earlierTime);
        }
        EXPECT_EQ(e2e::ReadSaved(save, "globalMaxStage"), "1161") << "the earlier run's progress is kept";
        EXPECT_LE(Faults(o.err), 4) << "a full disk is told, not logged at every save:\n" << o.err;
    }
}

}  // namespace
