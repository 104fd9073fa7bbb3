// Screenshots of the real game, headless, whose texts must fit their boxes: a late game (stage
// 10,000, where a ball's hit points run to about 1,500 digits and their suffix to 20 letters, and
// money of 1,500 digits) and a key ball with its "next stage".
//
// How a text that leaves its ball shows: ball texts are pure white glyphs in a black rim. On a row
// of the picture, the stretch of colourless pixels (white, grey, black) around a glyph ends, on
// both sides, on the ball's own colour while the text is inside its ball; a text that spills out
// has sky in that stretch (the night blue between the balls). The interface over the field (its
// buttons and labels, found with --dump-interface) is left out. No golden images: the checks hold
// for any look of the balls.
//
// And the upgrade panel of a game a few minutes in, whose damages have four and five characters:
// each "Damage:" line stays on its own line, under its "Level:" line, inside its box. The picture
// is docs/screenshots/laser-row-long-damage.png when BEAMFALL_SCREENSHOT_DIR names that folder
// (BEAMFALL_SCREENSHOT_DIR=docs/screenshots beamfall_e2e_tests --gtest_filter='TextFitShot.*').

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

using test_support::LoadPicture;
using test_support::Picture;

// The play field between the stage strip and the balls' floor (row 1476: see screenshot_test.cpp).
constexpr int kFieldTop = 205, kFieldBottom = 1476;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels [left, right) x [top, bottom)
    [[nodiscard]] bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The rectangle of `path` in an interface dump, if it is there.
std::optional<Box> ElementBox(const std::string& dump, const std::string& path) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"path\":\"" + path + "\"") == std::string::npos) continue;
        float x = 0, y = 0, w = 0, h = 0;
        const std::size_t at = line.find("\"rect\":");
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "\"rect\":{\"x\":%f,\"y\":%f,\"width\":%f,\"height\":%f", &x, &y, &w, &h) != 4)
            return std::nullopt;
        return Box{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w + 1), static_cast<int>(y + h + 1)};
    }
    return std::nullopt;
}

// Every shown interface element of a dump that is not a full-screen layer, grown by a few pixels
// for shadows and badges that reach past their rectangles.
std::vector<Box> InterfaceBoxes(const std::string& dump) {
    std::vector<Box> boxes;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        float x = 0, y = 0, w = 0, h = 0;
        const std::size_t at = line.find("\"rect\":");
        if (line.find("\"shown\":true") == std::string::npos || at == std::string::npos ||
            std::sscanf(line.c_str() + at, "\"rect\":{\"x\":%f,\"y\":%f,\"width\":%f,\"height\":%f", &x, &y, &w, &h) != 4)
            continue;
        if (w * h <= 0 || w * h > 1080.0f * 1920.0f * 0.5f) continue;
        constexpr int kMargin = 10;
        boxes.push_back({static_cast<int>(x) - kMargin, static_cast<int>(y) - kMargin, static_cast<int>(x + w) + kMargin,
                         static_cast<int>(y + h) + kMargin});
    }
    return boxes;
}

int Spread(SDL_Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
bool TextWhite(SDL_Color c) { return c.r >= 250 && c.g >= 250 && c.b >= 250; }
bool Colourless(SDL_Color c) { return Spread(c) <= 45; }
// The night sky between the balls: dark, blue, its green a little above its red (#070912 at the
// field's lower corners to #141B36 at its top). A text's black rim is grey or black; where it
// thins over a ball it keeps that ball's hue (green twice its red on the blue ball, red over green
// on the purple one).
bool Sky(SDL_Color c) {
    return std::max({c.r, c.g, c.b}) < 80 && c.b >= 16 && c.g >= c.r && c.g * 5 <= c.r * 7 + 10 && c.b >= c.g + 6;
}
constexpr int kSkyRun = 6;

struct TextInk {
    int white = 0;    // pure white glyph pixels in the field
    int outside = 0;  // of them, those whose colourless stretch of their row reaches the sky
    int firstX = -1, firstY = -1;
};

TextInk BallTexts(const Picture& p, const std::vector<Box>& interface) {
    std::vector<bool> covered(p.pixels.size(), false);
    for (const Box& box : interface)
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, p.height); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, p.width); ++x)
                covered[static_cast<std::size_t>(y * p.width + x)] = true;
    TextInk ink;
    for (int y = kFieldTop; y < kFieldBottom; ++y) {
        int x = 0;
        while (x < p.width) {
            if (!Colourless(p.At(x, y))) {
                ++x;
                continue;
            }
            // One colourless stretch of the row: how much glyph white it holds, and its longest run
            // of sky (a rim's soft edge over a dark ball can pass for a pixel or two of sky).
            int white = 0, sky = 0, skyRun = 0;
            bool underInterface = false;
            const int start = x;
            for (; x < p.width && Colourless(p.At(x, y)); ++x) {
                white += TextWhite(p.At(x, y)) ? 1 : 0;
                skyRun = Sky(p.At(x, y)) ? skyRun + 1 : 0;
                sky = std::max(sky, skyRun);
                underInterface = underInterface || covered[static_cast<std::size_t>(y * p.width + x)];
            }
            if (white == 0 || underInterface) continue;
            ink.white += white;
            if (sky >= kSkyRun) {
                ink.outside += white;
                if (ink.firstX < 0) {
                    ink.firstX = start;
                    ink.firstY = y;
                }
            }
        }
    }
    return ink;
}

