// The idle field played end to end by the real program: a first game climbing to stage 2 after
// one drag, and a stronger save climbing to the first mini-boss stage, where the field waits.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

class Field : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // One drag along the hero line ends the swipe hint (the hero stands at y = -5.4 of a
        // 16-unit field: pixel row 1608 of 1920).
        std::ofstream(dir / "drag.txt") << "0.5 drag 540 1608 760 1608 0.4\n";
    }

    e2e::Outcome Play(double seconds, std::uint64_t seed) {
        return e2e::Run({"--headless", "--seconds", std::to_string(seconds), "--seed", std::to_string(seed), "--save",
                         (dir / "s.db").string(), "--analytics", (dir / "a.jsonl").string(), "--script",
                         (dir / "drag.txt").string()},
                        dir, env);
    }
    std::string Saved(const std::string& key) {
        return e2e::ReadSaved(dir / "s.db", key);
    }
    // The stage reports of the log, as "event:level" in order.
    std::vector<std::string> StageReports() {
        std::vector<std::string> out;
        std::ifstream in(dir / "a.jsonl");
        const std::regex report(R"re(^\{"event":"(level_start|level_finish|level_up)","params":\{"level(?:_number)?":(\d+))re");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, report)) out.push_back(m[1].str() + ":" + m[2].str());
        }
        return out;
    }
    void Plant(const std::string& key, int value) { ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value)) << key; }

};

TEST_F(Field, OneDragThenTheFirstKeyBallOpensStageTwo) {
    const auto o = Play(180, 3);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(Saved("SwipeLaserGuide"), "1") << "the drag ended the swipe hint";
    EXPECT_EQ(Saved("globalStage"), "2");
    EXPECT_EQ(Saved("globalMaxStage"), "2");
    EXPECT_GT(std::stoll(Saved("money")), 0) << "coins reached the collector";
    const std::vector<std::string> expected = {"level_start:1", "level_finish:1", "level_start:2", "level_up:2"};
    EXPECT_EQ(StageReports(), expected);
}

// The field no longer waits on a mini-boss stage: the laser beats the first two mini-bosses and
// every stage on the way is reported in order (the fights themselves: tests/e2e/miniboss_test.cpp).
TEST_F(Field, ALevelThirtyLaserClimbsPastTheFirstMiniBossStagesWithEveryStageReportedInOrder) {
    ASSERT_EQ(Play(0.1, 5).exitCode, 0);
    Plant("regular", 30);
    const auto o = Play(600, 5);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_GE(std::stoi(Saved("globalMaxStage")), 8);
    std::vector<std::string> expected = {"level_start:1", "level_start:1"};  // the first short run reported its own start
    for (int stage = 2; stage <= 8; ++stage) {
        expected.push_back("level_finish:" + std::to_string(stage - 1));
        expected.push_back("level_start:" + std::to_string(stage));
        expected.push_back("level_up:" + std::to_string(stage));
    }
    const std::vector<std::string> reports = StageReports();
    ASSERT_GE(reports.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(reports.begin(), reports.begin() + static_cast<long>(expected.size())), expected);
}

}  // namespace
