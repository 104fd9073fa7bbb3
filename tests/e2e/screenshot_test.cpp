// Screenshots of the real game, headless (drawn offscreen with the software renderer): the shot
// of a field at play shows balls, heroes and a beam where the Idle scene puts them, a shot of the
// first wave still falling differs from it, and a script's screenshot is written too.
//
// No golden images: the look of the field is still changing, so the checks are features that
// any look of this scene has. The Idle scene's camera shows the play plane 9 x 16 units around
// the origin, so a world point (x, y) lands at screen pixel (540 + 120 x, 120 (8 - y)): the hero
// line (y = -5.4) at row 1608, the balls' floor (y = -4.3) at row 1476.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "support/picture.h"
#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHeroRow = 1608;
constexpr int kBallFloorRow = 1476;
// The first wave drops from near the top (y = 6, row 240); below this row it has not come yet
// after a few frames. (Also below the stage banners in the middle of the screen, whose big bright
// letters would pass for a ball's colour.)
constexpr int kLowerFieldRow = 900;

using test_support::LoadPicture;
using test_support::Picture;

// The regular laser's light blue (its beam, the regular hero's body): bright, blue well above red.
bool LaserBlue(SDL_Color c) { return c.b > 190 && c.b > c.r + 70 && c.g > 90; }

// A ball's tint (the scene's five ball colours and the key ball's gold): bright and saturated.
bool BallColoured(SDL_Color c) {
    const int high = std::max({c.r, c.g, c.b});
    const int low = std::min({c.r, c.g, c.b});
    return high > 150 && high - low > 70;
}

// True when some `size` x `size` square of rows [top, bottom) is at least `share` covered by
// pixels that pass `test`: a blob, wider than any beam or spark.
template <class Test>
bool HasBlob(const Picture& p, int top, int bottom, int size, double share, Test test) {
    // Summed-area table of the test over the band.
    const int rows = bottom - top;
    std::vector<int> sums(static_cast<std::size_t>((rows + 1) * (p.width + 1)), 0);
    const auto at = [&](int y, int x) -> int& { return sums[static_cast<std::size_t>(y * (p.width + 1) + x)]; };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < p.width; ++x)
            at(y + 1, x + 1) = (test(p.At(x, top + y)) ? 1 : 0) + at(y, x + 1) + at(y + 1, x) - at(y, x);
    const int need = static_cast<int>(share * size * size);
    for (int y = 0; y + size <= rows; y += 4)
        for (int x = 0; x + size <= p.width; x += 4)
            if (at(y + size, x + size) - at(y, x + size) - at(y + size, x) + at(y, x) >= need) return true;
    return false;
}

// The most rows of [top, bottom) that any one column (give or take a pixel) has passing `test`,
// as a share of the band: a vertical beam comes near 1.
template <class Test>
double BestColumnShare(const Picture& p, int top, int bottom, Test test) {
    double best = 0;
    for (int x = 1; x + 1 < p.width; ++x) {
        int hits = 0;
        for (int y = top; y < bottom; ++y)
            if (test(p.At(x - 1, y)) || test(p.At(x, y)) || test(p.At(x + 1, y))) ++hits;
        best = std::max(best, static_cast<double>(hits) / (bottom - top));
    }
    return best;
}

class Screenshot : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
    }

    e2e::Outcome Play(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--seed", "3", "--save", (dir / "s.db").string(), "--analytics",
                                 (dir / "a.jsonl").string()});
        return e2e::Run(args, dir, env);
    }

};

