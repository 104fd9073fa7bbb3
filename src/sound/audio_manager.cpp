#include "sound/audio_manager.h"

#include <algorithm>

#include "core/game_event.h"
#include "core/global.h"
#include "core/rewarded_ad.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "settings/settings_sound.h"

AudioManager* AudioManager::instance = nullptr;

void AudioManager::OnCreate() {
    if (!ClaimInstance(instance)) return;
    // At creation, not start: the ad controller, created next, must answer a request after this
    // manager has joined it.
    if (GameEvent* bus = GameEvent::current) bus->onShowRewardedAd.Subscribe(this, &AudioManager::onAdRequested);
    groupOf_.assign(sounds.size(), 0);
    for (const VoiceGroup& group : GroupVoices(sounds)) {
        for (const std::size_t sound : group.sounds) groupOf_[sound] = voices_.size();
        voices_.emplace_back().count = group.voices;
    }
    audio_ = GetServices().audio;
    if (audio_ != nullptr) audio_->SetCuePlayer(this);
}

void AudioManager::OnStart() {
    if (instance != this) return;
    if (GameEvent* bus = GameEvent::current) {
        bus->onMaxStageLevelUp.Subscribe(this, &AudioManager::onNewStage);
        bus->onMiniBossHit.Subscribe(this, &AudioManager::onFightHit);
        bus->onBossHit.Subscribe(this, &AudioManager::onFightHit);
        bus->onMiniBossBeaten.Subscribe(this, &AudioManager::onMiniBossBeaten);
        bus->onBossBeaten.Subscribe(this, &AudioManager::onBossBeaten);
        bus->onMiniBossTimeOut.Subscribe(this, &AudioManager::onMiniBossTimeOut);
        bus->onHeroStruck.Subscribe(this, &AudioManager::onHeroStruck);
    }
    GetEngine().SceneLoaded().Subscribe(this, &AudioManager::onSceneLoaded);
    AttachToInterface();
    // Again once this frame's other start steps have run: some of them make buttons.
    Invoke(&AudioManager::AttachToInterface, 0.0f);
}

void AudioManager::OnDestroy() {
    if (instance != this) return;
    if (audio_ != nullptr && audio_->GetCuePlayer() == this) audio_->SetCuePlayer(nullptr);
    // The voices belong to the audio service's device; they go now, not whenever the object is freed.
    voices_.clear();
    groupOf_.clear();
    ReleaseInstance(instance);
}

void AudioManager::onSceneLoaded(const std::string&, engine::SceneLoadMode) {
    // The new scene's objects exist but have not started; the buttons some of them make at their
    // start are there by the first delayed call.
    Invoke(&AudioManager::AttachToInterface, 0.0f);
}

const Sound* AudioManager::FindIn(std::string_view name, std::size_t& index) const {
    const auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    index = static_cast<std::size_t>(it - sounds.begin());
    return it != sounds.end() ? &*it : nullptr;
}

const Sound* AudioManager::Find(std::string_view name) const {
    std::size_t index = 0;
    return FindIn(name, index);
}

const Sound* AudioManager::Play(std::string_view name) {
    std::size_t index = 0;
    Sound* sound = const_cast<Sound*>(FindIn(name, index));
    if (sound == nullptr || audio_ == nullptr || index >= groupOf_.size() || !SoundEnabled()) return sound;
    Voices& voices = voices_[groupOf_[index]];
    // Two starts in one frame land on the same sample: a group is heard once a frame, the sound
    // that asked first.
    const std::int64_t frame = GetTime().FrameCount();
    if (voices.lastStartFrame == frame) return sound;
    // Unscaled, so that a hit-stop or a pause does not let a burst of hits through at once.
    const engine::Ticks now = GetTime().UnscaledTicks();
    if (sound->lastStartTicks >= 0 && now - sound->lastStartTicks < engine::SecondsToTicks(sound->interval)) return sound;

    Prepare(*sound, voices);
    const std::size_t voice = VoiceFor(voices);
    engine::AudioSource& source = *voices.sources[voice];
    source.SetClip(sound->clipId);
    source.SetVolume(sound->volume);
    source.SetPitch(sound->pitch);
    source.Play();
    voices.startOrder[voice] = ++starts_;
    voices.sounding[voice] = index;
    voices.lastStartFrame = frame;
    sound->lastStartTicks = now;
    return sound;
}

