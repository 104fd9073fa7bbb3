// Buttons: listeners, the interactable flag, the tint of the target image, and where a press
// lands among overlapping elements.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Image;

// Checks how a button reacts to clicks and how a press finds its element. The button tests call
// Click directly and watch lambdas or a counting component, so pointer input plays no part; the
// tint test reads the colour that button state pushes into the image. The hit tests go the other
// way, from a screen point to the topmost element and then up to the button that handles it. Each
// test builds its own canvas, so no state passes between tests.
class Counter : public engine::Component {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST(Button, ListenersRunInOrderOnlyWhileInteractableAndShown) {
    ui_test::CanvasFixture ui;
    GameObject& object = ui.Box("Upgrade", 0, 0, 100, 100);
    Button& button = object.AddComponent<Button>();
    std::vector<std::string> calls;
    button.AddListener([&calls] { calls.push_back("first"); });
    // The counter sits on an object of its own, so hiding the button's object later leaves this
    // listener's object active, and a refused click can only come from the button.
    Counter& counter = ui.engine.CreateObject("Row").AddComponent<Counter>();
    button.AddListener(&counter, &Counter::OnClick);
    button.AddListener([&calls] { calls.push_back("third"); });

    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(counter.clicks, 1);

    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    button.SetInteractable(true);
    object.SetActive(false);
    EXPECT_FALSE(button.Click());
    object.SetActive(true);
    // Still 1 after two refused clicks, one while not interactable and one while hidden: Click
    // returned false and also ran no listener.
    EXPECT_EQ(counter.clicks, 1);

