// The settings: the idle screen's settings button opens the popup; the vibration and sound
// switches flip their saved flags (ball deaths stop pulsing) and survive a restart; the analytics
// switch stops the reports and saves the choice; the sound
// switch follows a sound setting handed to it for as long as that lives.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/services/analytics.h"
#include "engine/ui/image.h"
#include "field/rock.h"
#include "settings/settings_sound.h"
#include "settings/settings_switch.h"
#include "settings/sound_setting.h"
#include "support/screen_game.h"

namespace {

using test_support::ScreenGame;

const std::string kSettings = "Popups/settings/Panel/Window/Content/";
const std::string kVibration = kSettings + "Vibration";
const std::string kSound = kSettings + "Sound";
const std::string kAnalytics = kSettings + "Analytics";

class Settings : public ::testing::Test {
protected:
    // Starts the game with `screen`'s save and opens the settings with the idle screen's button.
    static void OpenSettings(ScreenGame& screen) {
        screen.Start();
        screen.Press("Canvas/SafeArea/Settings");
        screen.game.engine.RunFrames(test_support::kGrowFrames);
        ASSERT_TRUE(screen.Named("settings").IsOpen());
    }
    static engine::Color SwitchColor(ScreenGame& screen, const std::string& path) {
        return screen.Find(path).GetComponent<engine::Image>()->color;
    }
    // Kills a ball of the field now and returns how many haptic pulses that played.
    static std::size_t PulsesOfABallDeath(ScreenGame& screen) {
        Rock* ball = screen.game.engine.FindObjectOfType<Rock>();
        EXPECT_NE(ball, nullptr) << "the field has balls";
        if (ball == nullptr) return 0;
        const std::size_t before = screen.game.haptics.Pulses().size();
        ball->InstantDeath();
        screen.game.engine.RunFrames(2);
        return screen.game.haptics.Pulses().size() - before;
    }
};

TEST_F(Settings, TheVibrationSwitchFlipsTheFlagAndBallDeathsFollowIt) {
    ScreenGame screen;
    OpenSettings(screen);
    screen.game.engine.RunFrames(120);  // balls on the field
    EXPECT_EQ(screen.TextOf(kVibration + "/Label"), "VIBRATION: ON") << "a new game vibrates";
    EXPECT_EQ(SwitchColor(screen, kVibration), settings_switch::kOnColor);
    EXPECT_GE(PulsesOfABallDeath(screen), 1u);

    screen.Press(kVibration);
    EXPECT_FALSE(Global::instance->vibrationEnabled);
    EXPECT_EQ(screen.TextOf(kVibration + "/Label"), "VIBRATION: OFF");
    EXPECT_EQ(SwitchColor(screen, kVibration), settings_switch::kOffColor);
    EXPECT_EQ(PulsesOfABallDeath(screen), 0u);

    screen.Press(kVibration);
    EXPECT_TRUE(Global::instance->vibrationEnabled);
    EXPECT_EQ(screen.TextOf(kVibration + "/Label"), "VIBRATION: ON");
    EXPECT_GE(PulsesOfABallDeath(screen), 1u);
}

TEST_F(Settings, VibrationAndSoundOffSurviveARestart) {
    auto first = std::make_unique<ScreenGame>();
    OpenSettings(*first);
    first->Press(kVibration);
    first->Press(kSound);
    EXPECT_EQ(first->TextOf(kSound + "/Label"), "SOUND: OFF");
    first->game.engine.AppQuit();
    EXPECT_EQ(std::get<std::int64_t>(first->game.store.Saved().at("vibration")), 0);
    EXPECT_EQ(std::get<std::int64_t>(first->game.store.Saved().at("sound")), 0);

    // A new run on the same save (the long-lived objects are one per run, so the first run ends).
    ScreenGame restarted;
    restarted.game.CopySaveFrom(first->game.store);
    first.reset();
    OpenSettings(restarted);
    EXPECT_FALSE(Global::instance->vibrationEnabled);
    EXPECT_EQ(restarted.TextOf(kVibration + "/Label"), "VIBRATION: OFF") << "right from the first frame it shows";
    EXPECT_EQ(SwitchColor(restarted, kVibration), settings_switch::kOffColor);
    EXPECT_FALSE(Global::instance->soundEnabled);
    EXPECT_EQ(restarted.TextOf(kSound + "/Label"), "SOUND: OFF") << "sound stays off across a restart";
}

// The developer's money button is in the settings of a debug build and nowhere in a release one.
// The analytics switch: off drops what the game reported and not yet sent, nothing is recorded
// while it holds, and the choice is saved for the app to read at the next start.
TEST_F(Settings, TheAnalyticsSwitchStopsRecordingDropsTheBufferAndSavesTheChoice) {
    ScreenGame screen;
    OpenSettings(screen);
    engine::RecordingAnalytics& analytics = screen.game.analytics;
    EXPECT_EQ(screen.TextOf(kAnalytics + "/Label"), "ANALYTICS: ON");
    analytics.SendNow();
    analytics.Report("not_yet_sent", {});
    const std::size_t sent = analytics.SentEvents().size();

    screen.Press(kAnalytics);
    EXPECT_FALSE(analytics.IsCollecting());
    EXPECT_EQ(screen.TextOf(kAnalytics + "/Label"), "ANALYTICS: OFF");
    EXPECT_EQ(SwitchColor(screen, kAnalytics), settings_switch::kOffColor);
    EXPECT_TRUE(analytics.PendingEvents().empty()) << "the buffer is dropped at the switch";
    engine::Analytics& service = *screen.game.engine.GetServices().analytics;
    service.Report("while_off", {});
    service.SendNow();
    EXPECT_EQ(analytics.Events().size(), sent);
    screen.game.engine.AppPause(true);
    EXPECT_EQ(std::get<std::int64_t>(screen.game.store.Saved().at("analytics")), 0);

    screen.game.engine.AppPause(false);
    screen.Press(kAnalytics);
    EXPECT_TRUE(analytics.IsCollecting());
    EXPECT_EQ(screen.TextOf(kAnalytics + "/Label"), "ANALYTICS: ON");
    service.Report("after_on", {});
    EXPECT_EQ(analytics.Events().back().name, "after_on");
    screen.game.engine.AppQuit();
    EXPECT_EQ(std::get<std::int64_t>(screen.game.store.Saved().at("analytics")), 1);
}

TEST_F(Settings, TheDebugMoneyButtonExistsInDebugBuildsOnly) {
    ScreenGame screen;
    OpenSettings(screen);
    const std::string debug = "Popups/settings/Panel/DebugMoney";
#ifdef NDEBUG
    EXPECT_EQ(screen.game.engine.Find(debug), nullptr) << "a release build has no debug button";
#else
    ASSERT_NE(screen.game.engine.Find(debug), nullptr);
    const BigInteger before = Global::instance->money;
    screen.Press(debug);
    EXPECT_EQ(Global::instance->money - before, BigInteger("999999999999"));
#endif
}

TEST_F(Settings, TheSoundSwitchTogglesItsOwnFlag) {
    ScreenGame screen;
    OpenSettings(screen);
    const SettingsSound& sound = *screen.Find(kSound).GetComponent<SettingsSound>();
    struct Step {
        const char* label;
        bool on;
    };
    EXPECT_EQ(screen.TextOf(kSound + "/Label"), "SOUND: ON");
    for (const Step step : {Step{"SOUND: OFF", false}, Step{"SOUND: ON", true}, Step{"SOUND: OFF", false}}) {
        screen.Press(kSound);
        EXPECT_EQ(screen.TextOf(kSound + "/Label"), step.label);
        EXPECT_EQ(sound.SoundEnabled(), step.on);
        EXPECT_EQ(SwitchColor(screen, kSound), step.on ? settings_switch::kOnColor : settings_switch::kOffColor);
    }
    EXPECT_TRUE(Global::instance->vibrationEnabled) << "the sound switch leaves vibration alone";
}

// A sound registry's stand-in.
class FakeAudio : public engine::Component, public SoundSetting {
public:
    bool on = false;
    int sets = 0;
    [[nodiscard]] bool SoundEnabled() const override { return on; }
    void SetSoundEnabled(bool enabled) override {
        on = enabled;
        ++sets;
    }
};

TEST_F(Settings, TheSoundSwitchFollowsAHandedOverSettingWhileItLives) {
    ScreenGame screen;
    OpenSettings(screen);
    SettingsSound& sound = *screen.Find(kSound).GetComponent<SettingsSound>();
    FakeAudio& audio = screen.game.engine.CreateObject("Audio").AddComponent<FakeAudio>();
    sound.UseSetting(audio);
    EXPECT_EQ(screen.TextOf(kSound + "/Label"), "SOUND: OFF") << "shows the setting's state at once";

    screen.Press(kSound);
    EXPECT_TRUE(audio.on);
    EXPECT_EQ(audio.sets, 1);
    EXPECT_EQ(screen.TextOf(kSound + "/Label"), "SOUND: ON");

    screen.game.engine.Destroy(audio.Object());
    screen.game.engine.RunFrame();
    EXPECT_TRUE(sound.SoundEnabled()) << "keeps the last state once the setting is gone";
    screen.Press(kSound);
    EXPECT_EQ(screen.TextOf(kSound + "/Label"), "SOUND: OFF");
    EXPECT_FALSE(sound.SoundEnabled());
}

}  // namespace