TEST_F(Screenshot, FieldAtPlayShowsBallsHeroesAndTheirBeam) {
    const fs::path shot = dir / "field.png";
    const auto o = Play({"--seconds", "8", "--screenshot", shot.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("; screenshot written to " + shot.string()), std::string::npos) << o.out;
    const auto field = LoadPicture(shot);
    ASSERT_TRUE(field) << IMG_GetError();
    ASSERT_EQ(field->width, 1080);
    ASSERT_EQ(field->height, 1920);

    EXPECT_TRUE(HasBlob(*field, kLowerFieldRow, kBallFloorRow, 60, 0.8, BallColoured))
        << "after 8 s balls have come down the field";
    EXPECT_TRUE(HasBlob(*field, kHeroRow - 40, kHeroRow + 40, 24, 0.6, LaserBlue)) << "the regular hero stands on its line";
    EXPECT_GT(BestColumnShare(*field, kBallFloorRow + 10, kHeroRow - 60, LaserBlue), 0.9)
        << "the regular laser's beam rises from the hero through the band between it and the balls' floor";

    // The first wave is still at the top of the field: the picture differs from the field at play.
    const fs::path early = dir / "early.png";
    const fs::path scripted = dir / "scripted.png";
    std::ofstream(dir / "shots.txt") << "0.1 screenshot " << scripted.string() << "\n";
    const auto o2 = Play({"--seconds", "0.2", "--screenshot", early.string(), "--at", "0.02", "--script",
                          (dir / "shots.txt").string()});
    ASSERT_EQ(o2.exitCode, 0) << o2.err;
    EXPECT_NE(o2.out.find("screenshot written to " + early.string() + ", 1 screenshot of the script written"), std::string::npos)
        << o2.out;
    const auto before = LoadPicture(early);
    ASSERT_TRUE(before) << IMG_GetError();
    ASSERT_EQ(before->width, 1080);
    EXPECT_FALSE(HasBlob(*before, kLowerFieldRow, kBallFloorRow, 60, 0.8, BallColoured)) << "no ball down the field yet";
    EXPECT_TRUE(HasBlob(*before, 0, kLowerFieldRow, 60, 0.8, BallColoured)) << "the first wave near the top";
    EXPECT_TRUE(HasBlob(*before, kHeroRow - 40, kHeroRow + 40, 24, 0.6, LaserBlue)) << "the hero is there from the start";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < field->pixels.size(); ++i) {
        const SDL_Color a = field->pixels[i], b = before->pixels[i];
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++differing;
    }
    EXPECT_GT(differing, field->pixels.size() / 100) << "at least 1% of the pixels changed";
    const auto script = LoadPicture(scripted);
    ASSERT_TRUE(script) << "the script's screenshot: " << IMG_GetError();
    EXPECT_EQ(script->width, 1080);
    EXPECT_EQ(script->height, 1920);
}

// The stage strip at the top, as the idle screen lays it out (docs/interface-layout.md): three
// boxes centred on row 107, their white or grey frame about 6 pixels wide around a translucent look.
struct StageBoxOnScreen {
    int left, size;
    [[nodiscard]] SDL_Color Frame(const Picture& p) const { return p.At(left + 5, 107); }  // inside the frame at any pulse
    [[nodiscard]] SDL_Color Look(const Picture& p) const { return p.At(left + 30, 107 + size / 4); }
};
constexpr StageBoxOnScreen kPrevBox{500, 144}, kCurrentBox{664, 166}, kNextBox{850, 144};

