// Popups: opening at once, after a delay or with an open effect (and the panel waiting for it or
// not); a closed popup staying closed; the first of two popups of one name; names no popup has;
// every scene load closing every popup and a second manager removing itself; and the game's own
// windows: every name the game asks for is a real window with a title and a working close
// control, the dim layer takes the pointer while the field plays on, and the pause menu works
// while time stands still.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_event.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/camera.h"
#include "engine/visual/particle_system.h"
#include "field/player.h"
#include "field/rock.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"
#include "support/screen_game.h"

namespace {

using engine::GameObject;
using test_support::kGrowFrames;
using test_support::ScreenGame;

// Every name the game asks for.
const char* const kGameNames[] = {"miniboss", "win", "loose", "loose_again", "menu", "offline", "settings"};

// A one-shot sparkle whose particle system lasts `seconds`.
engine::Template Sparkle(float seconds) {
    // The closure copies the duration and runs only when an object is made from the template, so
    // building a sparkle with a negative duration, as the cases without an effect do, makes no
    // particle system.
    return engine::Template{"Sparkle", [seconds](GameObject& root) {
                                engine::ParticleSettings settings;
                                settings.duration = seconds;
                                settings.looping = false;
                                settings.burstCount = 10;
                                root.AddComponent<engine::ParticleSystem>(settings);
                            }};
}

// A popup of our own on a canvas, in a game of only the long-lived objects, seen by a camera
// that is off the origin (so where the effect is made tells whether it follows the camera).
class OwnPopup : public ::testing::Test {
protected:
    // Builds the popup by hand in a fixed order: the name and the panel handle are set before
    // Init, which also receives the camera. One frame then runs, so each test starts with a popup
    // that has already been through a frame.
    void SetUp() override {
        game.StartIdle();
        GameObject& cameraObject = game.engine.CreateObject("Camera");
        cameraObject.SetPosition(engine::Vec3{3.0f, 2.0f, -10.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        GameObject& canvas = game.engine.CreateObject("TestCanvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& object = engine::CreateElement(canvas, "Test", engine::RectDef::Fill());
        popup = &object.AddComponent<Popup>();
        popup->name = "test";
        GameObject& panel = engine::CreateElement(object, "Panel", engine::RectDef::Fill());
        popup->panel = panel.Handle();
        popup->Init(camera);
        game.engine.RunFrame();
    }

    test_support::GameFixture game;
    // Both pointers refer to components owned by objects in the game's engine. They are filled in
    // SetUp and are valid only as long as those objects live.
    engine::Camera* camera = nullptr;
    Popup* popup = nullptr;
};

// One way of configuring the popup and the frames at which its panel and its effect must change.
// Frames are counted from 1 after the Open call, 60 to a second, so a delay of 1.5 s gives frame
// 90.
struct OpenCase {
    const char* what;
    float effectSeconds;  // < 0: no open effect
    bool waitOpenEffect;
    float delay;
    int shownFrame;        // the frame after Open in which the panel shows (0: in the Open call)
    int effectGoneFrame;   // the frame at whose end the effect is removed (0: no effect)
};

TEST_F(OwnPopup, OpensAtOnceAfterItsDelayOrWithItsEffect) {
    // A 2 s effect is due to go at frame 120 when the panel does not wait. When the panel waits,
    // it shows at frame 120 and the effect stays one second more, until 180. The 5 s delays would
    // end at frame 300, past the watched frames, so a delay that wrongly counted would leave the
    // panel unseen and fail the case.
    const OpenCase cases[] = {
        {"no effect, no delay", -1, false, 0, 0, 0},
        {"no effect, 1.5 s delay", -1, false, 1.5f, 90, 0},
        {"a 2 s effect the panel waits for", 2, true, 0, 120, 180},
        {"a 2 s effect the panel does not wait for", 2, false, 0, 0, 120},
        {"an effect makes the delay count for nothing", 2, false, 5, 0, 120},
        {"an effect the panel waits for, with a delay", 2, true, 5, 120, 180},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The popup is given the address of this template, so the template has to live through the
        // whole iteration, and openEffect is set anew in each case before Open is called.
        const engine::Template effect = Sparkle(c.effectSeconds);
        popup->openEffect = c.effectSeconds >= 0 ? &effect : nullptr;
        popup->waitOpenEffect = c.waitOpenEffect;
        popup->delay = c.delay;

        popup->Open();
        // Zero means the panel was already open when Open returned, and -1 means not seen yet. A
        // panel that never shows keeps -1 and fails the comparison after the loop.
        int shown = popup->IsOpen() ? 0 : -1;
        // A handle is kept instead of a pointer because the effect is destroyed during the loop,
        // and a handle can still be asked then. Without an effect it stays a default handle, which
        // counts as not alive.
        const engine::ObjectHandle made =
            popup->CurrentEffect() != nullptr ? popup->CurrentEffect()->Handle() : engine::ObjectHandle{};
        EXPECT_EQ(made.IsAlive(), c.effectGoneFrame > 0);
        if (GameObject* e = made.Get()) {
            EXPECT_EQ(e->Parent(), &popup->Object()) << "the effect is a child of the popup";
            // Under the popup's centre on screen, on the play plane the camera looks at.
            EXPECT_NEAR(e->Position().x, 3.0f, 1e-4f);
            // The camera stands at (3, 2, -10), so an effect made at the world origin would miss
            // both x and y, and one made at the camera itself would miss z.
            EXPECT_NEAR(e->Position().y, 2.0f, 1e-4f);
            EXPECT_NEAR(e->Position().z, 0.0f, 1e-4f);
        }
        int gone = 0;
        // Four seconds of frames, which reaches past the latest expected change, the removal at
        // frame 180.
        for (int frame = 1; frame <= 240; ++frame) {
            game.engine.RunFrame();
            // Only the first frame is recorded, since the panel stays open afterwards and later
            // frames would overwrite the number.
            if (shown < 0 && popup->IsOpen()) shown = frame;
            // The check on effectGoneFrame is needed for cases with no effect: their empty handle
            // yields null from frame 1 on, which would otherwise be recorded as a removal at frame
            // 1 instead of the expected 0.
            if (made.Get() == nullptr && gone == 0 && c.effectGoneFrame > 0) gone = frame;
        }
        EXPECT_EQ(shown, c.shownFrame);
        EXPECT_EQ(gone, c.effectGoneFrame);
        // The same popup serves every case, so it is closed and given a frame before the next one
        // sets its own values.
        popup->Close();
        game.engine.RunFrame();
    }
}

TEST_F(OwnPopup, AClosedPopupStaysClosedWhateverWasStillWaiting) {
    // Declared outside the loop because the case table stores its address.
    const engine::Template effect = Sparkle(2);
    struct Case {
        const char* what;
        const engine::Template* effect;
        bool wait;
        float delay;
    };
    // The two kinds of waiting: a timer of 1 s (60 frames) and an effect of 2 s (120 frames). Both
    // are still running when Close is called after 30 frames.
    const Case cases[] = {{"a delay", nullptr, false, 1}, {"an effect the panel waits for", &effect, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popup->openEffect = c.effect;
        popup->waitOpenEffect = c.wait;
        popup->delay = c.delay;
        popup->Open();
        // Between Open and the moment the panel shows, the popup reports that it is opening;
        // closing must clear that state as well as the effect.
        EXPECT_TRUE(popup->IsOpening());
        game.engine.RunFrames(30);
        popup->Close();
        EXPECT_FALSE(popup->IsOpening());
        EXPECT_EQ(popup->CurrentEffect(), nullptr) << "closing removes the effect at once";
        // Together with the 30 frames before closing this makes 230, well past frame 60 and frame
        // 120, so a wait that outlived Close would have opened the panel by now.
        game.engine.RunFrames(200);
        EXPECT_FALSE(popup->IsOpen()) << "closed before its wait ended: it never opens";
    }
}

// Guards against a removal scheduled by the first opening hitting the second effect. The second
// opening comes at frame 60, so a leftover timer due at frame 120 would remove the new effect
// after only 60 frames of its own.
TEST_F(OwnPopup, OpeningAgainGivesTheNewEffectItsWholeTime) {
    const engine::Template effect = Sparkle(2);
    popup->openEffect = &effect;
    popup->Open();
    const engine::ObjectHandle first = popup->CurrentEffect()->Handle();
    game.engine.RunFrames(60);
    popup->Open();  // 1 s in: the first effect's removal was due at 2 s
    const engine::ObjectHandle second = popup->CurrentEffect()->Handle();
    // The first effect is checked after a frame, not straight after Open. This frame counts
    // towards the second effect's time: 1 + 118 makes 119 frames, and the next is its 120th.
    game.engine.RunFrame();
    EXPECT_FALSE(first.IsAlive()) << "the first effect goes with the second opening";
    game.engine.RunFrames(118);
    EXPECT_TRUE(second.IsAlive()) << "119 frames after the second opening";
    game.engine.RunFrame();
    EXPECT_FALSE(second.IsAlive()) << "2 s after the second opening";
}

TEST_F(OwnPopup, AnEffectWithoutParticlesLastsNoTimeAndSaysSo) {
    // The capture has to exist before Open, since the warning is expected during that call.
    test_support::LogCapture log;
    const engine::Template bare{"Bare", [](GameObject&) {}};
    popup->openEffect = &bare;
    popup->waitOpenEffect = true;
    popup->Open();
    EXPECT_EQ(log.Count("warning", {"popup \"test\"", "\"Bare\" has no particle system"}), 1);
    // The object is made even though it has no particles, so there is a handle to follow until its
    // removal.
    const engine::ObjectHandle made = popup->CurrentEffect()->Handle();
    game.engine.RunFrame();
    EXPECT_TRUE(popup->IsOpen()) << "the panel waited 0 s";
    // With the frame above this makes 60, the one second an effect stays after the panel that
    // waited for it has shown.
    game.engine.RunFrames(59);
    EXPECT_FALSE(made.IsAlive()) << "removed a second after its 0 s, as any effect waited for";
}

// ---- the game's popups ----

class GamePopups : public ::testing::Test {
protected:
    void SetUp() override { screen.Start(); }
    // Names come in the order of the manager's list, and a name shared by two open popups appears
    // twice. References whose popup is gone are skipped. Comparing the whole result with a single
    // name therefore also proves that nothing else is open.
    std::vector<std::string> OpenNames() {
        std::vector<std::string> open;
        for (const engine::Ref<Popup>& p : PopupManager::instance->popups)
            if (p.Get() != nullptr && p->IsOpen()) open.push_back(p->name);
        return open;
    }
    ScreenGame screen;
};

TEST_F(GamePopups, EveryNameTheGameAsksForIsAWindowWithATitleAndAClose) {
    for (const char* name : kGameNames) {
        SCOPED_TRACE(name);
        const std::string root = std::string("Popups/") + name + "/Panel";
        Popup& popup = screen.Named(name);
        EXPECT_FALSE(popup.IsOpen()) << "closed until asked for";
        screen.Show(name);
        // Since earlier names in the loop were closed through their own close control, this also
        // fails if one of them was left open.
        EXPECT_EQ(OpenNames(), std::vector<std::string>{name});
        EXPECT_NE(screen.TextOf(root + "/Window/Title"), "") << "a title";
        EXPECT_FLOAT_EQ(screen.Find(root + "/Window").LocalScale().x, 1.0f) << "grown in";
        screen.Press(root + "/Window/Close");
        EXPECT_FALSE(popup.IsOpen());
    }
}

TEST_F(GamePopups, TheWindowGrowsInEachTimeItOpens) {
    // Looked up once while the popup is still closed, and the same object is followed through both
    // openings.
    GameObject& window = screen.Find("Popups/offline/Panel/Window");
    for (int time = 0; time < 2; ++time) {
        GameEvent::current->showPopup("offline");
        // Read before any frame runs: the request reaches the popup inside the showPopup call, and
        // the window must start from nothing. On the second pass this shows that the full size
        // left by the first opening was reset.
        EXPECT_FLOAT_EQ(window.LocalScale().x, 0.0f) << "opening " << time;
        // 12 frames are 0.2 s, half of the 0.4 s growth, so the scale must be 0.5; the next 12
        // complete it.
        screen.game.engine.RunFrames(12);
        EXPECT_NEAR(window.LocalScale().x, 0.5f, 1e-5f) << "linear over 0.4 s";
        screen.game.engine.RunFrames(12);
        EXPECT_FLOAT_EQ(window.LocalScale().x, 1.0f);
        screen.game.engine.RunFrames(6);
        PopupManager::instance->ClosePopup("offline");
    }
}

TEST_F(GamePopups, OnlyTheFirstOfTwoPopupsOfOneNameOpensAndCloses) {
    // The object's own name differs from the popup's, so the path "Popups/settings" still leads to
    // the original, while the manager sees two popups named "settings".
    GameObject& object = engine::CreateElement(screen.Find("Popups"), "second settings", engine::RectDef::Fill());
    Popup& second = object.AddComponent<Popup>();
    second.name = "settings";
    second.panel = engine::CreateElement(object, "Panel", engine::RectDef::Fill()).Handle();
    // Appended by hand, so it stands behind the game's own popup in the list, and list order
    // decides which one counts as the first.
    PopupManager::instance->popups.push_back(engine::RefTo(second));
    second.Init(nullptr);

    GameEvent::current->showPopup("settings");
    EXPECT_TRUE(screen.Named("settings").IsOpen());
    EXPECT_FALSE(second.IsOpen());
    // Opened directly, because a request by name would reach the other one. With both open, the
    // close by name has two candidates to choose from.
    second.Open();
    PopupManager::instance->ClosePopup("settings");
    EXPECT_FALSE(screen.Named("settings").IsOpen());
    EXPECT_TRUE(second.IsOpen()) << "ClosePopup reaches the first of the name only";
}

TEST_F(GamePopups, NamesNoPopupHasOpenNothing) {
    // Several are near misses of "settings": a capital letter, a missing last letter, a trailing
    // space. They pin down that a name must match exactly.
    const char* const unknown[] = {"", "Settings", "setting", "settings ", "pause", "lose"};
    for (const char* name : unknown) {
        GameEvent::current->showPopup(name);
        screen.game.engine.RunFrames(3);
        EXPECT_TRUE(OpenNames().empty()) << "showPopup(\"" << name << "\")";
    }
    // With one real popup open, closing by an unknown name must neither close it nor touch
    // another.
    GameEvent::current->showPopup("settings");
    for (const char* name : unknown) {
        PopupManager::instance->ClosePopup(name);
        EXPECT_EQ(OpenNames(), std::vector<std::string>{"settings"}) << "ClosePopup(\"" << name << "\")";
    }
}

TEST_F(GamePopups, EverySceneLoadClosesEveryPopupAndASecondManagerRemovesItself) {
    PopupManager* first = PopupManager::instance;
    Popup& win = screen.Named("win");
    win.delay = 1.0f;  // still waiting when the scene changes
    // The other six popups open at once, while "win" is held back by its delay, so the load meets
    // both open popups and a pending one.
    for (const char* name : kGameNames)
        if (std::string(name) != "win") GameEvent::current->showPopup(name);
    GameEvent::current->showPopup("win");
    ASSERT_EQ(OpenNames().size(), std::size(kGameNames) - 1);
    ASSERT_TRUE(win.IsOpening());

    screen.game.engine.LoadScene("Boss");
    screen.game.engine.RunFrame();
    EXPECT_TRUE(OpenNames().empty()) << "the boss scene starts with every popup closed";
    // 90 frames are 1.5 s, longer than the 1 s delay. The reference to "win" is still usable here
    // because the popups outlive the scene.
    screen.game.engine.RunFrames(90);
    EXPECT_FALSE(win.IsOpen()) << "an opening still waiting does not survive the load";

    GameEvent::current->showPopup("settings");
    // Loading "Idle" again brings a second manager with it. The frame that follows gives it the
    // chance to remove itself before the managers are counted.
    screen.game.engine.LoadScene("Idle");
    screen.game.engine.RunFrame();
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_EQ(PopupManager::instance, first) << "the copy of the second load removed itself";
    EXPECT_EQ(screen.game.engine.FindObjectsOfType<PopupManager>().size(), 1u);
    screen.Show("settings");
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"settings"}) << "requests still reach the first manager";
    // Closing by a tap shows that the surviving popup's controls still work after two loads, not
    // just the request to open it.
    screen.Press("Popups/settings/Panel/Window/Close");
    EXPECT_TRUE(OpenNames().empty());
}

TEST_F(GamePopups, AnOpenPopupTakesThePointerWhileTheFieldPlaysOn) {
    Player* hero = screen.game.engine.FindObjectOfType<Player>();
    ASSERT_NE(hero, nullptr);
    const engine::Camera* camera = engine::Camera::Main(screen.game.engine);
    ASSERT_NE(camera, nullptr);
    // A drag that starts on the hero: with the settings open it lands on the dim layer.
    const auto dragHero = [&] {
        // The position is taken afresh on each call because the hero patrols between calls.
        const engine::Vec2 at = camera->WorldToScreenPoint(hero->Object().Position());
        screen.input.PointerDown(7, at);
        screen.game.engine.RunFrame();
        screen.input.PointerMove(7, at + engine::Vec2{120, 0});
        screen.game.engine.RunFrame();
        // Read while the pointer is still down, since the flag describes a drag in progress. The
        // release and its frame afterwards let the next gesture start clean.
        const bool dragged = hero->isDrag;
        screen.input.PointerUp(7, at + engine::Vec2{120, 0});
        screen.game.engine.RunFrame();
        return dragged;
    };
    // A press held on the hero: it stops the hero's patrol while held.
    const auto pressHero = [&] {
        // Unlike the drag, the pointer never moves here, so this checks the hold on its own. It
        // uses a different pointer id from the drag.
        const engine::Vec2 at = camera->WorldToScreenPoint(hero->Object().Position());
        screen.input.PointerDown(8, at);
        screen.game.engine.RunFrame();
        const bool held = hero->isClicked;
        screen.input.PointerUp(8, at);
        screen.game.engine.RunFrame();
        return held;
    };
    // Both gestures must work without a popup first; otherwise their failure under the dim layer
    // would prove nothing.
    ASSERT_TRUE(dragHero()) << "with no popup the hero takes the drag";
    ASSERT_TRUE(pressHero()) << "with no popup a press holds the hero";

    screen.Show("settings");
    EXPECT_EQ(screen.PressedAt("Canvas/SafeArea/Settings"), &screen.Find("Popups/settings/Panel"))
        << "the idle screen's buttons lie under the dim layer";
    EXPECT_EQ(screen.PressedAt("Canvas/SafeArea/Strip/Current"), &screen.Find("Popups/settings/Panel"));
    EXPECT_FALSE(dragHero()) << "the hero under the dim layer cannot be dragged";
    EXPECT_FALSE(pressHero()) << "nor held by a press on the dim layer";

    const double before = screen.game.engine.GetTime().TimeSinceStart();
    const std::size_t balls = screen.game.engine.FindObjectsOfType<Rock>().size();
    screen.game.engine.RunFrames(240);
    // 240 frames are 4 s; the bound of 3.9 leaves room for rounding but fails if time stood still
    // or slowed.
    EXPECT_GT(screen.game.engine.GetTime().TimeSinceStart(), before + 3.9) << "no popup here stops time";
    EXPECT_NE(screen.game.engine.FindObjectsOfType<Rock>().size(), balls) << "balls keep coming and dying";
    EXPECT_TRUE(screen.Named("settings").IsOpen());
}

// Counts the pause menu's requests to resume.
class PauseProbe : public engine::Component {
public:
    int resumed = 0;
    void onRestorePause() { ++resumed; }
};

TEST_F(GamePopups, ThePauseMenuWorksWhileTimeStandsStill) {
    PauseProbe& probe = screen.game.engine.CreateObject("Fight").AddComponent<PauseProbe>();
    // The event bus is given a pointer to the probe, which is why the test unsubscribes it at the
    // end.
    GameEvent::current->onRestorePause.Subscribe(&probe, &PauseProbe::onRestorePause);
    const std::string menu = "Popups/menu/Panel/Window";

    struct Case {
        const char* control;
        int resumes;
    };
    // Both ways out of the menu, its Resume row and its close control, must ask for exactly one
    // resume.
    for (const Case c : {Case{"/Content/Resume", 1}, Case{"/Close", 1}}) {
        SCOPED_TRACE(c.control);
        // Cleared on each pass, so a request counted for the first control cannot pass for one
        // from the second.
        probe.resumed = 0;
        // Time is stopped before the popup is requested, so the window opens with the scale
        // already at 0, where a growth driven by game time would stay at size 0.
        screen.game.engine.GetTime().SetTimeScale(0.0f);  // the fight's pause stops time first
        GameEvent::current->showPopup("menu");
        screen.game.engine.RunFrame();
        EXPECT_FLOAT_EQ(screen.Find(menu).LocalScale().x, 1.0f) << "no grow-in can run in stopped time: shown whole";

        screen.Press(menu + "/Content/Settings");
        EXPECT_TRUE(screen.Named("settings").IsOpen()) << "the settings open over the menu";
        EXPECT_FLOAT_EQ(screen.Find("Popups/settings/Panel/Window").LocalScale().x, 1.0f);
        screen.Press("Popups/settings/Panel/Window/Close");
        EXPECT_TRUE(screen.Named("menu").IsOpen()) << "closing the settings goes back to the menu";
        // Opening and closing the settings on top must not count as leaving the pause menu, so no
        // resume has been asked for yet.
        EXPECT_EQ(probe.resumed, 0);

        screen.Press(menu + c.control);
        EXPECT_EQ(probe.resumed, c.resumes);
        EXPECT_FALSE(screen.Named("menu").IsOpen());
    }
    // The probe only counts requests and restores nothing, so the test puts the time scale back
    // itself.
    screen.game.engine.GetTime().SetTimeScale(1.0f);
    GameEvent::current->onRestorePause.Unsubscribe(&probe, &PauseProbe::onRestorePause);
}

}  // namespace
