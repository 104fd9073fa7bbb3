// A fight of each pattern drawn as the program's headless screenshots are, written to
// docs/screenshots and read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "boss_fight_game.h"
#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/render/screenshot_offscreen.h"
#include "scenes/looks.h"
#include "support/picture.h"

namespace {

namespace fs = std::filesystem;
using boss_fight::BossFight;

class BossOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterLooks(looks_);
        std::string error;
        frames_ = engine::OffscreenFrames::Open(1080, 1920, fs::path(BEAMFALL_SOURCE_DIR) / "data", looks_, error);
        ASSERT_NE(frames_, nullptr) << error;
    }
    test_support::Picture Shoot(engine::Engine& engine, const std::string& name) {
        const fs::path file = fs::path(BEAMFALL_SOURCE_DIR) / "docs" / "screenshots" / name;
        frames_->Draw(engine);
        std::string error;
        EXPECT_TRUE(engine::SaveScreenshot(frames_->Renderer(), file, error)) << error;
        std::optional<test_support::Picture> picture = test_support::LoadPicture(file);
        EXPECT_TRUE(picture.has_value()) << file;
        return picture.value_or(test_support::Picture{1080, 1920, std::vector<SDL_Color>(1080 * 1920)});
    }

    engine::LookRegistry looks_;
    std::unique_ptr<engine::OffscreenFrames> frames_;
};

int Count(const test_support::Picture& p, engine::Vec2 centre, int radius, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius; ++y)
        for (int x = static_cast<int>(centre.x) - radius; x <= static_cast<int>(centre.x) + radius; ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}
bool BarRed(SDL_Color c) { return c.r > 200 && c.g < 90 && c.b < 100; }
bool OrangeSkin(SDL_Color c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 90; }
bool GreenSkin(SDL_Color c) { return c.g > 130 && c.g > c.r + 40 && c.g > c.b + 40; }
bool PurpleSkin(SDL_Color c) { return c.r > 100 && c.b > 160 && c.g < 120; }
bool Warm(SDL_Color c) { return c.r > 170 && c.r > c.b + 60; }
bool HeroBlue(SDL_Color c) { return c.b > 200 && c.g > 130 && c.r < 140; }

struct Shot {
    const char* boss;
    int laserLevel;
    double from;  // seconds of fight before the shot is looked for
    int balls;    // in flight between the boss and the hero
    bool (*skin)(SDL_Color);
};

// Each pattern in a fight a finger plays (every ball on the hero's line is shot first), drawn at
// the first frame from `from` on with `balls` balls on their way down: the boss's bar, the boss
// in its own colours, the balls, the hero and its beam.
TEST_F(BossOnScreen, AFightOfEachPatternShowsItsBossItsBallsAndTheHero) {
    const Shot shots[] = {{"Orange", 5, 3.0, 1, OrangeSkin}, {"Green", 8, 3.0, 1, GreenSkin}, {"Purple", 8, 4.0, 5, PurpleSkin}};
    int i = 1;
    for (const Shot& shot : shots) {
        BossFight fight;
        fight.Start({.boss = shot.boss, .laser = "regular", .laserLevel = shot.laserLevel});
        const auto over = [&] { return fight.Manager().isWin || fight.Hero().IsDown(); };
        const auto falling = [&] {
            std::vector<const RockForBoss*> balls;
            const float bossY = fight.General()->Object().Position().y;
            for (const RockForBoss* ball : fight.Balls()) {
                const float y = ball->Object().Position().y;
                if (y < bossY - 2.0f && y > -5.0f) balls.push_back(ball);
            }
            return balls;
        };
        fight.FightUntil(over, shot.from);
        fight.FightUntil([&] { return over() || static_cast<int>(falling().size()) >= shot.balls; }, 30.0);
        ASSERT_FALSE(over()) << shot.boss;
        const test_support::Picture p = Shoot(fight.Engine(), "boss-fight-" + std::to_string(i++) + ".png");

        EXPECT_GT(Count(p, {300, 125}, 20, BarRed), 800) << shot.boss << ": the bar";
        const engine::Vec2 boss = fight.Pixel(engine::Vec2{fight.General()->Object().Position()});
        EXPECT_GT(Count(p, boss, 110, shot.skin), 4000) << shot.boss << ": the boss in its own colours";
        for (const RockForBoss* ball : falling()) {
            const engine::Vec2 at = fight.Pixel(engine::Vec2{ball->Object().Position()});
            EXPECT_GT(Count(p, at, 28, Warm), 300) << shot.boss << ": a ball at " << at.x << ", " << at.y;
        }
        const engine::Vec2 hero = fight.Pixel(engine::Vec2{fight.Hero().Object().Position()});
        EXPECT_GT(Count(p, hero, 40, HeroBlue), 400) << shot.boss << ": the hero";
    }
}

}  // namespace
