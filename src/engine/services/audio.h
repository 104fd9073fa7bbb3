#pragma once
// Sound: clips loaded once, played through sources. A source plays one clip at a time with its
// own volume, pitch and loop flag; many sources may play the same clip at once.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

// A loaded clip; the default value is the invalid id LoadClip returns on failure.
struct ClipId {
    std::uint32_t value = 0;
    // True for an id LoadClip handed out.
    [[nodiscard]] bool IsValid() const { return value != 0; }
    friend bool operator==(ClipId, ClipId) = default;
};

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Chooses the clip the next Play starts; an invalid id makes Play do nothing.
    void SetClip(ClipId clip) { clip_ = clip; }
    // Sets the loudness, clamped to [0, 1]; applies at once, also to a sound already playing.
    void SetVolume(float volume01);
    // Sets the playback rate (> 0; 1 = as recorded, 2 = an octave up and twice as fast); applies
    // from the next Play. SdlMixerAudio plays pitches within [0.05, 20] in steps of 0.001.
    void SetPitch(float pitch);
    // Chooses whether the next Play repeats the clip until Stop.
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the clip from its beginning, restarting it when this source is already playing.
    virtual void Play() = 0;
    // Silences this source at once; nothing happens when it is not playing.
    virtual void Stop() = 0;
    // True from Play until the clip ends (never, when looping) or Stop.
    [[nodiscard]] virtual bool IsPlaying() const = 0;

    // The clip set last (invalid before any SetClip).
    [[nodiscard]] ClipId Clip() const { return clip_; }
    // The volume in [0, 1] (1 before any SetVolume).
    [[nodiscard]] float Volume() const { return volume_; }
    // The pitch (1 before any SetPitch).
    [[nodiscard]] float Pitch() const { return pitch_; }
    // The loop flag (false before any SetLoop).
    [[nodiscard]] bool Loop() const { return loop_; }

protected:
    // Lets a playing implementation follow SetVolume.
    virtual void OnVolumeChanged() {}

private:
    ClipId clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
};

class Audio {
public:
    virtual ~Audio() = default;
    // Loads a sound file (WAV, or what SDL_mixer decodes); returns an invalid id, with a warning
    // naming the file, when it cannot be loaded. Loading the same file twice gives the same id.
    virtual ClipId LoadClip(const std::filesystem::path& file) = 0;
    // A new, silent source; it must be destroyed before this Audio.
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;
};

// The real sound, through SDL_mixer. Opens the audio device itself (SDL_InitSubSystem(AUDIO) and
// Mix_OpenAudio); when that fails it logs a warning and stays silent: clips of existing files
// still get ids and sources accept every call, but nothing plays. One instance per process.
class SdlMixerAudio final : public Audio {
public:
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    ClipId LoadClip(const std::filesystem::path& file) override;
    std::unique_ptr<AudioSource> CreateSource() override;
    // True when the device opened and sounds are really played.
    [[nodiscard]] bool IsDeviceOpen() const;

    struct Device;  // the mixer state, private to audio.cpp

private:
    std::unique_ptr<Device> device_;
};

// Test double: plays nothing and records every Play. A sound counts as playing until Stop or
// until FinishPlaying (looping ones only until Stop), so tests decide when clips end.
class SilentAudio final : public Audio {
public:
    struct PlayRecord {
        ClipId clip;
        std::filesystem::path file;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    SilentAudio() = default;
    ~SilentAudio() override;
    SilentAudio(const SilentAudio&) = delete;
    SilentAudio& operator=(const SilentAudio&) = delete;

    // Succeeds for every non-empty path (the file is not read) and remembers it.
    ClipId LoadClip(const std::filesystem::path& file) override;
    std::unique_ptr<AudioSource> CreateSource() override;

    // Every Play of a valid clip so far, oldest first, with the source's settings at that moment.
    [[nodiscard]] const std::vector<PlayRecord>& Plays() const { return plays_; }
    // The file `clip` was loaded from; empty for an id this Audio did not hand out.
    [[nodiscard]] std::filesystem::path ClipFile(ClipId clip) const;
    // Ends every non-looping sound started so far, as if its clip had run out.
    void FinishPlaying() { finishedUpTo_ = plays_.size(); }

private:
    friend class SilentSource;
    std::vector<std::filesystem::path> clipFiles_;  // clip id n is clipFiles_[n - 1]
    std::vector<PlayRecord> plays_;
    std::size_t finishedUpTo_ = 0;  // plays_ before this index have run out
    int liveSources_ = 0;
};

}  // namespace engine