void AudioManager::Prepare(Sound& sound, Voices& voices) {
    if (!sound.clipMade) {
        sound.clipId = audio_->CreateClip(Render(sound.clip, sound.name));
        sound.clipMade = true;
    }
    while (static_cast<int>(voices.sources.size()) < voices.count) {
        voices.sources.push_back(audio_->CreateSource());
        voices.startOrder.push_back(0);
        voices.sounding.push_back(0);
    }
}

std::size_t AudioManager::VoiceFor(const Voices& voices) const {
    for (std::size_t v = 0; v < voices.sources.size(); ++v)
        if (!voices.sources[v]->IsPlaying()) return v;
    // Every voice busy: the one nearest its end is the least missed.
    return static_cast<std::size_t>(std::min_element(voices.startOrder.begin(), voices.startOrder.end()) -
                                    voices.startOrder.begin());
}

int AudioManager::PlayingVoices(std::string_view name) const {
    std::size_t index = 0;
    if (FindIn(name, index) == nullptr || index >= groupOf_.size()) return 0;
    const Voices& voices = voices_[groupOf_[index]];
    int playing = 0;
    for (std::size_t v = 0; v < voices.sources.size(); ++v)
        playing += voices.sounding[v] == index && voices.sources[v]->IsPlaying() ? 1 : 0;
    return playing;
}

int AudioManager::PlayingGroupVoices(std::string_view name) const {
    std::size_t index = 0;
    if (FindIn(name, index) == nullptr || index >= groupOf_.size()) return 0;
    const auto& sources = voices_[groupOf_[index]].sources;
    return static_cast<int>(std::count_if(sources.begin(), sources.end(), [](const auto& s) { return s->IsPlaying(); }));
}

bool AudioManager::SoundEnabled() const {
    const Global* global = Global::instance;
    return global != nullptr ? global->soundEnabled : soundEnabled_;
}

void AudioManager::SetSoundEnabled(bool enabled) {
    soundEnabled_ = enabled;
    if (Global* global = Global::instance) global->soundEnabled = enabled;
    if (!enabled) StopAll();
}

void AudioManager::StopAll() {
    for (Voices& voices : voices_)
        for (auto& source : voices.sources) source->Stop();
}

void AudioManager::onNewStage(int) { Play(kStage); }

void AudioManager::onFightHit() { Play(kBossHit); }

void AudioManager::onMiniBossBeaten() { Won(); }

void AudioManager::onBossBeaten(const std::string&) { Won(); }

// The fanfare goes first: the mini-boss's win raises the new stage right after, and its jingle
// shares the fanfare's voice.
void AudioManager::Won() {
    Play(kVictory);
    Play(kBossDeath);
}

void AudioManager::onMiniBossTimeOut() { Play(kDefeat); }

void AudioManager::onHeroStruck() {
    Play(kHeroHit);
    Play(kDefeat);
}

void AudioManager::onAdRequested(const std::string&) {
    GameEvent* bus = GameEvent::current;
    if (bus == nullptr || waitingForAd_) return;
    // Answered already (an ad controller that heard the request first and had no ad): nothing
    // is left to wait for, and a handler left behind would hang on the lists.
    if (bus->onRewardRewardedAd.Count() == 0 && bus->onErrorRewardedAd.Count() == 0) return;
    AwaitRewardedAd(*this, &AudioManager::onAdAnswered);
    waitingForAd_ = true;
}

void AudioManager::onAdAnswered(bool rewarded) {
    waitingForAd_ = false;
    if (rewarded) Play(kReward);
}

void AudioManager::onButtonClick() { Play(kButton); }

void AudioManager::AttachToInterface() {
    for (SettingsSound* soundSwitch : GetEngine().FindObjectsOfType<SettingsSound>()) soundSwitch->UseSetting(*this);
    for (engine::Button* button : GetEngine().FindObjectsOfType<engine::Button>()) {
        // Taken off first so a button the manager already plays for does not click twice.
        button->RemoveListener(this, &AudioManager::onButtonClick);
        button->AddListener(this, &AudioManager::onButtonClick);
    }
}
