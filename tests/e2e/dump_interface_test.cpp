// --dump-interface on the real game, headless: the idle screen's elements are listed with the
// rectangles docs/interface-layout.md gives them, and the listed paths are the ones `press` takes.
//
// On the 1080 x 1920 headless screen a canvas unit is a pixel and the safe area is the whole
// screen. The strip is a band 190 tall, 12 from the top and the sides: x 12 to 1068, y 12 to 202.
// Its boxes are centred on its middle row (y 107) at x 560, 735 and 910 from its left edge, so on
// screen at x 572, 747 and 922; each box's plain look is inset 7.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

struct Element {
    Box rect;
    bool shown = false;
    std::optional<bool> interactable;
};

// The dump's lines in file order, each checked to carry what every line carries.
struct Dump {
    std::vector<std::string> paths;
    std::map<std::string, Element> byPath;
};

class DumpInterface : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
    }

    // Plays a fresh game (seed 3) for `seconds` with the script `lines` (if any), dumping its
    // interface to `name`; the program's outcome.
    e2e::Outcome Play(const std::string& seconds, const std::string& name, const std::string& lines = {}) {
        fs::remove(dir / "s.db");
        std::vector<std::string> args = {"--headless", "--seconds", seconds, "--seed", "3", "--save", (dir / "s.db").string(),
                                         "--analytics", (dir / "a.jsonl").string(), "--dump-interface", (dir / name).string()};
        if (!lines.empty()) {
            std::ofstream(dir / "play.txt") << lines;
            args.insert(args.end(), {"--script", (dir / "play.txt").string()});
        }
        return e2e::Run(args, dir, env);
    }

    Dump Read(const std::string& name) {
        Dump dump;
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
            EXPECT_TRUE(json.is_object() && json.contains("path") && json.contains("rect") && json.contains("shown")) << line;
            if (!json.is_object()) continue;
            const nlohmann::json& r = json.at("rect");
            Element element{Box{r.at("x"), r.at("y"), r.at("width"), r.at("height")}, json.at("shown"), std::nullopt};
            if (json.contains("interactable")) element.interactable = json.at("interactable").get<bool>();
            const std::string path = json.at("path");
            EXPECT_FALSE(dump.byPath.count(path)) << path << " is listed twice: a press would reach only the first";
            dump.paths.push_back(path);
            dump.byPath[path] = element;
        }
        return dump;
    }

};

void ExpectBox(const Dump& dump, const std::string& path, Box expected) {
    ASSERT_TRUE(dump.byPath.count(path)) << path << " is not listed";
    const Box& got = dump.byPath.at(path).rect;
    EXPECT_DOUBLE_EQ(got.x, expected.x) << path;
    EXPECT_DOUBLE_EQ(got.y, expected.y) << path;
    EXPECT_DOUBLE_EQ(got.width, expected.width) << path;
    EXPECT_DOUBLE_EQ(got.height, expected.height) << path;
}

TEST_F(DumpInterface, TheStageStripsBoxesAreListedWhereTheLayoutPutsThem) {
    const e2e::Outcome o = Play("1", "ui.jsonl");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Dump dump = Read("ui.jsonl");
    EXPECT_NE(o.out.find("; interface (" + std::to_string(dump.paths.size()) + " elements) written to " +
                         (dir / "ui.jsonl").string()),
              std::string::npos)
        << o.out;

    ExpectBox(dump, "Canvas/SafeArea/Strip", {12, 12, 1056, 190});
    ExpectBox(dump, "Canvas/SafeArea/Strip/Prev", {500, 35, 144, 144});
    ExpectBox(dump, "Canvas/SafeArea/Strip/Next", {850, 35, 144, 144});
    ExpectBox(dump, "Canvas/SafeArea/Strip/Next/Stage", {857, 42, 130, 130});
    for (const char* box : {"Canvas/SafeArea/Strip/Prev", "Canvas/SafeArea/Strip/Current", "Canvas/SafeArea/Strip/Next"})
        EXPECT_TRUE(dump.byPath.at(box).interactable.has_value()) << box << " is a button";
    EXPECT_TRUE(dump.byPath.at("Canvas/SafeArea/Strip/Next").shown);

    // The current box pulses about its centre (down to 95 % of its size), and the dump gives its
    // rectangle as the routing sees it at that moment.
    ASSERT_TRUE(dump.byPath.count("Canvas/SafeArea/Strip/Current"));
    const Element& current = dump.byPath.at("Canvas/SafeArea/Strip/Current");
    EXPECT_TRUE(current.shown);
    EXPECT_NEAR(current.rect.x + current.rect.width / 2, 747, 1e-3);
    EXPECT_NEAR(current.rect.y + current.rect.height / 2, 107, 1e-3);
    EXPECT_NEAR(current.rect.width, current.rect.height, 1e-3);
    EXPECT_GE(current.rect.width, 166 * 0.95 - 1e-3);
    EXPECT_LE(current.rect.width, 166 + 1e-3);

    // Tree order: a parent before its children.
    std::set<std::string> seen;
    for (const std::string& path : dump.paths) {
        const std::size_t slash = path.rfind('/');
        const std::string parent = path.substr(0, slash);
        if (dump.byPath.count(parent)) {
            EXPECT_TRUE(seen.count(parent)) << path << " comes before its parent";
        }
        seen.insert(path);
    }
}

// A dumped path pressed by a script presses that element: the settings button, listed while its
// popup is closed, opens the popup, which the next dump shows. And every listed path, hidden
// elements' included, is one a press finds.
TEST_F(DumpInterface, ADumpedPathIsOneAScriptCanPress) {
    ASSERT_EQ(Play("1", "before.jsonl").exitCode, 0);
    const Dump before = Read("before.jsonl");
    const std::string settings = "Canvas/SafeArea/Settings";
    const std::string popup = "Popups/settings/Panel";
    ASSERT_TRUE(before.byPath.count(settings) && before.byPath.count(popup));
    EXPECT_TRUE(before.byPath.at(settings).shown);
    EXPECT_EQ(before.byPath.at(settings).interactable, true);
    EXPECT_FALSE(before.byPath.at(popup).shown) << "the popup is listed while it is closed";

    const e2e::Outcome pressed = Play("1.5", "after.jsonl", "0.5 press " + settings + "\n");
    ASSERT_EQ(pressed.exitCode, 0) << pressed.err;
    EXPECT_EQ(pressed.err.find("[script]"), std::string::npos) << pressed.err;
    const Dump after = Read("after.jsonl");
    ASSERT_TRUE(after.byPath.count(popup));
    EXPECT_TRUE(after.byPath.at(popup).shown) << "the press opened the settings popup";

    // All in one frame, the one the first dump was written after (frame 60), so that no press can
    // change what the later ones find.
    std::ostringstream everything;
    for (const std::string& path : before.paths) everything << "1 press " << path << "\n";
    const e2e::Outcome all = Play("1", "all.jsonl", everything.str());
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.err.find("nothing has this path"), std::string::npos) << all.err;
    EXPECT_EQ(all.err.find("not on a canvas"), std::string::npos) << all.err;
}

}  // namespace