// The laser rows' figures ("Level: 41", "Damage: 14.7K"): a pale blue, far from the row's navy.
bool Figures(SDL_Color c) { return c.b > 200 && c.r > 140 && c.g > 150 && c.r < c.b - 20; }

// The rows of `box`'s columns holding figure pixels, as runs: one per line of text.
std::vector<std::pair<int, int>> InkLines(const Picture& p, const Box& box, int top, int bottom) {
    std::vector<std::pair<int, int>> lines;
    for (int y = top; y < bottom; ++y) {
        bool any = false;
        for (int x = box.left; x < box.right && !any; ++x) any = Figures(p.At(x, y));
        if (!any) continue;
        if (!lines.empty() && lines.back().second == y) ++lines.back().second;
        else lines.emplace_back(y, y + 1);
    }
    return lines;
}

bool Gold(SDL_Color c) { return c.r > 200 && c.g > 150 && c.b < 130 && c.r > c.b + 100; }

// A key ball's gold face: bright yellow, far from any other ball's colour.
bool KeyYellow(SDL_Color c) { return c.r > 230 && c.g > 190 && c.b < 110; }

class TextFitShot : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
    }

    // A run to `seconds` with a screenshot at its end, and the interface as it stood then.
    struct Shot {
        std::optional<Picture> picture;
        std::string interface;
        e2e::Outcome outcome;
    };
    Shot PlayAndShoot(double seconds, const std::string& name, const std::string& script = "") {
        const char* keep = std::getenv("BEAMFALL_SCREENSHOT_DIR");
        const fs::path png = keep != nullptr && *keep != '\0' && name == "laser-row-long-damage"
                                 ? fs::path(keep) / (name + ".png")
                                 : dir / (name + ".png");
        const fs::path dump = dir / (name + ".jsonl");
        Shot shot;
        std::vector<std::string> args{"--seconds", std::to_string(seconds), "--screenshot", png.string(), "--dump-interface",
                                      dump.string()};
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            args.insert(args.end(), {"--script", (dir / "script.txt").string()});
        }
        shot.outcome = Play(args);
        shot.picture = LoadPicture(png);
        shot.interface = e2e::ReadFile(dump);
        return shot;
    }

    e2e::Outcome Play(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--seed", "3", "--save", (dir / "s.db").string(), "--analytics",
                                 (dir / "a.jsonl").string()});
        return e2e::Run(args, dir, env);
    }
    // The first run's save with both hints done: no hand or caption over the field.
    void SaveWithoutHints() {
        ASSERT_EQ(Play({"--seconds", "0.1"}).exitCode, 0);
        ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "SwipeLaserGuide", 1));
        ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "BoomGuide", 1));
    }

};

TEST_F(TextFitShot, ALateGamesNumbersStayInsideTheirBallsAndTheMoneyInsideItsPill) {
    SaveWithoutHints();
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalStage", 10000));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalMaxStage", 10000));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "lastMiniBossStage", 10000));  // its mini-boss beaten: balls fall
    ASSERT_TRUE(e2e::PlantSavedText(dir / "s.db", "money", std::string(1500, '7')));
    const Shot late = PlayAndShoot(30, "late");
    ASSERT_EQ(late.outcome.exitCode, 0) << late.outcome.err;
    ASSERT_NE(late.outcome.out.find("stage 10000 (highest 10000), money 777bbbbbbbbbbbbbbbbbbbb,"), std::string::npos)
        << late.outcome.out;
    ASSERT_TRUE(late.picture) << IMG_GetError();
    ASSERT_EQ(late.picture->width, 1080);
    ASSERT_EQ(late.picture->height, 1920);

    const TextInk ink = BallTexts(*late.picture, InterfaceBoxes(late.interface));
    EXPECT_GT(ink.white, 3000) << "the balls' hit points are drawn";
    EXPECT_EQ(ink.outside, 0) << "a ball's text reaches the sky from row " << ink.firstY << ", column " << ink.firstX;

    // The amount: gold letters right of the coin, all of them inside the pill.
    const std::optional<Box> pill = ElementBox(late.interface, "Canvas/SafeArea/Strip/Money");
    const std::optional<Box> coin = ElementBox(late.interface, "Canvas/SafeArea/Strip/Money/Coin");
    ASSERT_TRUE(pill && coin) << late.interface;
    int gold = 0, left = late.picture->width, right = -1, top = late.picture->height, bottom = -1;
    for (int y = 0; y < kFieldTop; ++y)
        for (int x = coin->right + 4; x < 640; ++x)
            if (Gold(late.picture->At(x, y))) {
                ++gold;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(gold, 400) << "the money is drawn";
    EXPECT_LT(right, pill->right - (pill->bottom - pill->top) / 8) << "the money ends inside its pill, clear of its round end";
    EXPECT_GT(top, pill->top);
    EXPECT_LT(bottom, pill->bottom);
    EXPECT_GT(right - left, (pill->right - coin->right) / 2) << "the money uses the room it has";
}

