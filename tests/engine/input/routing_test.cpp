// Where pointer steps go: interface elements before the world, clicks against drags, pointer
// exits, and buttons pressed through their children.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input_test_support.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Vec2;
using input_test::InputFixture;
using input_test::PointerLog;
using input_test::Seen;

TEST(PointerRouting, InterfaceElementKeepsThePointerFromTheWorldBehindIt) {
    InputFixture f;
    GameObject& field = f.WorldObject("Field", {0, 0, 1080, 1920});
    GameObject& panel = f.Box("Panel", 0, 1500, 1080, 420);
    panel.AddComponent<Image>();
    panel.AddComponent<PointerLog>();
    // The caption is made after the panel and spans the whole screen, so it would get the press in
    // front of both the panel and the field if text took the pointer.
    f.Box("Caption", 0, 0, 1080, 1920).AddComponent<engine::Text>("labels let the pointer through");

    f.input.PointerDown(0, {540, 1700});
    f.input.PointerMove(0, {600, 1710});  // a drag inside the panel
    f.engine.RunFrame();
    f.input.PointerUp(0, {600, 1710});
    f.engine.RunFrame();
    EXPECT_EQ(f.pickerCalls, 0) << "the world is not even asked";
    EXPECT_TRUE(f.Log(field).empty());
    EXPECT_EQ(f.Log(panel).front().step, "begin");

    // The panel starts at y 1500, so at y 700 just the caption lies over the field, and the press
    // goes on to the picker.
    f.input.PointerDown(0, {540, 700});  // above the panel: the field's turn
    f.input.PointerUp(0, {540, 700});
    f.engine.RunFrame();
    EXPECT_GT(f.pickerCalls, 0);
    EXPECT_EQ(f.Log(field).front().step, "click");
}

TEST(PointerRouting, DragOnAWorldObjectDeliversBeginDragAndEndWithPositions) {
    InputFixture f;
    GameObject& hero = f.WorldObject("Hero", {0, 1400, 1080, 200});
    const Vec2 press{500, 1500};
    f.input.PointerDown(0, press);
    f.engine.RunFrame();
    f.input.PointerMove(0, {505, 1500});  // within the threshold: not a drag yet
    f.engine.RunFrame();
    f.input.PointerMove(0, {520, 1500});
    f.engine.RunFrame();
    f.input.PointerMove(0, {600, 1500});
    f.engine.RunFrame();
    f.input.PointerUp(0, {600, 1500});
    f.engine.RunFrame();
    // The move that starts a drag gives begin and drag together, with the same position. Delta
    // counts from the previous move, not from the press: 520 - 505 = 15, then 600 - 520 = 80. The
    // release stays at 600, so end and exit repeat the last 80.
    const std::vector<Seen> expected = {
        {"begin", {520, 1500}, press, {15, 0}}, {"drag", {520, 1500}, press, {15, 0}},
        {"drag", {600, 1500}, press, {80, 0}},  {"end", {600, 1500}, press, {80, 0}},
        {"exit", {600, 1500}, press, {80, 0}},  // the finger lifts off the hero
    };
    EXPECT_EQ(f.Log(hero), expected);
}

TEST(PointerRouting, ClickOnlyForAReleaseOnThePressTargetWithoutADrag) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* what;
        Vec2 press;
        std::vector<Vec2> moves;
        Vec2 release;
        Steps a, b;
    };
    // A covers x 0 to 500 and B x 500 to 1000; a and b are the steps each should log. The jitter
    // to (106, 106) is about 8.5 pixels from the press, and 495 to 505 is 10: neither starts a
    // drag, but the second changes the target, so nobody is clicked and both get an exit. A
    // release away from the last move adds a drag step before the end, hence two drags when the
    // pointer goes to 150 and comes back to 100. In the last case A's exit comes before its begin.
    const Case cases[] = {
        {"tap", {100, 100}, {}, {100, 100}, {"click", "exit"}, {}},
        {"a jitter below the threshold", {100, 100}, {{106, 106}}, {103, 104}, {"click", "exit"}, {}},
        {"a drag that comes back", {100, 100}, {{150, 100}}, {100, 100}, {"begin", "drag", "drag", "end", "exit"}, {}},
        {"released on the neighbour, no drag", {495, 100}, {}, {505, 100}, {"exit"}, {"exit"}},
        {"slid off and back", {100, 100}, {{700, 100}}, {100, 100}, {"exit", "begin", "drag", "drag", "end", "exit"}, {"exit"}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that both logs start empty and no pointer is left down.
        InputFixture f;
        GameObject& a = f.WorldObject("A", {0, 0, 500, 500});
        GameObject& b = f.WorldObject("B", {500, 0, 500, 500});
        f.input.PointerDown(7, c.press);
        for (const Vec2& move : c.moves) f.input.PointerMove(7, move);
        f.input.PointerUp(7, c.release);
        f.engine.RunFrame();
        EXPECT_EQ(a.GetComponent<PointerLog>()->Steps(), c.a) << c.what;
        EXPECT_EQ(b.GetComponent<PointerLog>()->Steps(), c.b) << c.what << ": B was never pressed, so never clicked";
    }
}

