// The settings' sound switch with the game's sound registry behind it: turning sound off stops
// what is sounding and silences everything after (the field, the bus's sounds, the buttons); the
// choice is saved under "sound" and a restart keeps it; turning it on again is heard at once.
// And every interface button clicks through one listener, also once the scene has been loaded
// again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/ui/button.h"
#include "field/rock.h"
#include "settings/settings_sound.h"
#include "sound/audible_game.h"
#include "sound/audio_manager.h"

namespace {

using test_support::ScreenGame;
using sound_test::AudibleScreen;
using sound_test::NamesSince;

const std::string kSettingsButton = "Canvas/SafeArea/Settings";
const std::string kContent = "Popups/settings/Panel/Window/Content/";
const std::string kSound = kContent + "Sound";
const std::string kVibration = kContent + "Vibration";
const std::string kClose = "Popups/settings/Panel/Window/Close";

void OpenSettings(ScreenGame& screen) {
    screen.Press(kSettingsButton);
    screen.game.engine.RunFrames(test_support::kGrowFrames);
    ASSERT_TRUE(screen.Named("settings").IsOpen());
}

// Kills a ball of the field and lets it die.
void KillABall(ScreenGame& screen) {
    Rock* ball = screen.game.engine.FindObjectOfType<Rock>();
    ASSERT_NE(ball, nullptr) << "the field has balls";
    ball->InstantDeath();
    screen.game.engine.RunFrames(2);
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

std::int64_t SavedSound(const ScreenGame& screen) {
    const auto& saved = screen.game.store.Saved();
    const auto it = saved.find("sound");
    return it != saved.end() && std::holds_alternative<std::int64_t>(it->second) ? std::get<std::int64_t>(it->second) : -1;
}

TEST(SoundSwitch, OffSilencesEverySoundAndARestartKeepsIt) {
    auto first = std::make_unique<AudibleScreen>();
    ScreenGame& screen = *first->screen;
    screen.Start();
    OpenSettings(screen);
    screen.game.engine.RunFrames(120);  // balls on the field
    EXPECT_EQ(screen.TextOf(kSound + "/Label"), "SOUND: ON") << "a new game has sound";
    // The new-stage sound is the longest; raised on the bus alone, the field keeps its balls.
    GameEvent::current->LevelUpMaxStage(Global::instance->globalMaxStage);
    screen.game.engine.RunFrame();
    ASSERT_GT(AudioManager::instance->PlayingVoices(AudioManager::kStage), 0);

    const std::size_t before = first->audio.Plays().size();
    screen.Press(kSound);
    EXPECT_EQ(screen.TextOf(kSound + "/Label"), "SOUND: OFF");
    EXPECT_FALSE(Global::instance->soundEnabled) << "the switch speaks to the registry, which keeps it in the game state";
    EXPECT_EQ(AudioManager::instance->PlayingVoices(AudioManager::kStage), 0) << "what was sounding stops";
    GameEvent::current->LevelUpMaxStage(Global::instance->globalMaxStage);
    GameEvent::current->rewardRewardedAd();
    screen.Press(kVibration);
    screen.Press(kVibration);
    KillABall(screen);
    screen.game.engine.RunFrames(300);  // the field plays on: balls die, coins bank
    EXPECT_EQ(NamesSince(first->audio, before), std::vector<std::string>{}) << "nothing sounds while sound is off";
    screen.game.engine.AppQuit();
    EXPECT_EQ(SavedSound(screen), 0);

    // A new run on the same save (the long-lived objects are one per run, so the first run ends).
    AudibleScreen restarted;
    ScreenGame& again = *restarted.screen;
    again.game.CopySaveFrom(screen.game.store);
    first.reset();
    again.Start();
    OpenSettings(again);
    EXPECT_FALSE(Global::instance->soundEnabled);
    EXPECT_EQ(again.TextOf(kSound + "/Label"), "SOUND: OFF") << "the switch shows the saved choice from the first frame";
    again.game.engine.RunFrames(120);
    KillABall(again);
    EXPECT_TRUE(restarted.audio.Plays().empty());

    again.Press(kSound);
    EXPECT_EQ(again.TextOf(kSound + "/Label"), "SOUND: ON");
    // The field may bank a coin in the same frame; the click comes first, with the input.
    const std::vector<std::string> heard = NamesSince(restarted.audio, 0);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), AudioManager::kButton) << "turning sound on is heard: the switch's own click";
    const std::size_t on = restarted.audio.Plays().size();
    KillABall(again);
    EXPECT_GE(Count(NamesSince(restarted.audio, on), "ball"), 1);
    again.game.engine.AppQuit();
    EXPECT_EQ(SavedSound(again), 1);
}

TEST(SoundSwitch, ASaveWithoutTheKeyHasSoundAndOddValuesReadAsTheFlagsDo) {
    struct Case {
        std::int64_t stored;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{7, true}, Case{-3, false}}) {
        AudibleScreen game;
        game.screen->game.store.SetInt("sound", static_cast<int>(c.stored));
        game.screen->game.store.Flush();
        game.screen->Start();
        EXPECT_EQ(Global::instance->soundEnabled, c.on) << c.stored;
        EXPECT_EQ(game.screen->Find(kSound).GetComponent<SettingsSound>()->SoundEnabled(), c.on) << c.stored;
    }
    AudibleScreen fresh;
    fresh.screen->Start();
    EXPECT_TRUE(Global::instance->soundEnabled);
}

TEST(SoundSwitch, EveryButtonClicksOnceAlsoAfterTheSceneIsLoadedAgain) {
    AudibleScreen game;
    ScreenGame& screen = *game.screen;
    screen.Start();
    // The field plays on meanwhile, so only the clicks are counted.
    std::size_t before = game.audio.Plays().size();
    OpenSettings(screen);
    EXPECT_EQ(Count(NamesSince(game.audio, before), AudioManager::kButton), 1);
    before = game.audio.Plays().size();
    screen.Press(kClose);
    EXPECT_EQ(Count(NamesSince(game.audio, before), AudioManager::kButton), 1);

    // The popups live on across the load and keep their listeners; the idle screen is new.
    const std::size_t closeListeners = screen.Find(kClose).GetComponent<engine::Button>()->ListenerCount();
    screen.game.engine.LoadScene("Idle");
    screen.game.engine.RunFrames(2);
    EXPECT_EQ(screen.Find(kClose).GetComponent<engine::Button>()->ListenerCount(), closeListeners)
        << "a button the registry already plays for does not get it twice";
    before = game.audio.Plays().size();
    OpenSettings(screen);
    EXPECT_EQ(Count(NamesSince(game.audio, before), AudioManager::kButton), 1) << "the new scene's buttons click too";
    screen.Press(kSound);
    EXPECT_EQ(screen.TextOf(kSound + "/Label"), "SOUND: OFF") << "the switch still speaks to the one registry";
    EXPECT_FALSE(Global::instance->soundEnabled);
}

}  // namespace