TEST_F(TextFitShot, AKeyBallsWordsStayInsideIt) {
    // A new game drops its key ball about a minute in and takes half a minute to break it: one of
    // these shots shows it, whatever the exact second.
    SaveWithoutHints();
    int withKeyBall = 0;
    for (const int seconds : {45, 55, 65, 75}) {
        SCOPED_TRACE(seconds);
        // Every run plays the same seeded game from the same save, to a later second.
        fs::copy_file(dir / "s.db", dir / "start.db", fs::copy_options::overwrite_existing);
        const Shot shot = PlayAndShoot(seconds, "at" + std::to_string(seconds));
        fs::copy_file(dir / "start.db", dir / "s.db", fs::copy_options::overwrite_existing);
        ASSERT_EQ(shot.outcome.exitCode, 0) << shot.outcome.err;
        ASSERT_TRUE(shot.picture) << IMG_GetError();
        int yellow = 0;
        for (int y = kFieldTop; y < kFieldBottom; ++y)
            for (int x = 0; x < shot.picture->width; ++x) yellow += KeyYellow(shot.picture->At(x, y)) ? 1 : 0;
        if (yellow > 20000) ++withKeyBall;  // a key ball is about 250 pixels across
        const TextInk ink = BallTexts(*shot.picture, InterfaceBoxes(shot.interface));
        EXPECT_GT(ink.white, 3000) << "the balls' hit points are drawn";
        EXPECT_EQ(ink.outside, 0) << "a ball's text reaches the sky from row " << ink.firstY << ", column " << ink.firstX;
    }
    EXPECT_GT(withKeyBall, 0) << "a key ball is on the field in one of the shots";
}

TEST_F(TextFitShot, ALaserRowsLongDamageStaysOnItsOwnLine) {
    // A few minutes in: "regular" reset once and back at level 41, "blaster" and "splash" taken.
    SaveWithoutHints();
    for (const auto& [key, value] : {std::pair{"regular", 41}, {"regular_reset", 1}, {"blaster", 20}, {"blaster_open", 1},
                                     {"splash", 2}, {"splash_open", 1}, {"globalStage", 26}, {"globalMaxStage", 26},
                                     {"lastMiniBossStage", 25}})
        ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value));
    ASSERT_TRUE(e2e::PlantSavedText(dir / "s.db", "money", "48250"));
    const Shot shot = PlayAndShoot(0.6, "laser-row-long-damage", "0.2 press Canvas/SafeArea/Menu/upgrades\n");
    ASSERT_EQ(shot.outcome.exitCode, 0) << shot.outcome.err;
    ASSERT_TRUE(shot.picture) << IMG_GetError();

    int widest = 0;
    for (const char* kind : {"regular", "blaster", "splash"}) {
        SCOPED_TRACE(kind);
        const std::string row = std::string("Canvas/SafeArea/UpgradePanel/Lasers/") + kind + "/Info/";
        const std::optional<Box> level = ElementBox(shot.interface, row + "Level");
        const std::optional<Box> box = ElementBox(shot.interface, row + "Damage");
        ASSERT_TRUE(level && box);
        // From the row's title down to the row's end: the level line, then the damage line, inside its box.
        const std::vector<std::pair<int, int>> lines = InkLines(*shot.picture, *box, level->top, box->bottom + 40);
        ASSERT_EQ(lines.size(), 2u) << "one level line and one damage line";
        EXPECT_LE(lines[0].second, box->top) << "the level line ends above the damage box";
        EXPECT_GE(lines[1].first, box->top);
        EXPECT_LE(lines[1].second, box->bottom);
        int left = box->right, right = box->left;
        for (int y = lines[1].first; y < lines[1].second; ++y)
            for (int x = box->left; x < box->right; ++x)
                if (Figures(shot.picture->At(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        EXPECT_LE(right, box->right) << "the damage line ends inside its box";
        widest = std::max(widest, right - left);
    }
    // "Damage: 14.7K" at its size is wider than the box: the widest line fills it.
    EXPECT_GT(widest, (ElementBox(shot.interface, "Canvas/SafeArea/UpgradePanel/Lasers/regular/Info/Damage")->right -
                       ElementBox(shot.interface, "Canvas/SafeArea/UpgradePanel/Lasers/regular/Info/Damage")->left) * 4 / 5)
        << "a long damage is shown";
}

}  // namespace
