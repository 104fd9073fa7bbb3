#pragma once
// The game's sounds: the registry of named sounds (data/sounds.json), each with its clip made
// when the game starts and a few voices to play it on, and the sound switch's setting.
//
// One AudioManager lives for the whole run (AudioManager::instance), created with the long-lived
// objects after Global and before AdReward (so it hears each rewarded-ad request before the ad
// controller answers it). What makes a sound:
//   - code that cannot see this folder asks the engine's audio service by name
//     (engine::Audio::PlayCue: the field's "coin", "diamond", "ball" and "boom"); the manager
//     registers itself as the service's cue player;
//   - bus events: a new highest stage plays "stage"; an ad's reward plays "reward" (the manager
//     joins each rewarded-ad handshake as the requester does, so the reward and error lists hold
//     only waiting handlers, and leaves it on the reward or the error);
//   - every interface button plays "button" when clicked (the manager adds itself to the buttons
//     of each loaded scene, and of the long-lived popups).
// Mixing: a sound never plays on more than its `voices` at once (a new start takes a free voice,
// else the one that started longest ago); a sound started again in the same frame is not doubled.
// The authored volumes keep the loudest moment of every voice at once below full scale
// (docs/sound.md).
//
// The switch: Global::soundEnabled (saved as "sound") says whether sounds play; turning it off
// stops every voice at once. The manager hands itself to the settings popup's sound switch.

#include <string>
#include <string_view>
#include <vector>

#include "base/long_lived.h"
#include "engine/services/audio.h"
#include "settings/sound_setting.h"
#include "sound/sound.h"

class AudioManager : public LongLived, public SoundSetting, public engine::CuePlayer {
public:
    static AudioManager* instance;

    // The names the game plays (each should have a record in data/sounds.json).
    static constexpr const char* kButton = "button";
    static constexpr const char* kStage = "stage";
    static constexpr const char* kReward = "reward";

    // ---- authored ----
    std::vector<Sound> sounds;  // set before creation (scenes/scenes.cpp, from data/sounds.json)

    // ---- engine steps ----
    // Takes the instance (a later copy destroys itself and makes nothing); makes every sound's
    // clip and voices, in order, from the audio service (none without one), registers as its
    // cue player and follows the rewarded-ad requests.
    void OnCreate() override;
    // Follows the bus and scene loads; hands itself to the sound switch and the buttons.
    void OnStart() override;
    // Lets go of the cue registration and every voice.
    void OnDestroy() override;
    // Scene-loaded notification: hands itself to the new scene's switch and buttons once they
    // have all started.
    void onSceneLoaded(const std::string& scene, engine::SceneLoadMode mode);

    // ---- playing ----
    // The first sound named `name`, or nullptr.
    [[nodiscard]] const Sound* Find(std::string_view name) const;
    // Plays the sound named `name` once (when sound is on and the audio service exists), within
    // its voice limit; returns that sound, or nullptr when no sound has the name.
    const Sound* Play(std::string_view name);
    // engine::CuePlayer: Play(cue).
    void PlayCue(std::string_view cue) override { Play(cue); }
    // How many voices of `name` are sounding now (0 for an unknown name).
    [[nodiscard]] int PlayingVoices(std::string_view name) const;

    // ---- SoundSetting ----
    // Global::soundEnabled (the manager's own flag while there is no Global).
    [[nodiscard]] bool SoundEnabled() const override;
    // Sets Global::soundEnabled (saved with the game); off stops every voice now.
    void SetSoundEnabled(bool enabled) override;

    // ---- handlers ----
    // onMaxStageLevelUp: "stage".
    void onNewStage(int stage);
    // onShowRewardedAd: waits for the answer with the requester (when one still waits).
    void onAdRequested(const std::string& placement);
    // The answer to a request it waits for (core/rewarded_ad.h): "reward" when the ad paid.
    void onAdAnswered(bool rewarded);
    // A click of any interface button: "button".
    void onButtonClick();
    // Hands the manager to every sound switch and adds onButtonClick to every button it has not
    // been added to yet.
    void AttachToInterface();

private:
    void StopAll();
    Sound* FindSound(std::string_view name);

    bool soundEnabled_ = true;  // used only while there is no Global
    std::uint64_t starts_ = 0;  // every voice start so far; orders the voices by age
    bool waitingForAd_ = false;  // subscribed to the reward and error of a rewarded-ad request
};
