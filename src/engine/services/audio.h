#pragma once
// Sound: clips loaded once (from a file, or made from samples the game computes), played through
// sources. A source plays one clip at a time with its own volume, pitch and loop flag; many sources
// may play the same clip at once. Code that cannot see who owns the game's sounds asks for one by
// name (Audio::PlayCue); the game registers the player of those names (CuePlayer).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A loaded clip; the default value is the invalid id LoadClip returns on failure.
struct ClipId {
    std::uint32_t value = 0;
    // True for an id LoadClip handed out.
    [[nodiscard]] bool IsValid() const { return value != 0; }
    friend bool operator==(ClipId, ClipId) = default;
};

// Samples for Audio::CreateClip: 16-bit, interleaved when there are two channels.
struct PcmClip {
    std::string name;                  // names the clip in warnings and test records
    int sampleRate = 44100;            // frames per second, 8000 to 192000
    int channels = 1;                  // 1 (mono) or 2 (stereo)
    std::vector<std::int16_t> samples;  // frames x channels; not empty

    // The clip's length at pitch 1 (0 when the rate or channel count is out of range).
    [[nodiscard]] double Seconds() const;
};

// Plays the game's named sounds for Audio::PlayCue.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    // Plays the sound named `cue` once; a name it does not know plays nothing.
    virtual void PlayCue(std::string_view cue) = 0;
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
    // Makes a clip of `pcm`'s samples (copied); returns an invalid id, with a warning naming the
    // clip, when they are empty or the rate or channel count is out of range. Every call makes a
    // new clip, even for the same name.
    virtual ClipId CreateClip(const PcmClip& pcm) = 0;
    // A new, silent source; it must be destroyed before this Audio.
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;

    // Hands PlayCue to `player` from now on (nullptr: to no one). Not owned: the player takes
    // itself off (SetCuePlayer(nullptr)) before it dies.
    void SetCuePlayer(CuePlayer* player) { cuePlayer_ = player; }
    // The registered player, or nullptr.
    [[nodiscard]] CuePlayer* GetCuePlayer() const { return cuePlayer_; }
    // Asks the registered player to play its sound `cue`; nothing happens without one.
    void PlayCue(std::string_view cue) {
        if (cuePlayer_ != nullptr) cuePlayer_->PlayCue(cue);
    }

private:
    CuePlayer* cuePlayer_ = nullptr;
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
    // Converts the samples to the device's format once; without a device the clip still gets an id.
    ClipId CreateClip(const PcmClip& pcm) override;
    std::unique_ptr<AudioSource> CreateSource() override;
    // True when the device opened and sounds are really played.
    [[nodiscard]] bool IsDeviceOpen() const;

    struct Device;  // the mixer state, private to audio.cpp

private:
    std::unique_ptr<Device> device_;
};

// The silent stand-in for the device (headless runs and tests): plays nothing and records every
// Play. A one-shot of a clip made with CreateClip ends after its length divided by its pitch, on
// the clock given at construction: by default real (steady) time, as a device would play it
// however fast the frames run; tests pass a clock they move themselves. A file clip is not read,
// so its length is unknown: its one-shots play until Stop or FinishPlaying. Looping sounds play
// until Stop.
class SilentAudio final : public Audio {
public:
    struct PlayRecord {
        ClipId clip;
        std::filesystem::path file;  // empty for a clip made with CreateClip
        std::string name;            // the made clip's name, or the file as text
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    // Seconds on any scale that only moves forward.
    using SecondsClock = std::function<double()>;
    // The records kept (the newest); a long headless run must not grow without end.
    static constexpr std::size_t kMaxRecords = 10'000;

    // One-shots end by `now` (empty: the steady clock).
    explicit SilentAudio(SecondsClock now = {});
    ~SilentAudio() override;
    SilentAudio(const SilentAudio&) = delete;
    SilentAudio& operator=(const SilentAudio&) = delete;

    // Succeeds for every non-empty path (the file is not read) and remembers it.
    ClipId LoadClip(const std::filesystem::path& file) override;
    // Keeps the clip's name and length (the samples are not kept).
    ClipId CreateClip(const PcmClip& pcm) override;
    std::unique_ptr<AudioSource> CreateSource() override;

    // The latest Plays of a valid clip (at most kMaxRecords), oldest first, with the source's
    // settings at that moment.
    [[nodiscard]] const std::vector<PlayRecord>& Plays() const { return plays_; }
    // Every Play of a valid clip so far, those no longer kept included.
    [[nodiscard]] std::size_t PlayCount() const { return playCount_; }
    // The file `clip` was loaded from; empty for a made clip and an id this Audio did not hand out.
    [[nodiscard]] std::filesystem::path ClipFile(ClipId clip) const;
    // A made clip's name or a loaded clip's file as text; empty for an id this Audio did not hand out.
    [[nodiscard]] std::string ClipName(ClipId clip) const;
    // A made clip's length at pitch 1; 0 for a file clip (unknown) and an unknown id.
    [[nodiscard]] double ClipSeconds(ClipId clip) const;
    // Ends every non-looping sound started so far, as if its clip had run out.
    void FinishPlaying() { finishedBefore_ = playCount_; }

private:
    friend class SilentSource;
    struct KnownClip {
        std::filesystem::path file;
        std::string name;
        double seconds = 0.0;  // 0: unknown (a file clip)
    };
    [[nodiscard]] const KnownClip* Find(ClipId clip) const;
    [[nodiscard]] double Now() const;

    SecondsClock now_;
    std::vector<KnownClip> clips_;  // clip id n is clips_[n - 1]
    std::vector<PlayRecord> plays_;
    std::size_t playCount_ = 0;
    std::size_t finishedBefore_ = 0;  // plays numbered below this have run out
    int liveSources_ = 0;
};

}  // namespace engine
