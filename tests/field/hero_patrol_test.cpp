/*
 * Checks how heroes move along the bottom line: the patrol, its turning at borders, and the ways a
 * finger stops or moves a hero. A hero draws its speed when it starts and first moves right. It
 * stands while the global SwipeLaserGuide flag is false, while it is pressed and while it is
 * dragged; a press or a drag sets the flag. Frames last 1/60 s, so 60 frames at speed 3 cover 3
 * units.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/pointer_event.h"
#include "engine/physics/box_collider_2d.h"
#include "field/border.h"
#include "field/hero_fixture.h"

namespace hero_test {
namespace {

class HeroPatrolTest : public HeroFixture {
protected:
    // A hero whose start draws `speed01` for its speed (1.5 + 1.5 × speed01).
    Player& StartHero(const std::string& kind, float speed01 = 1.0f) {
        Player& hero = SpawnHero(kind);
        // Queued before the frame because the start draws the speed: 1.0 gives 3 units per second.
        game.random.Push(speed01);
        engine().RunFrame();
        return hero;
    }
    // Goes through the main camera, so the hero gets the same world x when it converts the pixel
    // back. The fixture's camera must exist.
    engine::PointerEvent PointerAtWorld(engine::Vec3 world) {
        engine::PointerEvent event;
        event.position = engine::Camera::Main(engine())->WorldToScreenPoint(world);
        return event;
    }
    void SpawnBorder(float x, bool isLeft) {
        engine::GameObject& border = engine().CreateObject(isLeft ? "LeftBorder" : "RightBorder");
        border.SetTag("Border");
        border.SetPosition(engine::Vec3{x, -5.0f, 0.0f});
        // A trigger reports the overlap without pushing the hero, so a dragged hero can pass
        // through.
        border.AddComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 3.0f}).SetTrigger(true);
        border.AddComponent<Border>().isLeftBorder = isLeft;
    }
    float X(const Player& hero) { return hero.Object().Position().x; }
};

TEST_F(HeroPatrolTest, NewGameHeroesWaitForTheHintToEnd) {
    engine::GameObject& guide = engine().CreateObject("SwipeGuide");
    guide.SetActive(false);
    Player& hero = SpawnHero("regular");
    // Set before the first frame, since the hero's start is what shows the hint object.
    hero.swipeGuide = guide.Handle();
    game.random.Push(1.0f);
    engine().RunFrames(30);
    EXPECT_TRUE(guide.ActiveSelf());
    EXPECT_FLOAT_EQ(X(hero), 0.0f);

    hero.onRay(true);  // pressed: the hint ends, the pressed hero still stands
    EXPECT_FALSE(guide.ActiveSelf());
    EXPECT_TRUE(global().SwipeLaserGuide);
    engine().RunFrames(10);
    EXPECT_FLOAT_EQ(X(hero), 0.0f);

    hero.onRay(false);
    engine().RunFrames(60);
    EXPECT_NEAR(X(hero), 3.0f, 1e-3f);  // speed 3 for one second
}

TEST_F(HeroPatrolTest, TouchOnAHeroPressesItUntilTheTouchEnds) {
    Player& hero = StartHero("regular");
    // Stands two units from the touched pixel, to show that a touch presses just the hero under
    // it.
    Player& other = SpawnHero("splash", {2.0f, -5.0f, 0.0f});
    engine::Input& input = engine().Extension<engine::Input>();
    const engine::Vec2 pixel = PointerAtWorld({0.0f, -5.0f, 0.0f}).position;

    input.Down(1, pixel);
    engine().RunFrame();
    EXPECT_TRUE(hero.isClicked);
    EXPECT_FALSE(other.isClicked);
    EXPECT_TRUE(global().SwipeLaserGuide);
    input.BeginFrame();  // the touch is held (Stationary): nothing changes, the hero stands
    engine().RunFrames(10);
    EXPECT_TRUE(hero.isClicked);
    EXPECT_FLOAT_EQ(X(hero), 0.0f);

    input.Lift(1, pixel, false);
    engine().RunFrame();
    EXPECT_FALSE(hero.isClicked);
    input.BeginFrame();
    input.BeginFrame();
    // Measured here because the hero may already have moved in the frame that handled the release.
    const float released = X(hero);
    engine().RunFrames(60);
    EXPECT_NEAR(X(hero) - released, 3.0f, 1e-3f);
}

// The queued value would give a regular hero speed 3, but a blaster covers one unit in a second
// whatever it draws.
TEST_F(HeroPatrolTest, BlasterPatrolsSlowly) {
    global().SwipeLaserGuide = true;
    Player& hero = StartHero("blaster");
    const float start = X(hero);
    engine().RunFrames(60);
    EXPECT_NEAR(X(hero) - start, 1.0f, 1e-3f);
}

TEST_F(HeroPatrolTest, BossModeHeroNeverMoves) {
    // With the hint already over, only boss mode can be what holds the hero still.
    global().SwipeLaserGuide = true;
    Player& hero = SpawnHero("regular");
    hero.SetBoss();
    engine().RunFrames(30);
    hero.OnBeginDrag(PointerAtWorld({2.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(X(hero), 0.0f);
    EXPECT_FALSE(hero.isDrag);
}

TEST_F(HeroPatrolTest, FirstDragEndsTheHintAndTheHeroFollowsTheFingersX) {
    Player& hero = StartHero("regular");
    hero.OnBeginDrag(PointerAtWorld({2.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(global().SwipeLaserGuide);
    EXPECT_NEAR(X(hero), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hero.Object().Position().y, -5.0f);  // only x follows

    hero.OnDrag(PointerAtWorld({-7.0f, 3.0f, 0.0f}));  // far beyond the line: not clamped
    engine().RunFrames(20);                              // dragging: no patrol
    EXPECT_NEAR(X(hero), -7.0f, 1e-3f);

    // The patrol resumes from where the finger left the hero: -7 plus one second at speed 3 is -4.
    hero.OnEndDrag(PointerAtWorld({-7.0f, 3.0f, 0.0f}));
    engine().RunFrames(60);
    EXPECT_NEAR(X(hero), -4.0f, 1e-3f);
}

TEST_F(HeroPatrolTest, BordersTurnThePatrol) {
    global().SwipeLaserGuide = true;
    SpawnBorder(3.0f, false);
    SpawnBorder(-3.0f, true);
    Player& hero = StartHero("regular");
    float lowest = 0.0f, highest = 0.0f;
    bool turnedLeft = false, turnedRightAgain = false;
    // Five seconds at speed 3 make 15 units. Going right, left and right again takes less than 3 +
    // 6 units, so both turns fit.
    for (int frame = 0; frame < 300; ++frame) {
        engine().RunFrame();
        lowest = std::min(lowest, X(hero));
        highest = std::max(highest, X(hero));
        if (!hero.isRight) turnedLeft = true;
        if (turnedLeft && hero.isRight) turnedRightAgain = true;
    }
    EXPECT_TRUE(turnedLeft);
    EXPECT_TRUE(turnedRightAgain);
    // The hero turns when the colliders touch, before its centre reaches the border's.
    EXPECT_LT(highest, 3.0f);
    EXPECT_GT(lowest, -3.0f);
}

TEST_F(HeroPatrolTest, DraggedHeroCrossingABorderKeepsFollowingButTakesItsDirection) {
    SpawnBorder(3.0f, false);
    Player& hero = StartHero("regular");
    hero.OnBeginDrag(PointerAtWorld({1.0f, 0.0f, 0.0f}));
    engine().RunFrame();
    // Moves in small steps with frames between them, so that physics sees the overlap; one jump
    // from 1 to 5 could miss it. Steps of 0.25 are exact in binary, so the last x is exactly 5.
    for (float x = 1.25f; x <= 5.0f; x += 0.25f) {
        hero.OnDrag(PointerAtWorld({x, 0.0f, 0.0f}));
        engine().RunFrames(2);
    }
    EXPECT_NEAR(X(hero), 5.0f, 1e-3f);
    // The right border turns the direction even during a drag, so the hero would patrol left once
    // released.
    EXPECT_FALSE(hero.isRight);
}

}  // namespace
}  // namespace hero_test
