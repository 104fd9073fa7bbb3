#pragma once
// The game's sounds: the registry of named sounds (data/sounds.json), each with a few voices to
// play its clip on, and the sound switch's setting.
//
// One AudioManager lives for the whole run (AudioManager::instance), created with the long-lived
// objects after Global and before AdReward (so it hears each rewarded-ad request before the ad
// controller answers it). What makes a sound:
//   - code that cannot see this folder asks the engine's audio service by name
//     (engine::Audio::PlayCue: the field's "coin", "diamond", "ball" and "boom"); the manager
//     registers itself as the service's cue player;
//   - bus events: a new highest stage plays "stage"; an ad's reward plays "reward" (the manager
//     joins each rewarded-ad handshake as the requester does, so the reward and error lists hold
//     only waiting handlers, and leaves it on the reward or the error); the fights: a mini-boss or
//     boss struck plays "boss_hit", one beaten "boss_death" and "victory", a mini-boss's time-out
//     "defeat", the hero struck in a boss fight "hero_hit" and "defeat";
//   - every interface button plays "button" when clicked (the manager adds itself to the buttons
//     of each loaded scene, and of the long-lived popups).
// A sound's clip and its group's voices are made at its first start, so a run makes only the
// clips it plays (none while sound is off, none without an audio service).
// Mixing: the sounds of a group share its voices (a sound without a group has its own); a start
// takes a free voice of the group, else the one that started longest ago; a group starts once a
// frame at most (the first start of the frame is the one heard: a fight's "victory" stands in for
// the "stage" its win raises); a sound with an `interval` is not started again sooner than that.
// The authored volumes keep the loudest moment of every voice at once below full scale
// (docs/sound.md).
//
// The switch: Global::soundEnabled (saved as "sound") says whether sounds play; turning it off
// stops every voice at once. The manager hands itself to the settings popup's sound switch.

#include <cstdint>
#include <memory>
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
    static constexpr const char* kBossHit = "boss_hit";      // a mini-boss or a boss struck
    static constexpr const char* kBossDeath = "boss_death";  // a mini-boss or a boss beaten
    static constexpr const char* kVictory = "victory";       // a fight won
    static constexpr const char* kDefeat = "defeat";         // a fight lost
    static constexpr const char* kHeroHit = "hero_hit";      // the hero struck in a boss fight

    // ---- authored ----
    std::vector<Sound> sounds;  // set before creation (scenes/scenes.cpp, from data/sounds.json)

    // ---- engine steps ----
    // Takes the instance (a later copy destroys itself and makes nothing); groups the sounds'
    // voices (made at each group's first start), registers as the audio service's cue player and
    // follows the rewarded-ad requests.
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
    // its group's voices, its group's one start a frame and its interval, making its clip and its
    // group's voices at the first start; returns that sound, or nullptr when no sound has the name.
    const Sound* Play(std::string_view name);
    // engine::CuePlayer: Play(cue).
    void PlayCue(std::string_view cue) override { Play(cue); }
    // How many voices are sounding `name` now (0 for an unknown name).
    [[nodiscard]] int PlayingVoices(std::string_view name) const;
    // How many voices of the group of `name` are sounding now, whatever sound each plays (0 for an
    // unknown name).
    [[nodiscard]] int PlayingGroupVoices(std::string_view name) const;

    // ---- SoundSetting ----
    // Global::soundEnabled (the manager's own flag while there is no Global).
    [[nodiscard]] bool SoundEnabled() const override;
    // Sets Global::soundEnabled (saved with the game); off stops every voice now.
    void SetSoundEnabled(bool enabled) override;

    // ---- handlers ----
    // onMaxStageLevelUp: "stage" (unless a "victory" of the same frame stands in for it).
    void onNewStage(int stage);
    // onMiniBossHit, onBossHit: "boss_hit".
    void onFightHit();
    // onMiniBossBeaten: "boss_death" and "victory".
    void onMiniBossBeaten();
    // onBossBeaten: "boss_death" and "victory".
    void onBossBeaten(const std::string& boss);
    // onMiniBossTimeOut: "defeat".
    void onMiniBossTimeOut();
    // onHeroStruck: "hero_hit" and "defeat" (a struck hero loses the fight).
    void onHeroStruck();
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
    // The voices one group of sounds shares.
    struct Voices {
        int count = 1;
        std::vector<std::unique_ptr<engine::AudioSource>> sources;  // made at the group's first start
        std::vector<std::uint64_t> startOrder;  // per voice: when it last started (the manager's count)
        std::vector<std::size_t> sounding;      // per voice: the sound it last started
        std::int64_t lastStartFrame = -1;       // the engine frame of the group's last start
    };

    void StopAll();
    void Won();
    [[nodiscard]] const Sound* FindIn(std::string_view name, std::size_t& index) const;
    // Makes the sound's clip and its group's voices, when they are not made yet.
    void Prepare(Sound& sound, Voices& voices);
    // The voice of `voices` the next start takes.
    [[nodiscard]] std::size_t VoiceFor(const Voices& voices) const;

    engine::Audio* audio_ = nullptr;     // the service the voices belong to (none: silence)
    std::vector<Voices> voices_;          // one per group of GroupVoices(sounds)
    std::vector<std::size_t> groupOf_;    // per sound: its entry of voices_
    bool soundEnabled_ = true;  // used only while there is no Global
    std::uint64_t starts_ = 0;  // every voice start so far; orders the voices by age
    bool waitingForAd_ = false;  // subscribed to the reward and error of a rewarded-ad request
};
