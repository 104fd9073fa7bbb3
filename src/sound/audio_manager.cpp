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
    engine::Audio* audio = GetServices().audio;
    if (audio == nullptr) return;
    for (Sound& sound : sounds) {
        sound.clipId = audio->CreateClip(Render(sound.clip, sound.name));
        for (int v = 0; v < sound.voices; ++v) {
            std::unique_ptr<engine::AudioSource> source = audio->CreateSource();
            source->SetClip(sound.clipId);
            source->SetVolume(sound.volume);
            source->SetPitch(sound.pitch);
            sound.sources.push_back(std::move(source));
            sound.startOrder.push_back(0);
        }
    }
    audio->SetCuePlayer(this);
}

void AudioManager::OnStart() {
    if (instance != this) return;
    if (GameEvent* bus = GameEvent::current) {
        bus->onMaxStageLevelUp.Subscribe(this, &AudioManager::onNewStage);
    }
    GetEngine().SceneLoaded().Subscribe(this, &AudioManager::onSceneLoaded);
    AttachToInterface();
    // Again once this frame's other start steps have run: some of them make buttons.
    Invoke(&AudioManager::AttachToInterface, 0.0f);
}

void AudioManager::OnDestroy() {
    if (instance != this) return;
    if (engine::Audio* audio = GetServices().audio; audio != nullptr && audio->GetCuePlayer() == this) {
        audio->SetCuePlayer(nullptr);
    }
    // The voices belong to the audio service's device; they go now, not whenever the object is freed.
    for (Sound& sound : sounds) sound.sources.clear();
    ReleaseInstance(instance);
}

void AudioManager::onSceneLoaded(const std::string&, engine::SceneLoadMode) {
    // The new scene's objects exist but have not started; the buttons some of them make at their
    // start are there by the first delayed call.
    Invoke(&AudioManager::AttachToInterface, 0.0f);
}

const Sound* AudioManager::Find(std::string_view name) const {
    const auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    return it != sounds.end() ? &*it : nullptr;
}

Sound* AudioManager::FindSound(std::string_view name) { return const_cast<Sound*>(Find(name)); }

const Sound* AudioManager::Play(std::string_view name) {
    Sound* sound = FindSound(name);
    if (sound == nullptr || sound->sources.empty() || !SoundEnabled()) return sound;
    // Two starts of one sound in the same frame land on the same sample: twice as loud, nothing
    // more to hear.
    const std::int64_t frame = GetTime().FrameCount();
    if (sound->lastStartFrame == frame) return sound;

    std::size_t voice = sound->sources.size();
    for (std::size_t v = 0; v < sound->sources.size() && voice == sound->sources.size(); ++v) {
        if (!sound->sources[v]->IsPlaying()) voice = v;
    }
    if (voice == sound->sources.size()) {
        // Every voice busy: the one nearest its end is the least missed.
        voice = static_cast<std::size_t>(std::min_element(sound->startOrder.begin(), sound->startOrder.end()) -
                                         sound->startOrder.begin());
    }
    sound->sources[voice]->Play();
    sound->startOrder[voice] = ++starts_;
    sound->lastStartFrame = frame;
    return sound;
}

int AudioManager::PlayingVoices(std::string_view name) const {
    const Sound* sound = Find(name);
    if (sound == nullptr) return 0;
    return static_cast<int>(std::count_if(sound->sources.begin(), sound->sources.end(),
                                          [](const auto& source) { return source->IsPlaying(); }));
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
    for (Sound& sound : sounds)
        for (auto& source : sound.sources) source->Stop();
}

void AudioManager::onNewStage(int) { Play(kStage); }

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
