// The mini-boss chest in the real program: its window and every control a script may press are
// listed by --dump-interface where docs/interface-layout.md puts them, closed until a mini-boss's
// death asks for the popup. (Nothing but that death opens it, so the views themselves are drawn
// by tests/stages/mini_boss_win_popup_test.cpp, in process.) And a chest left up when the game
// quits: a strong laser beats the mini-boss of a planted save, the run ends with the chest up,
// and the next start shows it again; taken there, it pays once, and a laser chest's close
// control leaves the kind opened for the upgrade panel.
//
// On the 1080 x 1920 headless screen a canvas unit is a pixel. The chest window is 880 x 956,
// centred: x 100 to 980, y 482 to 1438; its content starts 176 below its top (y 658) and is
// 800 x 740. Its parts are centred across the content, their middles at the given depths.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

struct Listed {
    double x = 0, y = 0, width = 0, height = 0;
    bool shown = false;
    bool button = false;
    bool interactable = false;
};

std::map<std::string, Listed> ReadDump(const fs::path& file) {
    std::map<std::string, Listed> listed;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object() || !json.contains("path") || !json.contains("rect")) continue;
        const nlohmann::json& r = json.at("rect");
        Listed element{r.at("x"), r.at("y"), r.at("width"), r.at("height"), json.value("shown", false),
                       json.contains("interactable"), json.value("interactable", false)};
        listed[json.at("path").get<std::string>()] = element;
    }
    return listed;
}

TEST(ChestPopupProgram, TheChestsControlsAreListedWhereTheLayoutPutsThemAndClosed) {
    const fs::path dir = fs::temp_directory_path() / ("beamfall-chest-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto o = e2e::Run({"--headless", "--seconds", "1", "--seed", "3", "--save", (dir / "s.db").string(), "--analytics",
                             (dir / "a.jsonl").string(), "--dump-interface", (dir / "ui.jsonl").string()},
                            dir, {"XDG_DATA_HOME=" + (dir / "data").string(), "XDG_CONFIG_HOME=" + (dir / "config").string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::map<std::string, Listed> dump = ReadDump(dir / "ui.jsonl");

    const std::string window = "Popups/miniboss/Panel/Window";
    struct Control {
        std::string path;
        double x, y, width, height;
        bool button;
    };
    const Control controls[] = {
        {window, 100, 482, 880, 956, false},
        {window + "/Close", 848, 510, 104, 104, true},
        {window + "/Content", 140, 658, 800, 740, false},
        {window + "/Content/Chest/LaserChest", 320, 767.5, 440, 385, false},
        {window + "/Content/Chest/GoldChest", 320, 767.5, 440, 385, false},
        {window + "/Content/Chest/Open", 260, 1200, 560, 140, true},
        {window + "/Content/Laser/Picture", 420, 760, 240, 240, false},
        {window + "/Content/Laser/Name", 180, 1006, 720, 72, false},
        {window + "/Content/Laser/Take", 200, 1098, 680, 140, true},
        {window + "/Content/Laser/Decline", 200, 1268, 680, 104, true},
        {window + "/Content/Cash/Amount", 180, 1016, 720, 116, false},
        {window + "/Content/Cash/Take", 200, 1208, 680, 140, true},
    };
    for (const Control& part : controls) {
        SCOPED_TRACE(part.path);
        ASSERT_TRUE(dump.count(part.path)) << "not listed";
        const Listed& got = dump.at(part.path);
        // The chest's looks and its open button pulse: they are listed at their size of the moment,
        // about their middles.
        const double slack = part.path.find("Chest/") != std::string::npos ? 0.05 * part.width : 1e-3;
        EXPECT_NEAR(got.x + got.width / 2, part.x + part.width / 2, 1e-3);
        EXPECT_NEAR(got.y + got.height / 2, part.y + part.height / 2, 1e-3);
        EXPECT_NEAR(got.width, part.width, slack);
        EXPECT_NEAR(got.height, part.height, slack * part.height / part.width);
        EXPECT_FALSE(got.shown) << "the chest is closed until a mini-boss's death asks for it";
        EXPECT_EQ(got.button, part.button);
        if (part.button) {
            EXPECT_TRUE(got.interactable);
        }
    }
    fs::remove_all(dir);
}

// A save standing on a mini-boss stage with a laser that beats it in a few seconds, played once
// so the chest comes and is left up; then the same start played again in several ways.
class ChestLeftUp : public e2e::ScratchTest {
protected:
    static constexpr const char* kStart = "2021-06-01T12:00:00+00:00";
    static constexpr const char* kWindow = "Popups/miniboss/Panel/Window";

    void SetUp() override {
        ScratchTest::SetUp();
        env.push_back("TZ=UTC");
        // No ad loads: the interstitial that follows a chest answered would stand the game still
        // for its length, and the runs compared here must play the same field.
        env.push_back("BEAMFALL_ADS_FILL_RATE=0");
    }
    // Plays `seconds` of `save` from `now`, with `script` (none when empty); the interface as the
    // run ended goes to `save` + ".ui".
    void Play(const std::string& save, const std::string& now, double seconds, const std::string& script = {}) {
        std::vector<std::string> args = {"--headless", "--seed", "5", "--seconds", std::to_string(seconds), "--now", now,
                                         "--save", (dir / save).string(), "--dump-interface", (dir / (save + ".ui")).string()};
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            args.insert(args.end(), {"--script", (dir / "script.txt").string()});
        }
        const auto o = e2e::Run(args, dir, env);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("[script]"), std::string::npos) << "every press found its element: " << o.err;
    }
    // Beats the mini-boss of `stage` (the first one of the save) and quits with its chest up.
    void BeatAndQuit(int stage) {
        Play("s.db", kStart, 0.1);
        for (const auto& [key, value] : {std::pair{"globalStage", stage}, std::pair{"globalMaxStage", stage},
                                         std::pair{"lastMiniBossStage", stage == 3 ? 0 : 3}, std::pair{"regular", 60},
                                         std::pair{"SwipeLaserGuide", 1}})
            ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value)) << key;
        Play("s.db", "2021-06-01T12:00:10+00:00", 15);
        ASSERT_EQ(Saved("s.db", "lastMiniBossStage"), std::to_string(stage)) << "the mini-boss was beaten";
        ASSERT_TRUE(ChestShown("s.db")) << "and its chest left up";
    }
    // Thirty seconds after the first save's quit: no offline offer over the chest.
    static constexpr const char* kAgain = "2021-06-01T12:00:55+00:00";

    bool ChestShown(const std::string& save) { return ReadDump(dir / (save + ".ui")).at("Popups/miniboss/Panel").shown; }
    std::string Saved(const std::string& save, const std::string& key) { return e2e::ReadSaved(dir / save, key); }
    std::int64_t Money(const std::string& save) { return std::stoll(Saved(save, "money")); }
    void Copy(const std::string& from, const std::string& to) {
        fs::copy_file(dir / from, dir / to, fs::copy_options::overwrite_existing);
    }
};

