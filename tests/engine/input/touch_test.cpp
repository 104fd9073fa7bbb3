// Touch state frame by frame, and SDL's mouse and finger events turned into pointers.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/sdl_pointer_feed.h"
#include "input_test_support.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using input_test::InputFixture;

// Drives an input system with raw pointer calls or SDL events, runs engine frames and compares the
// resulting touches as text. Events given between frames show up in the touches once RunFrame has
// run, so each list is checked after a frame. Describe writes id, phase, position and change since
// the last frame in the order Touches() yields them, so a changed order fails a test too.
// Coordinates are cut to whole numbers, which hides fractions. The phase names are indexed by enum
// value and must keep the order of TouchPhase.
std::string Describe(const engine::Input& input) {
    static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string text;
    for (const Touch& t : input.Touches()) {
        text += std::to_string(t.fingerId) + " " + kPhases[static_cast<int>(t.phase)] + " (" +
                std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)) +
                ") d(" + std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
                std::to_string(static_cast<int>(t.deltaPosition.y)) + "); ";
    }
    return text;
}

TEST(Touches, PhasesFollowTheFrames) {
    InputFixture f;
    engine::InputSystem& in = f.input;
    struct Step {
        std::function<void()> events;
        std::string touchesAfterFrame;
    };
    // The rows share one fixture, so each starts from the pointers the row before it left down;
    // moving or removing a row changes those after it. Deltas compare with the last frame, not the
    // last event: (10,10) to (15,10) to (20,12) gives a single Moved with d(10,2), and a move to
    // the same place stays Stationary.
    const Step steps[] = {
        {[&] { in.PointerDown(0, {10, 10}); }, "0 Began (10,10) d(0,0); "},
        {[] {}, "0 Stationary (10,10) d(0,0); "},
        {[&] { in.PointerMove(0, {15, 10}); in.PointerMove(0, {20, 12}); }, "0 Moved (20,12) d(10,2); "},
        {[&] { in.PointerMove(0, {20, 12}); in.PointerDown(1, {100, 100}); }, "0 Stationary (20,12) d(0,0); 1 Began (100,100) d(0,0); "},
        {[&] { in.PointerUp(0, {25, 12}); in.PointerMove(1, {110, 100}); }, "0 Ended (25,12) d(5,0); 1 Moved (110,100) d(10,0); "},
        {[&] { in.PointerCancel(1); }, "1 Canceled (110,100) d(0,0); "},
        {[] {}, ""},
        // A tap that goes down and lifts between two frames is seen as Began, then Ended.
        {[&] { in.PointerDown(2, {5, 5}); in.PointerUp(2, {6, 7}); }, "2 Began (6,7) d(1,2); "},
        {[] {}, "2 Ended (6,7) d(0,0); "},
        {[] {}, ""},
        // Down, up and down again between two frames: both presses are seen.
        {[&] { in.PointerDown(5, {1, 1}); in.PointerUp(5, {1, 1}); in.PointerDown(5, {2, 2}); }, "5 Began (1,1) d(0,0); 5 Began (2,2) d(0,0); "},
        {[&] { in.PointerUp(5, {2, 2}); }, "5 Ended (1,1) d(0,0); 5 Ended (2,2) d(0,0); "},
        {[] {}, ""},
        // A move with no pointer down is no touch.
        {[&] { in.PointerMove(3, {1, 1}); in.PointerUp(3, {1, 1}); }, ""},
    };
    int frame = 0;
    for (const Step& step : steps) {
        step.events();
        f.engine.RunFrame();
        ++frame;
        // The count was raised just before, so frame 1 is the first row and frame 8 the tap.
        EXPECT_EQ(Describe(f.Touches()), step.touchesAfterFrame) << "frame " << frame;
    }
    EXPECT_EQ(f.Touches().TouchCount(), 0);
}

TEST(Touches, CancelAllLiftsEveryPointerWithoutAClick) {
    InputFixture f;
    engine::GameObject& hero = f.WorldObject("Hero", {0, 0, 1080, 1920});
    f.input.PointerDown(0, {10, 10});
    f.input.PointerDown(4, {20, 20});
    f.engine.RunFrame();
    f.input.CancelAll();
    f.engine.RunFrame();
    EXPECT_EQ(Describe(f.Touches()), "0 Canceled (10,10) d(0,0); 4 Canceled (20,20) d(0,0); ");
    EXPECT_FALSE(f.input.IsDown(0));
    // The object spans the whole 1080 by 1920 area, so both pointers were on it and each leaves
    // one exit behind.
    EXPECT_EQ(f.Log(hero).size(), 2u);
    for (const auto& seen : f.Log(hero)) EXPECT_EQ(seen.step, "exit") << "no click on a cancel";
}

// The defaults describe a real mouse's left button; passing SDL_TOUCH_MOUSEID as which marks a
// mouse event that SDL synthesised from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Here x and y are fractions of the window from 0 to 1, as SDL reports fingers, unlike the mouse's
// window units.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlPointerFeed, MouseIsOneTouchAndFingersAreScaledToPixels) {
    InputFixture f;
    engine::SdlPointerFeed feed(f.input);
    feed.SetSizes({540, 960}, {1080, 1920});  // a high-density window: two pixels per window unit

    EXPECT_TRUE(feed.Handle(MouseMotion(10, 10)));  // no button: not a touch
    EXPECT_TRUE(feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)));
    feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 7, 7, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // made up from a finger
    feed.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    feed.Handle(Finger(SDL_FINGERDOWN, 78, 0.0f, 1.0f));
    f.engine.RunFrame();
    // The mouse holds id 0 and lands at 100 * 2, 200 * 2. Finger 77 becomes id 1 at 0.5 * 1080,
    // 0.25 * 1920, and finger 78 becomes id 2. The right button and the synthesised press add no
    // touch.
    EXPECT_EQ(Describe(f.Touches()), "0 Began (200,400) d(0,0); 1 Began (540,480) d(0,0); 2 Began (0,1920) d(0,0); ");

    feed.Handle(MouseMotion(110, 200));
    feed.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    f.engine.RunFrame();
    EXPECT_EQ(Describe(f.Touches()), "0 Moved (220,400) d(20,0); 1 Ended (540,480) d(0,0); 2 Stationary (0,1920) d(0,0); ");

    feed.Handle(Finger(SDL_FINGERDOWN, 79, 1.0f, 0.0f));  // takes the freed id 1
    feed.Handle(MouseButton(SDL_MOUSEBUTTONUP, 110, 200));
    f.engine.RunFrame();
    // The list follows the order of pressing, not the ids: finger 79 reuses id 1 yet comes after
    // id 2.
    EXPECT_EQ(Describe(f.Touches()), "0 Ended (220,400) d(0,0); 2 Stationary (0,1920) d(0,0); 1 Began (1080,0) d(0,0); ");

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // False means the event is not a pointer event. The buttonless motion above returned true
    // although it made no touch.
    EXPECT_FALSE(feed.Handle(key));
}

}  // namespace
