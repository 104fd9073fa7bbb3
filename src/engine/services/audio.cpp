/*
 * Implements two ways to play clips: one drives SDL_mixer, the other plays nothing and keeps
 * records. Both store clips in a growing vector and hand out the index plus one as id, so id 0
 * stays free to mean failure. A source keeps its settings in the base class and looks its clip up
 * on Play, so clip, pitch and loop changes take effect there, while volume is pushed to a running
 * sound through OnVolumeChanged. SDL sources share one Device, which holds the chunks and a table
 * saying which source last claimed each mixer channel. Sources refer back to the object that made
 * them, so they have to be destroyed first.
 */
#include "engine/services/audio.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "engine/services/audio_resample.h"

namespace engine {

namespace {

// These bounds serve both PcmProblem and PcmClip::Seconds. The warning text in PcmProblem spells
// the numbers out, so change it together with them.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;

// Why `pcm` cannot become a clip, or nothing when it can.
std::optional<std::string> PcmProblem(const PcmClip& pcm) {
    if (pcm.sampleRate < kMinSampleRate || pcm.sampleRate > kMaxSampleRate)
        return "sample rate " + std::to_string(pcm.sampleRate) + " is outside 8000..192000";
    // This has to come before the modulo below, which would divide by zero for 0 channels.
    if (pcm.channels != 1 && pcm.channels != 2) return std::to_string(pcm.channels) + " channels (1 or 2 play)";
    if (pcm.samples.empty()) return std::string("no samples");
    // Mono passes for any count; 5 samples with 2 channels are refused because the last frame
    // would lack its right half.
    if (pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0)
        return std::to_string(pcm.samples.size()) + " samples do not make whole stereo frames";
    return std::nullopt;
}

}  // namespace

double PcmClip::Seconds() const {
    // Checked here because Seconds can be called on a clip CreateClip has not vetted; a zero rate
    // or channel count would otherwise be a divisor.
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate || (channels != 1 && channels != 2)) return 0.0;
    // The inner division counts whole frames: 88200 stereo samples are 44100 frames, which at
    // 44100 Hz last 1.0 second.
    return static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate;
}

void AudioSource::SetVolume(float volume01) {
    // NaN is handled apart because std::clamp would let it through: every comparison with it is
    // false.
    volume_ = std::isnan(volume01) ? 0.0f : std::clamp(volume01, 0.0f, 1.0f);
    OnVolumeChanged();
}

void AudioSource::SetPitch(float pitch) {
    assert(pitch > 0.0f && std::isfinite(pitch) && "AudioSource::SetPitch takes a finite pitch > 0; 1 plays as recorded");
    // Repeats the assert's condition for builds where asserts are off: a bad pitch is ignored and
    // the former one stays. So pitch_ remains above 0, which SilentSource::Play needs when it
    // divides by it.
    if (pitch > 0.0f && std::isfinite(pitch)) {
        pitch_ = pitch;
    }
}