TEST(PointerRouting, PointerExitWhenThePointerLeavesItsTarget) {
    InputFixture f;
    GameObject& hero = f.WorldObject("Hero", {0, 0, 200, 200});
    f.input.PointerDown(0, {100, 100});
    f.engine.RunFrame();
    f.input.PointerMove(0, {104, 100});
    f.engine.RunFrame();
    EXPECT_TRUE(f.Log(hero).empty()) << "still over it";
    f.input.PointerMove(0, {300, 100});
    f.engine.RunFrame();
    ASSERT_FALSE(f.Log(hero).empty());
    // The delta is 300 - 104 = 196, from the last move, while the press position stays at 100.
    EXPECT_EQ(f.Log(hero).front(), (Seen{"exit", {300, 100}, {100, 100}, {196, 0}}));
    f.input.PointerUp(0, {300, 100});
    f.engine.RunFrame();
    EXPECT_EQ(hero.GetComponent<PointerLog>()->Steps(), (std::vector<std::string>{"exit", "begin", "drag", "end"}))
        << "one exit; the drag it started stays with it";
}

TEST(PointerRouting, PressOnAButtonsIconPressesTheButton) {
    InputFixture f;
    GameObject& buttonObject = f.Box("Upgrade", 100, 100, 300, 120);
    buttonObject.AddComponent<Image>();
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&clicks] { ++clicks; });
    // The icon's box is relative to the button, so on screen it covers 110 to 160 both ways. The
    // press at (120, 120) hits the icon's Image, and the button has to be found through its
    // parent.
    f.Box("Icon", 10, 10, 50, 50, &buttonObject).AddComponent<Image>();

    f.input.PointerDown(0, {120, 120});  // on the icon
    f.engine.RunFrame();
    EXPECT_TRUE(button.IsHeld());
    EXPECT_EQ(button.TargetGraphic()->tint, button.colors.pressed);
    f.input.PointerUp(0, {125, 120});  // a little off the icon, still on the button
    f.engine.RunFrame();
    EXPECT_FALSE(button.IsHeld());
    EXPECT_EQ(clicks, 1);

    f.input.PointerDown(0, {120, 120});
    f.input.PointerMove(0, {900, 120});  // slides off: no longer held
    f.engine.RunFrame();
    EXPECT_FALSE(button.IsHeld());
    f.input.PointerUp(0, {900, 120});
    f.engine.RunFrame();
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    // The slide to x 900 above went over the open world, so the count starts again for the
    // disabled button.
    f.pickerCalls = 0;
    f.input.PointerDown(0, {120, 120});
    f.input.PointerUp(0, {120, 120});
    f.engine.RunFrame();
    EXPECT_EQ(clicks, 1) << "not interactable";
    EXPECT_EQ(f.pickerCalls, 0) << "a disabled button still covers the world";
}

TEST(PointerRouting, ObjectsHiddenOrDestroyedMidDragGetNoMoreSteps) {
    InputFixture f;
    GameObject& hero = f.WorldObject("Hero", {0, 0, 1080, 1920});
    f.input.PointerDown(0, {100, 100});
    f.input.PointerMove(0, {200, 100});
    f.engine.RunFrame();
    // Hiding the object in the middle of a drag cuts its steps short: it gets neither an end nor
    // an exit.
    hero.SetActive(false);
    f.input.PointerMove(0, {300, 100});
    f.input.PointerUp(0, {300, 100});
    f.engine.RunFrame();
    EXPECT_EQ(hero.GetComponent<PointerLog>()->Steps(), (std::vector<std::string>{"begin", "drag"}));

    hero.SetActive(true);
    f.input.PointerDown(0, {100, 100});
    f.input.PointerMove(0, {200, 100});
    f.engine.RunFrame();
    // Taken while the hero still exists: after the frame that follows Destroy, the handle is what
    // can still be asked about it.
    const engine::ObjectHandle handle = hero.Handle();
    f.engine.Destroy(hero);
    f.engine.RunFrame();
    f.world.clear();  // the fake picker forgets it, as the physics world would
    EXPECT_FALSE(handle.IsAlive());
    f.input.PointerMove(0, {300, 100});
    f.input.PointerUp(0, {300, 100});
    f.engine.RunFrame();  // would reach freed memory if the handle were not checked
    // The release still lifts the pointer although its target is gone, so the next press can start
    // afresh.
    EXPECT_FALSE(f.input.IsDown(0));
}

}  // namespace