bool White(SDL_Color c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Grey(SDL_Color c) { return c.r > 100 && c.r < 160 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12; }
bool PlainLook(SDL_Color c) { return c.b > 180 && c.b > c.r + 60; }
bool MiniBossLook(SDL_Color c) { return c.r > 180 && c.r > c.g + 70; }

TEST_F(Screenshot, TheStripShowsTheStagesAsTheyStand) {
    const fs::path fresh = dir / "fresh.png";
    ASSERT_EQ(Play({"--seconds", "0.2", "--screenshot", fresh.string()}).exitCode, 0);
    const auto first = LoadPicture(fresh);
    ASSERT_TRUE(first) << IMG_GetError();
    EXPECT_FALSE(White(kPrevBox.Frame(*first)) || Grey(kPrevBox.Frame(*first))) << "no box below stage 1";
    EXPECT_TRUE(White(kCurrentBox.Frame(*first)));
    EXPECT_TRUE(PlainLook(kCurrentBox.Look(*first)));
    EXPECT_TRUE(Grey(kNextBox.Frame(*first))) << "stage 2 is not reached yet: locked";

    // Back on stage 4 with stage 6 reached: stage 3 below is an unbeaten mini-boss stage.
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalStage", 4));
    ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", "globalMaxStage", 6));
    const fs::path later = dir / "later.png";
    ASSERT_EQ(Play({"--seconds", "0.2", "--screenshot", later.string()}).exitCode, 0);
    const auto back = LoadPicture(later);
    ASSERT_TRUE(back) << IMG_GetError();
    EXPECT_TRUE(White(kPrevBox.Frame(*back)));
    EXPECT_TRUE(MiniBossLook(kPrevBox.Look(*back))) << "stage 3 wears the mini-boss look";
    EXPECT_TRUE(PlainLook(kCurrentBox.Look(*back)));
    EXPECT_TRUE(White(kNextBox.Frame(*back))) << "stage 5 was reached: open";
}

// Under the hero line, between the hero and the collector: the swipe hint's hand (y about -5.95)
// and its caption (y about -6.6) of a new game.
constexpr int kHintTop = 1630, kHintBottom = 1800;

bool NearWhite(SDL_Color c) { return c.r > 215 && c.g > 215 && c.b > 215; }

TEST_F(Screenshot, ANewGameShowsTheSwipeHintUntilTheFirstDrag) {
    const fs::path fresh = dir / "fresh.png";
    ASSERT_EQ(Play({"--seconds", "1", "--screenshot", fresh.string()}).exitCode, 0);
    const auto first = LoadPicture(fresh);
    ASSERT_TRUE(first) << IMG_GetError();
    EXPECT_TRUE(HasBlob(*first, kHintTop, kHintBottom, 24, 0.5, NearWhite)) << "the hand under the hero";
    int captionPixels = 0;
    for (int y = 1730; y < 1780; ++y)
        for (int x = 380; x < 700; ++x) captionPixels += NearWhite(first->At(x, y)) ? 1 : 0;
    EXPECT_GT(captionPixels, 300) << "the caption's letters below the hand";

    // A drag along the hero line ends the hint for good: the next run shows none.
    std::ofstream(dir / "drag.txt") << "0.2 drag 540 1608 800 1608 0.3\n";
    ASSERT_EQ(Play({"--seconds", "1", "--script", (dir / "drag.txt").string()}).exitCode, 0);
    const fs::path after = dir / "after.png";
    ASSERT_EQ(Play({"--seconds", "1", "--screenshot", after.string()}).exitCode, 0);
    const auto later = LoadPicture(after);
    ASSERT_TRUE(later) << IMG_GetError();
    EXPECT_FALSE(HasBlob(*later, kHintTop, kHintBottom, 24, 0.5, NearWhite)) << "no hint once the hero was dragged";
}

// Checks that need no drawing at all stop the run before it starts.
TEST_F(Screenshot, ImpossibleShotsStopTheRunWithExitTwo) {
    std::ofstream(dir / "bad.txt") << "0.1 screenshot " << (dir / "missing" / "x.png").string() << "\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--at", "1"}, "--at needs --screenshot FILE"},
        {{"--seconds", "2", "--screenshot", (dir / "x.png").string(), "--at", "3"}, "--at 3 lies past the end of the run"},
        {{"--screenshot", (dir / "missing" / "x.png").string()}, "the folder " + (dir / "missing").string() + " does not exist"},
        {{"--script", (dir / "bad.txt").string()}, (dir / "bad.txt").string() + ":1: screenshot "},
    };
    for (const auto& [args, message] : cases) {
        const auto o = Play(args);
        EXPECT_EQ(o.exitCode, 2) << message;
        EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir / "s.db")) << "nothing ran: " << message;
    }
}

}  // namespace
