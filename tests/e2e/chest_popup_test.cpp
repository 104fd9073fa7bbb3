// The mini-boss chest in the real program: its window and every control a script may press are
// listed by --dump-interface where docs/interface-layout.md puts them, closed until a mini-boss's
// death asks for the popup. (Nothing but that death opens it, so the views themselves are drawn
// by tests/stages/mini_boss_win_popup_test.cpp, in process.)
//
// On the 1080 x 1920 headless screen a canvas unit is a pixel. The chest window is 880 x 956,
// centred: x 100 to 980, y 482 to 1438; its content starts 176 below its top (y 658) and is
// 800 x 740. Its parts are centred across the content, their middles at the given depths.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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

}  // namespace