// Changes pitch by reading the input at steps of `pitch` frames and blending the two nearest
// frames linearly, each channel on its own. Pitch 2 reads every second frame, so the result is
// half as long; pitch 0.5 puts a blended frame between neighbours.
std::vector<std::int16_t> ResampleInterleaved(std::span<const std::int16_t> samples, int channels, double pitch) {
    assert(channels > 0 && pitch > 0.0 && "ResampleInterleaved needs channels > 0 and pitch > 0");
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t inFrames = samples.size() / width;
    if (inFrames == 0) {
        return {};
    }
    // Counts the read positions that do not pass the last input frame: 5 frames at pitch 2 give
    // floor(4 / 2) + 1 = 3 (positions 0, 2, 4), at pitch 0.5 they give 9.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(inFrames - 1) / pitch)) + 1;
    std::vector<std::int16_t> out(outFrames * width);
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double position = static_cast<double>(frame) * pitch;
        const std::size_t before = std::min(static_cast<std::size_t>(position), inFrames - 1);
        // The last frame has no successor, so it is blended with itself instead of reading past
        // the end.
        const std::size_t after = std::min(before + 1, inFrames - 1);
        const double t = position - static_cast<double>(before);
        for (std::size_t c = 0; c < width; ++c) {
            const double a = samples[before * width + c];
            const double b = samples[after * width + c];
            // With a = 100, b = 200 and t = 0.25 this stores 125. A blend lies between its two
            // inputs, so it fits 16 bits without clamping.
            out[frame * width + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// SdlMixerAudio

namespace {

// FreeChannel doubles the channels from the first count up to the second: 32, 64, 128, 256.
constexpr int kFirstChannelCount = 32;
constexpr int kMaxChannelCount = 256;
// Pitches closer than this share one resampled copy, so a pitch that drifts by tiny steps does
// not fill memory with copies nobody could tell apart.
constexpr double kPitchStep = 0.001;
// Beyond these a clip is either a click or minutes long; neither is a sound the game means.
constexpr double kMinPitch = 0.05;
constexpr double kMaxPitch = 20.0;
// Set by the SdlMixerAudio constructor and cleared by its destructor, so a second instance may
// follow the first but not overlap it. Only an assert reads it.
bool gMixerInstanceLive = false;

// Moving this struct keeps the vector's heap buffer, so `chunk` still points at the right bytes.
// Anything that makes `samples` reallocate after the chunk was made would leave it pointing at
// freed memory.
struct PitchedCopy {
    std::vector<std::int16_t> samples;  // owned here; Mix_QuickLoad_RAW only points at them
    Mix_Chunk* chunk = nullptr;
};

struct LoadedClip {
    std::filesystem::path file;     // empty for a made clip
    std::string label;              // the file or the made clip's name, for warnings
    bool made = false;              // from CreateClip: never found by LoadClip's file lookup
    Mix_Chunk* original = nullptr;  // null while the device is closed
    std::map<long, PitchedCopy> pitched;  // key: pitch / kPitchStep, rounded
};

}  // namespace

// Shared by the audio object and all its sources. Clips are added and not removed while it lives,
// which is what keeps handed-out ids pointing at the same entry.
struct SdlMixerAudio::Device {
    bool open = false;
    int outputChannels = 0;  // samples per frame
    Uint16 format = 0;
    std::vector<LoadedClip> clips;          // clip id n is clips[n - 1]
    std::vector<std::uint64_t> channelOwner;  // per mixer channel: the source serial, 0 = free
    // Starts at 1 because 0 marks a free channel in channelOwner.
    std::uint64_t nextSerial = 1;
    int liveSources = 0;
    bool warnedFormat = false;

    Mix_Chunk* ChunkFor(ClipId id, float pitch);
    int FreeChannel();
};

// Finds the chunk to play for a clip at a pitch, making and caching a resampled copy the first
// time a pitch step is asked for. Returns null when nothing can play; when only the pitching fails
// it falls back to the unpitched original.
Mix_Chunk* SdlMixerAudio::Device::ChunkFor(ClipId id, float pitch) {
    if (!open || !id.IsValid() || id.value > clips.size()) {
        return nullptr;
    }
    LoadedClip& clip = clips[id.value - 1];
    // Pitch 1.5 gives key 1500, and 1.0004 gives 1000, the original. The clamp keeps keys within
    // 50 to 20000, so a pitch of 30 plays as 20.
    const long key = std::lround(std::clamp(static_cast<double>(pitch), kMinPitch, kMaxPitch) / kPitchStep);
    if (clip.original == nullptr || key == std::lround(1.0 / kPitchStep)) {
        return clip.original;
    }
    if (format != AUDIO_S16SYS) {
        // Mix_OpenAudio keeps the format we ask for, so this only happens if SDL changes that.
        if (!warnedFormat) {
            spdlog::warn("[audio] device format {:#x} is not 16-bit; pitch changes are ignored", format);
            warnedFormat = true;
        }
        return clip.original;
    }
    auto found = clip.pitched.find(key);
    if (found != clip.pitched.end()) {
        return found->second.chunk;
    }
    // Mix_LoadWAV already converted the clip to the device's format, so its bytes are frames of
    // outputChannels 16-bit samples; copied out because the buffer is bytes, not int16 objects.
    std::vector<std::int16_t> source(clip.original->alen / sizeof(std::int16_t));
    std::memcpy(source.data(), clip.original->abuf, source.size() * sizeof(std::int16_t));
    PitchedCopy copy;
    // Uses the pitch rebuilt from the key, not the caller's, so the cached copy does not depend on
    // which of several close pitches came first.
    copy.samples = ResampleInterleaved(source, outputChannels, static_cast<double>(key) * kPitchStep);
    if (copy.samples.empty()) {
        return clip.original;
    }
    copy.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                   static_cast<Uint32>(copy.samples.size() * sizeof(std::int16_t)));
    if (copy.chunk == nullptr) {
        spdlog::warn("[audio] cannot pitch {}: {}", clip.label, Mix_GetError());
        return clip.original;
    }
    // A quick-loaded chunk starts with its own default volume; taking over the original's keeps
    // both equally loud.
    copy.chunk->volume = clip.original->volume;
    // The move hands the sample buffer to the map entry without relocating it, so the chunk made
    // above stays valid.
    return clip.pitched.emplace(key, std::move(copy)).first->second.chunk;
}

// Returns a channel with nothing playing, adding channels when all are busy, or -1 when there is
// none to give. It does not claim the channel; the caller writes its serial into channelOwner.
int SdlMixerAudio::Device::FreeChannel() {
    const auto count = static_cast<int>(channelOwner.size());
    for (int channel = 0; channel < count; ++channel) {
        // Asks the mixer rather than channelOwner, since a source whose clip ran out leaves its
        // serial there. Such a channel is reused, and the old source notices through OwnsChannel.
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    if (count >= kMaxChannelCount) {
        spdlog::debug("[audio] all {} channels busy; a sound is dropped", count);
        return -1;
    }
    const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannelCount));
    channelOwner.resize(static_cast<std::size_t>(grown), 0);
    // The old count is the index of the first new channel: growing from 32 to 64 returns 32.
    return grown > count ? count : -1;
}

namespace {

// Borrows a mixer channel for each sound and proves its claim by serial number. Every action on
// channel_ goes through OwnsChannel first, because another source may have taken the channel over
// in the meantime.
class SdlMixerSource final : public AudioSource {
public:
    // Serials count up and are not reused, so a new source cannot be mistaken for a destroyed one
    // that still stands in channelOwner.
    explicit SdlMixerSource(SdlMixerAudio::Device& device) : device_(device), serial_(device.nextSerial++) {
        ++device_.liveSources;
    }
    ~SdlMixerSource() override {
        // Without this a looping sound would go on with no source left to stop it.
        Stop();
        --device_.liveSources;
    }
    SdlMixerSource(const SdlMixerSource&) = delete;
    SdlMixerSource& operator=(const SdlMixerSource&) = delete;

    void Play() override {
        // Looked up before anything is halted, so a Play that finds no chunk leaves a sound
        // already running on this source alone.
        Mix_Chunk* chunk = device_.ChunkFor(Clip(), Pitch());
        if (chunk == nullptr) {
            return;
        }
        // A restart reuses our channel so the old sound cannot linger beside the new one.
        int channel = OwnsChannel() ? channel_ : device_.FreeChannel();
        if (channel < 0) {
            return;
        }
        Mix_HaltChannel(channel);
        // Volume before start: the mixer thread may mix the first block before we return.
        Mix_Volume(channel, MixerVolume());
        if (Mix_PlayChannel(channel, chunk, Loop() ? -1 : 0) < 0) {
            spdlog::warn("[audio] cannot play clip {}: {}", Clip().value, Mix_GetError());
            // Makes the code below leave this source without a channel, so IsPlaying reports
            // false.
            channel = -1;
        }
        // Release first, then claim: ReleaseChannel clears the entry of the old channel_, and on a
        // restart that is the same entry. The other way round it would erase the new claim.
        ReleaseChannel();
        channel_ = channel;
        if (channel_ >= 0) {
            device_.channelOwner[static_cast<std::size_t>(channel_)] = serial_;
        }
    }

    void Stop() override {
        if (OwnsChannel()) {
            Mix_HaltChannel(channel_);
        }
        ReleaseChannel();
    }

    // Both tests are needed: the claim outlives a clip that ran out, and a busy channel may be
    // playing another source's sound.
    [[nodiscard]] bool IsPlaying() const override { return OwnsChannel() && Mix_Playing(channel_) != 0; }

protected:
    void OnVolumeChanged() override {
        if (OwnsChannel()) {
            Mix_Volume(channel_, MixerVolume());
        }
    }

private:
    // A channel whose sound ran out may have been handed to another source since.
    [[nodiscard]] bool OwnsChannel() const {
        return channel_ >= 0 && static_cast<std::size_t>(channel_) < device_.channelOwner.size() &&
               device_.channelOwner[static_cast<std::size_t>(channel_)] == serial_;
    }
    void ReleaseChannel() {
        // Clearing the entry without this test could wipe the claim of a source that has since
        // taken the channel.
        if (OwnsChannel()) {
            device_.channelOwner[static_cast<std::size_t>(channel_)] = 0;
        }
        channel_ = -1;
    }
    // Maps [0, 1] to SDL_mixer's 0 to 128, so 0.5 becomes 64.
    [[nodiscard]] int MixerVolume() const { return static_cast<int>(std::lround(Volume() * MIX_MAX_VOLUME)); }

    SdlMixerAudio::Device& device_;
    std::uint64_t serial_;
    int channel_ = -1;
};

}  // namespace

// On either failure it returns with `open` still false but with a Device in place, so clips and
// sources can be created and ChunkFor answers null to every Play.
SdlMixerAudio::SdlMixerAudio() : device_(std::make_unique<Device>()) {
    assert(!gMixerInstanceLive && "SdlMixerAudio: create one per process; SDL_mixer's channels are global");
    gMixerInstanceLive = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("[audio] no audio subsystem ({}); the game stays silent", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        spdlog::warn("[audio] cannot open the audio device ({}); the game stays silent", Mix_GetError());
        // Undone here because the destructor quits the subsystem only when the device opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = 0;
    // Reads back what the device really uses; ChunkFor needs the true format and channel count to
    // interpret the converted samples.
    Mix_QuerySpec(&frequency, &device_->format, &device_->outputChannels);
    const int channels = Mix_AllocateChannels(kFirstChannelCount);
    device_->channelOwner.assign(static_cast<std::size_t>(channels), 0);
    device_->open = true;
    spdlog::debug("[audio] device open: {} Hz, {} channels out, {} mixer channels", frequency,
                  device_->outputChannels, channels);
}

SdlMixerAudio::~SdlMixerAudio() {
    assert(device_->liveSources == 0 && "SdlMixerAudio destroyed before its sources; destroy every AudioSource first");
    if (device_->open) {
        // Playback has to end before the chunks are freed, as the mixer thread reads from them.
        Mix_HaltChannel(-1);
        for (LoadedClip& clip : device_->clips) {
            // The sample vectors behind these chunks are still alive here; they go with device_,
            // after this body has run.
            for (auto& [key, copy] : clip.pitched) {
                Mix_FreeChunk(copy.chunk);
            }
            if (clip.original != nullptr) {
                Mix_FreeChunk(clip.original);
            }
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    gMixerInstanceLive = false;
}

bool SdlMixerAudio::IsDeviceOpen() const {
    return device_->open;
}

ClipId SdlMixerAudio::LoadClip(const std::filesystem::path& file) {
    for (std::size_t i = 0; i < device_->clips.size(); ++i) {
        // Paths are compared as written, so "a.wav" and "./a.wav" become two clips. Made clips
        // have an empty path, and the flag keeps an empty `file` from matching them.
        if (!device_->clips[i].made && device_->clips[i].file == file) {
            return ClipId{static_cast<std::uint32_t>(i + 1)};
        }
    }
    LoadedClip clip;
    clip.file = file;
    clip.label = file.string();
    if (device_->open) {
        clip.original = Mix_LoadWAV(file.string().c_str());
        if (clip.original == nullptr) {
            spdlog::warn("[audio] cannot load sound {}: {}", file.string(), Mix_GetError());
            // A failed load is not stored, so a later call for the same file tries again.
            return {};
        }
    } else {
        // Nothing can be decoded without a device; a missing file is still worth reporting.
        std::error_code error;
        // The error_code overload reports a failing lookup as false instead of throwing.
        if (!std::filesystem::is_regular_file(file, error)) {
            spdlog::warn("[audio] no sound file {}", file.string());
            return {};
        }
    }
    device_->clips.push_back(std::move(clip));
    // The size after the push is the new index plus one, which matches clips[n - 1] for id n.
    return ClipId{static_cast<std::uint32_t>(device_->clips.size())};
}

namespace {

// `pcm` as the bytes of a WAV file, so SDL_mixer converts it to the device's format the way it
// converts a file.
std::vector<Uint8> WavBytes(const PcmClip& pcm) {
    const auto dataBytes = static_cast<Uint32>(pcm.samples.size() * sizeof(std::int16_t));
    const auto channels = static_cast<Uint16>(pcm.channels);
    const auto rate = static_cast<Uint32>(pcm.sampleRate);
    std::vector<Uint8> bytes;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's tag and size.
    bytes.reserve(44 + dataBytes);
    const auto text = [&](const char* four) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<Uint8>(four[i]));
    };
    const auto u32 = [&](Uint32 v) {
        // Writes the low byte first whatever the machine's own order: 44100 (0xAC44) becomes 44 AC
        // 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<Uint8>(v >> (8 * i)));
    };
    const auto u16 = [&](Uint16 v) {
        bytes.push_back(static_cast<Uint8>(v));
        bytes.push_back(static_cast<Uint8>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 36 and not 44.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    // Bytes per second: 44100 Hz stereo at 2 bytes a sample is 176400. The next field is the size
    // of one frame, 4 bytes in that case.
    u32(rate * channels * 2);
    u16(static_cast<Uint16>(channels * 2));
    u16(16);
    text("data");
    u32(dataBytes);
    for (const std::int16_t sample : pcm.samples) u16(static_cast<Uint16>(sample));  // WAV is little-endian
    return bytes;
}

}  // namespace

ClipId SdlMixerAudio::CreateClip(const PcmClip& pcm) {
    // Checked even without a device, so a bad clip is refused on every machine and WavBytes sees
    // only valid rates and channel counts.
    if (const auto problem = PcmProblem(pcm)) {
        spdlog::warn("[audio] cannot make clip '{}': {}", pcm.name, *problem);
        return {};
    }
    LoadedClip clip;
    clip.label = pcm.name;
    clip.made = true;
    if (device_->open) {
        std::vector<Uint8> wav = WavBytes(pcm);
        // `wav` has to live until this returns, as the stream reads straight from it. The chunk
        // gets its own converted samples, and the final 1 makes SDL_mixer close the stream.
        clip.original = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (clip.original == nullptr) {
            spdlog::warn("[audio] cannot make clip '{}': {}", pcm.name, Mix_GetError());
            return {};
        }
    }
    device_->clips.push_back(std::move(clip));
    return ClipId{static_cast<std::uint32_t>(device_->clips.size())};
}

std::unique_ptr<AudioSource> SdlMixerAudio::CreateSource() {
    return std::make_unique<SdlMixerSource>(*device_);
}

// ---------------------------------------------------------------------------------------------
// SilentAudio

class SilentSource final : public AudioSource {
public:
    explicit SilentSource(SilentAudio& audio) : audio_(audio) { ++audio_.liveSources_; }
    ~SilentSource() override { --audio_.liveSources_; }
    SilentSource(const SilentSource&) = delete;
    SilentSource& operator=(const SilentSource&) = delete;

    void Play() override {
        const SilentAudio::KnownClip* clip = audio_.Find(Clip());
        if (clip == nullptr) {
            playing_ = false;
            return;
        }
        // Drops the oldest half at once, so the shifting of records happens once in 5000 plays
        // instead of on every play past the limit.
        if (audio_.plays_.size() >= SilentAudio::kMaxRecords) {
            audio_.plays_.erase(audio_.plays_.begin(), audio_.plays_.begin() + SilentAudio::kMaxRecords / 2);
        }
        audio_.plays_.push_back({Clip(), clip->file, clip->name, Volume(), Pitch(), Loop()});
        // Numbered by playCount_ and not by the size of plays_, which shrinks on trimming. After
        // plays 0, 1 and 2 FinishPlaying sets finishedBefore_ to 3, which ends those three but not
        // the next one, number 3.
        playNumber_ = audio_.playCount_++;
        playing_ = true;
        looping_ = Loop();
        // A pitch above 1 plays the clip faster, so it also ends sooner (as SdlMixerAudio's copy does).
        endsAt_ = clip->seconds > 0.0 ? audio_.Now() + clip->seconds / Pitch() : std::numeric_limits<double>::infinity();
    }
    void Stop() override { playing_ = false; }
    // Worked out on demand, with no update step. Loops are answered before finishedBefore_ is
    // looked at, so FinishPlaying leaves them running. A made clip of 2 seconds started at pitch 2
    // reports true for 1 second; a file clip has an infinite end time.
    [[nodiscard]] bool IsPlaying() const override {
        if (!playing_) return false;
        if (looping_) return true;
        return playNumber_ >= audio_.finishedBefore_ && audio_.Now() < endsAt_;
    }

private:
    SilentAudio& audio_;
    std::size_t playNumber_ = 0;
    double endsAt_ = 0.0;
    bool playing_ = false;
    bool looping_ = false;  // as of the last Play; SetLoop applies from the next one
};

SilentAudio::SilentAudio(SecondsClock now) : now_(std::move(now)) {
    // Without a given clock, time counts in seconds from the construction of this object.
    if (!now_) {
        const auto start = std::chrono::steady_clock::now();
        now_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    }
}

SilentAudio::~SilentAudio() {
    assert(liveSources_ == 0 && "SilentAudio destroyed before its sources; destroy every AudioSource first");
}

ClipId SilentAudio::LoadClip(const std::filesystem::path& file) {
    // Made clips are stored with an empty file, so an empty path let through here could match one
    // of them in the search below.
    if (file.empty()) {
        spdlog::warn("[audio] no sound file given");
        return {};
    }
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].file == file) return ClipId{static_cast<std::uint32_t>(i + 1)};
    }
    clips_.push_back({file, file.string(), 0.0});
    return ClipId{static_cast<std::uint32_t>(clips_.size())};
}

ClipId SilentAudio::CreateClip(const PcmClip& pcm) {
    // The same test as in SdlMixerAudio, so a silent run refuses the same sample data.
    if (const auto problem = PcmProblem(pcm)) {
        spdlog::warn("[audio] cannot make clip '{}': {}", pcm.name, *problem);
        return {};
    }
    clips_.push_back({{}, pcm.name, pcm.Seconds()});
    return ClipId{static_cast<std::uint32_t>(clips_.size())};
}

std::unique_ptr<AudioSource> SilentAudio::CreateSource() {
    return std::make_unique<SilentSource>(*this);
}

// The pointer leads into clips_, so it holds only until the next LoadClip or CreateClip may
// reallocate the vector; use it at once and do not store it.
const SilentAudio::KnownClip* SilentAudio::Find(ClipId clip) const {
    if (!clip.IsValid() || clip.value > clips_.size()) return nullptr;
    return &clips_[clip.value - 1];
}

double SilentAudio::Now() const { return now_(); }

std::filesystem::path SilentAudio::ClipFile(ClipId clip) const {
    const KnownClip* known = Find(clip);
    return known != nullptr ? known->file : std::filesystem::path();
}

std::string SilentAudio::ClipName(ClipId clip) const {
    const KnownClip* known = Find(clip);
    return known != nullptr ? known->name : std::string();
}

double SilentAudio::ClipSeconds(ClipId clip) const {
    const KnownClip* known = Find(clip);
    return known != nullptr ? known->seconds : 0.0;
}

}  // namespace engine