TEST_F(ChestLeftUp, AMoneyChestLeftUpIsShownAgainAtTheNextStartAndPaysOnce) {
    BeatAndQuit(3);
    EXPECT_EQ(Saved("s.db", "chest_stage"), "3");
    EXPECT_EQ(Saved("s.db", "globalMaxStage"), "4");

    // Left up again, opened and taken, or closed: the same field either way (same seed, same
    // save), so the money apart is the chest's: 200 coins of stage 4, 14 each.
    const std::string open = std::string("2.5 press ") + kWindow + "/Content/Chest/Open\n";
    struct Way {
        const char* name;
        std::string script;
    };
    const Way ways[] = {
        {"left", ""},
        {"taken", open + "4 press " + kWindow + "/Content/Cash/Take\n"},
        {"closed unopened", std::string("2.5 press ") + kWindow + "/Close\n"},
        {"escape on the amount", open + "4 key escape\n"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string save = std::string(way.name) + ".db";
        Copy("s.db", save);
        Play(save, kAgain, 6, way.script);
        if (way.script.empty()) {
            EXPECT_TRUE(ChestShown(save)) << "shown again at the start";
            EXPECT_EQ(Saved(save, "chest_stage"), "3") << "and kept again";
            continue;
        }
        EXPECT_FALSE(ChestShown(save));
        EXPECT_EQ(Money(save) - Money("left.db"), 200 * 14);
        EXPECT_EQ(Saved(save, "chest_stage"), "(missing)");
        EXPECT_EQ(Saved(save, "chest_cash"), "(missing)");
        Play(save, "2021-06-01T12:01:30+00:00", 4);
        EXPECT_FALSE(ChestShown(save)) << "a chest paid is not shown again";
    }
}

TEST_F(ChestLeftUp, ALaserChestsCloseControlLeavesTheKindToTheUpgradePanel) {
    BeatAndQuit(7);
    EXPECT_EQ(Saved("s.db", "chest_stage"), "7");
    EXPECT_EQ(Saved("s.db", "blaster_open"), "1");
    Copy("s.db", "left.db");
    Play("left.db", kAgain, 6, std::string("2.5 press ") + kWindow + "/Content/Chest/Open\n");
    EXPECT_TRUE(ChestShown("left.db"));
    EXPECT_EQ(Saved("left.db", "chest_laser"), "blaster") << "the kind on offer is kept";

    Copy("s.db", "declined.db");
    Play("declined.db", kAgain, 6,
         std::string("2.5 press ") + kWindow + "/Content/Chest/Open\n3 press " + kWindow + "/Close\n");
    EXPECT_FALSE(ChestShown("declined.db"));
    EXPECT_EQ(Money("declined.db"), Money("left.db")) << "a laser chest's close control pays nothing";
    EXPECT_EQ(Saved("declined.db", "blaster"), "0");
    EXPECT_EQ(Saved("declined.db", "blaster_open"), "1") << "still to unlock in the upgrade panel";
    EXPECT_EQ(Saved("declined.db", "chest_stage"), "(missing)");
    EXPECT_EQ(Saved("declined.db", "chest_laser"), "(missing)");
}

}  // namespace