    // Removal matches the pair of object and member function. Three listeners were added, so the
    // two lambdas remain, and the click that follows runs them without the counter.
    button.RemoveListener(&counter, &Counter::OnClick);
    button.Click();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(button.ListenerCount(), 2u);
}

TEST(Button, ListenersOfDestroyedComponentsNeverRun) {
    ui_test::CanvasFixture ui;
    Button& button = ui.Box("B", 0, 0, 10, 10).AddComponent<Button>();
    GameObject& row = ui.engine.CreateObject("Row");
    Counter& counter = row.AddComponent<Counter>();
    Counter& other = ui.engine.CreateObject("Other").AddComponent<Counter>();
    button.AddListener(&counter, &Counter::OnClick);
    button.AddListener(&other, &Counter::OnClick);
    ui.engine.Destroy(row);  // requested: the object lives until the frame ends, but is going
    button.Click();
    // Reading the counter is still valid here, because its object is freed only when the frame
    // ends. After RunFrame below, both counter references dangle, so from there on the test looks
    // only at what Click returns.
    EXPECT_EQ(counter.clicks, 0);
    ui.engine.Destroy(other);
    ui.engine.RunFrame();  // now both are freed
    EXPECT_TRUE(button.Click()) << "a click with only dead listeners is still a click";
}

TEST(Button, ListenersAddedDuringAClickRunFromTheNextClick) {
    ui_test::CanvasFixture ui;
    Button& button = ui.Box("B", 0, 0, 10, 10).AddComponent<Button>();
    int late = 0;
    // The outer listener grows the button's list while that list is being run. The first click
    // must run only what was there at its start. The second runs the one listener added before it
    // and adds another, which waits in turn, so the count is 1 and not 2.
    button.AddListener([&] { button.AddListener([&late] { ++late; }); });
    button.Click();
    EXPECT_EQ(late, 0);
    button.Click();
    EXPECT_EQ(late, 1);
}

TEST(Button, TintsItsImageForNormalPressedAndDisabled) {
    ui_test::CanvasFixture ui;
    GameObject& object = ui.Box("B", 0, 0, 10, 10);
    Button& button = object.AddComponent<Button>();  // the image comes after, as builders often do
    Image& image = object.AddComponent<Image>();
    image.color = engine::Color{1, 0.5f, 1, 1};
    button.colors.disabled = engine::Color{0.5f, 0.5f, 0.5f, 0.5f};
    button.SetInteractable(false);
    EXPECT_EQ(button.TargetGraphic(), &image);
    // The tint multiplies the image's own colour channel by channel, alpha included: 1 x 0.5 =
    // 0.5, 0.5 x 0.5 = 0.25, 1 x 0.5 = 0.5 and alpha 1 x 0.5 = 0.5.
    EXPECT_EQ(image.DrawColor(), (engine::Color{0.5f, 0.25f, 0.5f, 0.5f}));
    button.SetInteractable(true);
    EXPECT_EQ(image.DrawColor(), image.color);
    button.SetHeld(true);
    EXPECT_EQ(image.tint, button.colors.pressed);
    button.SetInteractable(false);
    EXPECT_FALSE(button.IsHeld()) << "a disabled button is never held";

    Image& icon = ui.Box("Icon", 0, 0, 5, 5, &object).AddComponent<Image>();
    button.SetTargetGraphic(&icon);
    // The button is still disabled from the step above, so a new target must take the current
    // state's colour at once, without waiting for the next change of state.
    EXPECT_EQ(icon.tint, button.colors.disabled);
    EXPECT_EQ(image.tint, (engine::Color{1, 1, 1, 1})) << "the old target goes back to white";
}

TEST(HitTest, TopmostShownElementThatCatchesThePointer) {
    ui_test::CanvasFixture ui;
    GameObject& back = ui.Box("Back", 0, 0, 500, 500);
    back.AddComponent<Image>();
    GameObject& front = ui.Box("Front", 100, 100, 100, 100);
    front.AddComponent<Image>();
    GameObject& glass = ui.Box("Glass", 0, 0, 500, 500);
    glass.AddComponent<Image>().raycastTarget = false;
    ui.Box("Caption", 0, 0, 500, 500).AddComponent<engine::Text>("let through");
    ui.Box("Empty", 0, 0, 500, 500);  // no graphic, no button

    const engine::Engine& e = ui.engine;
    // The point (150, 150) lies inside all five boxes. The last three are later siblings but do
    // not catch the pointer, so the search passes through them to the front box, which covers 100
    // to 200 on both axes.
    EXPECT_EQ(engine::InterfaceElementAt(e, {150, 150}), &front) << "the later sibling is on top";
    EXPECT_EQ(engine::InterfaceElementAt(e, {50, 50}), &back);
    EXPECT_EQ(engine::InterfaceElementAt(e, {700, 700}), nullptr);
    front.SetActive(false);
    EXPECT_EQ(engine::InterfaceElementAt(e, {150, 150}), &back) << "hidden elements are not hit";

    // A canvas sorted higher is hit first, whatever the creation order.
    GameObject& popupCanvas = ui.engine.CreateObject("Popups");
    popupCanvas.AddComponent<engine::Canvas>().sortingOrder = 5;
    // Anchors from (0, 0) to (1, 1) with zero size stretch this element over its whole canvas, so
    // it competes for every point the boxes cover.
    GameObject& dim = engine::CreateElement(popupCanvas, "Dim", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    dim.AddComponent<Image>();
    ui.canvas.sortingOrder = 0;
    EXPECT_EQ(engine::InterfaceElementAt(e, {50, 50}), &dim);
    ui.canvas.sortingOrder = 9;
    EXPECT_EQ(engine::InterfaceElementAt(e, {50, 50}), &back);
}

TEST(HitTest, PressOnAButtonsChildLandsOnTheButton) {
    ui_test::CanvasFixture ui;
    GameObject& panel = ui.Box("Panel", 0, 0, 500, 500);
    panel.AddComponent<Image>();
    GameObject& button = ui.Box("Button", 0, 0, 200, 100, &panel);
    button.AddComponent<Button>();
    GameObject& icon = ui.Box("Icon", 10, 10, 50, 50, &button);
    icon.AddComponent<Image>();
    GameObject& badge = ui.Box("Badge", 0, 0, 20, 20, &icon);
    badge.AddComponent<Image>();

    // The badge covers 10 to 30 on both axes, inside the icon, the button and the panel. The hit
    // test returns this deepest child, and PointerHandlerOf then climbs from it past the icon to
    // the button.
    EXPECT_EQ(engine::InterfaceElementAt(ui.engine, {15, 15}), &badge);
    EXPECT_EQ(&engine::PointerHandlerOf(badge), &button);
    EXPECT_EQ(&engine::PointerHandlerOf(icon), &button);
    EXPECT_EQ(&engine::PointerHandlerOf(panel), &panel) << "no button above: the element itself";
    EXPECT_EQ(engine::InterfaceElementAt(ui.engine, {150, 50}), &button) << "a button catches without a graphic";
}

}  // namespace
