/*
 * Tests sound at three levels: the resampler's arithmetic, the SDL_mixer backend on SDL's dummy
 * driver, and the silent backend that records plays. Clips are tones made on the spot, as WAV
 * files or as PcmClip samples. A test gets a ClipId from LoadClip or CreateClip, sets it on a
 * source and plays it, then reads the mixer's channels or the play records. The mixer's state is
 * global, so tests that count channels or look at channel 0 need to be alone with one audio
 * object. Where time matters they use looping sources, a clock moved by hand or a bounded wait.
 */
#include "engine/services/audio.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/services/audio_resample.h"
#include "support/scoped_env.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnv;
using test_support::ScopedLogCapture;

TEST(ResampleTest, ReadsTheInputAtPitchTimesTheRate) {
    struct Case {
        const char* what;
        std::vector<std::int16_t> in;
        int channels;
        double pitch;
        std::vector<std::int16_t> out;
    };
    // The full scale case steps from 32767 to -32767, a difference of 65534 that does not fit in
    // 16 bits, so the interpolation has to compute in a wider type.
    const Case cases[] = {
        {"unchanged", {0, 10, 20, 30}, 1, 1.0, {0, 10, 20, 30}},
        {"twice as fast", {0, 10, 20, 30, 40}, 1, 2.0, {0, 20, 40}},
        {"half as fast, interpolated", {0, 10, 20}, 1, 0.5, {0, 5, 10, 15, 20}},
        {"between frames", {0, 10, 20, 30}, 1, 1.5, {0, 15, 30}},
        {"stereo keeps its channels apart", {0, 100, 10, 200, 20, 300}, 2, 2.0, {0, 100, 20, 300}},
        {"stereo interpolated", {0, -100, 10, -200}, 2, 0.5, {0, -100, 5, -150, 10, -200}},
        {"full scale", {32767, -32767}, 1, 0.5, {32767, 0, -32767}},
        {"one frame", {7, 8}, 2, 3.0, {7, 8}},
        {"empty", {}, 1, 2.0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResampleInterleaved(c.in, c.channels, c.pitch), c.out) << c.what;
    }
}

// A mono 16-bit WAV of a quiet tone, written by hand so the test needs no asset.
void WriteWav(const fs::path& file, int sampleRate, int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The amplitude of 3000 stays far inside the 16-bit range, so the cast cannot overflow.
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(3000.0 * std::sin(i * 0.05));
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(file, std::ios::binary);
    // The helpers write a number's bytes as they lie in memory, which is the order WAV wants on a
    // little-endian machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36, plus the samples. For 11025 frames that is 36 +
    // 22050 = 22086.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format chunk's body, the six fields that follow.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: one mono frame of 16 bits is 2 bytes, so 22050 Hz gives 44100.
    u32(static_cast<std::uint32_t>(sampleRate * 2));
    // Bytes per frame, then bits per sample; both must agree with the byte rate above.
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class AudioFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(::testing::TempDir()) / ("beamfall_audio_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        tone_ = folder_ / "tone.wav";
        // Half a second of sound. The other file lasts a tenth of a second and has another sample
        // rate, so the two clips differ in both.
        WriteWav(tone_, 22050, 11025);
        other_ = folder_ / "other.wav";
        WriteWav(other_, 44100, 4410);
        garbage_ = folder_ / "garbage.wav";
        // It carries a sound's extension but no WAV header, so only reading the content can reveal
        // it.
        std::ofstream(garbage_) << "this is not a sound";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path tone_;
    fs::path other_;
    fs::path garbage_;
};

// The dummy driver mixes in real time without any sound hardware.
class SdlMixerAudioTest : public AudioFilesTest {
protected:
    // Set while the fixture is built, before a test body creates its SdlMixerAudio, because SDL
    // reads the variable when audio starts. It is also destroyed after the body's locals.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SdlMixerAudioTest, LoadsClipsOnceAndRejectsBadFilesWithAWarning) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    const ClipId tone = audio.LoadClip(tone_);
    const ClipId other = audio.LoadClip(other_);
    EXPECT_TRUE(tone.IsValid());
    EXPECT_TRUE(other.IsValid());
    EXPECT_NE(tone, other);
    // The same path gives the same id, so callers may load a clip wherever they need it.
    EXPECT_EQ(audio.LoadClip(tone_), tone);

    // One file exists but cannot be decoded and the other does not exist. Both must give an
    // invalid id and a warning with the path.
    for (const fs::path& bad : {garbage_, folder_ / "missing.wav"}) {
        ScopedLogCapture logs;
        EXPECT_FALSE(audio.LoadClip(bad).IsValid()) << bad;
        EXPECT_TRUE(logs.HasWarningWith(bad.string())) << bad;
    }
}

TEST_F(SdlMixerAudioTest, PlaysUntilStoppedAndSourcesPlayTogether) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    const ClipId tone = audio.LoadClip(tone_);
    auto first = audio.CreateSource();
    auto second = audio.CreateSource();
    // Raw pointers, because an initializer list copies its elements and a unique_ptr cannot be
    // copied.
    for (auto* source : {first.get(), second.get()}) {
        source->SetClip(tone);
        source->SetLoop(true);  // so "still playing" does not depend on how fast the test runs
    }

    EXPECT_FALSE(first->IsPlaying());
    first->Play();
    second->Play();
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // With -1 SDL_mixer counts the playing channels, which proves that both sources really sound
    // and do not merely say so.
    EXPECT_EQ(Mix_Playing(-1), 2);

    first->Play();  // a restart replaces the sound instead of adding one
    EXPECT_EQ(Mix_Playing(-1), 2);

    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    second.reset();  // a destroyed source falls silent
    // Zero also confirms the earlier Stop: neither the stopped source nor the destroyed one left a
    // channel running.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioTest, ASourceWhoseSoundEndedDoesNotClaimItsChannelsNextSound) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    auto first = audio.CreateSource();
    auto second = audio.CreateSource();
    first->SetClip(audio.LoadClip(tone_));
    first->SetLoop(true);
    second->SetClip(audio.LoadClip(other_));
    second->SetLoop(true);

    first->Play();
    // Halts the channels behind the sources' backs, so the first source still remembers a channel
    // that is no longer its own.
    Mix_HaltChannel(-1);  // as if the first sound had run out
    EXPECT_FALSE(first->IsPlaying());
    second->Play();  // takes the channel the first one used
    EXPECT_TRUE(second->IsPlaying());
    // Asking whether its old channel is busy would now give the wrong answer, since the second
    // sound plays there. A source has to know whether the sound on the channel is the one it
    // started.
    EXPECT_FALSE(first->IsPlaying());
    first->Stop();
    EXPECT_TRUE(second->IsPlaying()) << "stopping a finished source must not silence another";
}

TEST_F(SdlMixerAudioTest, VolumeGoesToTheChannelAlsoWhilePlaying) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    auto source = audio.CreateSource();
    source->SetClip(audio.LoadClip(tone_));
    source->SetLoop(true);
    source->SetVolume(0.25f);
    source->Play();
    // The only playing source sits on channel 0, and a volume of -1 asks without changing
    // anything. A quarter of SDL_mixer's maximum of 128 is 32.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
    source->SetVolume(0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    source->SetVolume(7.0f);
    // Values above 1 are clamped, and the getter returns the clamped value rather than the 7 that
    // was asked for.
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

TEST_F(SdlMixerAudioTest, PitchPlaysAResampledCopyMadeOncePerPitch) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    const ClipId tone = audio.LoadClip(tone_);
    auto source = audio.CreateSource();
    source->SetClip(tone);
    source->SetLoop(true);

    // Plays the source at a pitch and returns the chunk the mixer holds on channel 0. Comparing
    // these pointers shows whether a copy was made or reused.
    const auto playingChunk = [&](float pitch) {
        source->SetPitch(pitch);
        source->Play();
        return Mix_GetChunk(0);
    };
    Mix_Chunk* normal = playingChunk(1.0f);
    Mix_Chunk* faster = playingChunk(2.0f);
    Mix_Chunk* slower = playingChunk(0.5f);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(faster, nullptr);
    ASSERT_NE(slower, nullptr);
    EXPECT_NE(faster, normal);
    // alen is a length in bytes. Twice the pitch needs half the samples and half the pitch needs
    // double; the 8 bytes of slack allow for rounding at the end of the clip.
    EXPECT_NEAR(static_cast<double>(faster->alen), normal->alen / 2.0, 8.0);
    EXPECT_NEAR(static_cast<double>(slower->alen), normal->alen * 2.0, 8.0);
    EXPECT_EQ(playingChunk(2.0f), faster) << "the copy for a pitch is cached";
    EXPECT_EQ(playingChunk(2.0001f), faster) << "pitches a hair apart share a copy";
    // At pitch 1 the clip's original chunk is played again, not a resampled copy of it.
    EXPECT_EQ(playingChunk(1.0f), normal);
}

TEST_F(SdlMixerAudioTest, ManySourcesAtOnceGetMoreChannels) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    const ClipId tone = audio.LoadClip(tone_);
    std::vector<std::unique_ptr<AudioSource>> sources;
    // SDL_mixer starts with 8 channels, so 40 looping sources can sound together only if more are
    // allocated on the way. Looping keeps the early ones alive until the count.
    for (int i = 0; i < 40; ++i) {
        sources.push_back(audio.CreateSource());
        sources.back()->SetClip(tone);
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    for (const auto& source : sources) {
        EXPECT_TRUE(source->IsPlaying());
    }
    EXPECT_EQ(Mix_Playing(-1), 40);
}

// A made clip of `frames` frames of a quiet tone.
PcmClip Tone(std::string name, int sampleRate, int channels, int frames) {
    PcmClip pcm;
    pcm.name = std::move(name);
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    // The samples are interleaved and the sine runs over the sample index, so in stereo the right
    // channel is one step ahead of the left.
    for (int i = 0; i < frames * channels; ++i) pcm.samples.push_back(static_cast<std::int16_t>(3000.0 * std::sin(i * 0.05)));
    return pcm;
}

TEST(PcmClipTest, BadSamplesGiveNoClipAndAWarningNamingIt) {
    struct Case {
        const char* what;
        PcmClip pcm;
        const char* reason;
    };
    PcmClip oddStereo = Tone("odd", 22050, 2, 10);
    // Ten stereo frames are 20 samples. Taking one away leaves 19, and the last frame has no right
    // half.
    oddStereo.samples.pop_back();
    const Case cases[] = {
        {"no samples", Tone("empty", 22050, 1, 0), "no samples"},
        {"rate too low", Tone("slow", 100, 1, 10), "sample rate 100"},
        {"rate too high", Tone("fast", 400000, 1, 10), "sample rate 400000"},
        {"three channels", Tone("wide", 22050, 3, 10), "3 channels"},
        {"half a stereo frame", oddStereo, "19 samples do not make whole stereo frames"},
    };
    // The silent backend is enough here, as it refuses bad samples too and needs no device.
    SilentAudio silent;
    for (const Case& c : cases) {
        ScopedLogCapture logs;
        EXPECT_FALSE(silent.CreateClip(c.pcm).IsValid()) << c.what;
        // The warning must give both the clip's name and the reason with its number, so that a bad
        // clip can be found from the log alone.
        EXPECT_TRUE(logs.HasWarningWith("'" + c.pcm.name + "': " + c.reason)) << c.what;
    }
    // The length counts frames and not samples: 22050 stereo samples are 11025 frames, and at
    // 22050 Hz those last 0.5 seconds.
    EXPECT_DOUBLE_EQ(Tone("a", 22050, 2, 11025).Seconds(), 0.5);
    // Ten frames at 100 Hz would come to 0.1 seconds, but that rate is refused for a clip, so the
    // length is 0.
    EXPECT_EQ(Tone("a", 100, 1, 10).Seconds(), 0.0);
}

TEST_F(SdlMixerAudioTest, AMadeClipIsConvertedToTheDeviceAndPlaysLikeALoadedOne) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.IsDeviceOpen());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The result is the number of times the device has been opened. One means that this object
    // alone holds it and that the values describe its device.
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);

    const ClipId made = audio.CreateClip(Tone("hum", 22050, 1, 11025));  // half a second
    ASSERT_TRUE(made.IsValid());
    EXPECT_NE(audio.CreateClip(Tone("hum", 22050, 1, 11025)), made) << "every call makes its own clip";
    // Clips made from samples must not be stored under an empty path, or this lookup would return
    // one of them.
    EXPECT_FALSE(audio.LoadClip("").IsValid()) << "a made clip has no file a lookup could find";
    {
        ScopedLogCapture logs;
        EXPECT_FALSE(audio.CreateClip(Tone("nothing", 22050, 1, 0)).IsValid());
        EXPECT_TRUE(logs.HasWarningWith("'nothing'"));
    }

    auto source = audio.CreateSource();
    source->SetClip(made);
    // Looping keeps the chunk on channel 0 while it is measured below.
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    const Mix_Chunk* chunk = Mix_GetChunk(0);
    ASSERT_NE(chunk, nullptr);
    // Two bytes for each channel's 16-bit sample, so dividing alen by this gives frames.
    const double frameBytes = channels * 2.0;
    // The clip came in as mono at 22050 Hz. On a device running at 44100 Hz the same half second
    // is 22050 frames, with a few frames of slack for the converter.
    EXPECT_NEAR(chunk->alen / frameBytes, 0.5 * frequency, 4.0) << "half a second at the device's rate";
    source->Stop();

    // A one-shot ends by itself once the device has played it (the dummy driver mixes in real time).
    auto shot = audio.CreateSource();
    shot->SetClip(audio.CreateClip(Tone("tick", 44100, 2, 441)));
    shot->Play();
    EXPECT_TRUE(shot->IsPlaying());
    // Waits in steps of 10 ms and leaves as soon as the sound ends, so a slow machine gets its two
    // seconds without a fast one paying for them.
    for (int i = 0; i < 200 && shot->IsPlaying(); ++i) SDL_Delay(10);
    EXPECT_FALSE(shot->IsPlaying()) << "a 10 ms clip is over within two seconds";
}

// Uses the plain file fixture, since the dummy driver of the derived one would open a device. The
// game should be able to call everything as usual and just hear nothing.
TEST_F(AudioFilesTest, WithoutADeviceSdlMixerAudioStaysSilentButKeepsWorking) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    // Capturing starts before the audio object exists, because the warning comes from its
    // constructor.
    ScopedLogCapture logs;
    SdlMixerAudio audio;
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_TRUE(logs.HasWarningWith("silent"));

    const ClipId tone = audio.LoadClip(tone_);
    EXPECT_TRUE(tone.IsValid()) << "an existing file keeps its id, so the game needs no silent branch";
    // Even without a device a missing file is refused, so a wrong path is noticed on a silent
    // machine too.
    EXPECT_FALSE(audio.LoadClip(folder_ / "missing.wav").IsValid());
    EXPECT_TRUE(audio.CreateClip(Tone("hum", 22050, 1, 100)).IsValid()) << "a made clip too";
    auto source = audio.CreateSource();
    source->SetClip(tone);
    source->SetPitch(1.5f);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Settings are remembered although nothing can play, so reading them back works as with a
    // device.
    EXPECT_EQ(source->Pitch(), 1.5f);
}

TEST(SilentAudioTest, RecordsEveryPlayWithTheSourcesSettings) {
    SilentAudio audio;
    const ClipId laser = audio.LoadClip("sounds/laser.wav");
    const ClipId music = audio.LoadClip("sounds/music.ogg");
    EXPECT_EQ(audio.LoadClip("sounds/laser.wav"), laser);
    // An empty path is refused here as well, so an invalid id means the same in both backends.
    EXPECT_FALSE(audio.LoadClip("").IsValid());
    EXPECT_EQ(audio.ClipFile(music), fs::path("sounds/music.ogg"));
    // An id that names no clip gives an empty path.
    EXPECT_EQ(audio.ClipFile(ClipId{}), fs::path());

    auto source = audio.CreateSource();
    source->Play();  // no clip yet: nothing to record
    source->SetClip(laser);
    source->SetVolume(0.3f);
    source->SetPitch(1.25f);
    source->Play();
    source->SetClip(music);
    source->SetLoop(true);
    // Below the range on purpose; the second record must show it as 0.
    source->SetVolume(-1.0f);
    source->Play();

    ASSERT_EQ(audio.Plays().size(), 2u);
    // A record holds the settings from the moment of Play. The source was changed afterwards, yet
    // this one must still show the laser at 0.3 without a loop.
    const SilentAudio::PlayRecord& shot = audio.Plays()[0];
    EXPECT_EQ(shot.clip, laser);
    EXPECT_EQ(shot.file, fs::path("sounds/laser.wav"));
    EXPECT_EQ(shot.volume, 0.3f);
    EXPECT_EQ(shot.pitch, 1.25f);
    EXPECT_FALSE(shot.loop);
    const SilentAudio::PlayRecord& song = audio.Plays()[1];
    EXPECT_EQ(song.clip, music);
    EXPECT_EQ(song.volume, 0.0f) << "volumes are clamped to [0, 1]";
    EXPECT_TRUE(song.loop);
}

TEST(SilentAudioTest, SoundsPlayUntilStoppedOrFinishedByTheTest) {
    SilentAudio audio;
    const ClipId clip = audio.LoadClip("hit.wav");
    auto shot = audio.CreateSource();
    auto loop = audio.CreateSource();
    shot->SetClip(clip);
    loop->SetClip(clip);
    loop->SetLoop(true);

    shot->Play();
    loop->Play();
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());

    // Stands in for time passing: one-shots that are playing end now, while loops go on.
    audio.FinishPlaying();
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying()) << "a looping sound never runs out";

    shot->Play();
    EXPECT_TRUE(shot->IsPlaying()) << "a sound started after FinishPlaying is not finished by it";
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
}

// A clock the test moves by hand.
struct ManualSeconds {
    double now = 0.0;
    SilentAudio::SecondsClock Clock() {
        // The function refers to this struct and does not copy the time, so changes to now are
        // seen at once. The struct must therefore outlive the audio object that holds the
        // function.
        return [this] { return now; };
    }
};

// A clip's 0.5 seconds are divided by the pitch: 0.25 at pitch 2 and 1.0 at pitch 0.5. Playing is
// checked just before that moment and again exactly on it.
TEST(SilentAudioTest, AOneShotOfAMadeClipEndsAfterItsLengthOverItsPitch) {
    struct Case {
        float pitch;
        double endsAfter;
    };
    for (const Case c : {Case{1.0f, 0.5}, Case{2.0f, 0.25}, Case{0.5f, 1.0}}) {
        // Declared before the audio object, so it is destroyed after it and the clock function
        // stays valid.
        ManualSeconds time;
        SilentAudio audio(time.Clock());
        const ClipId clip = audio.CreateClip(Tone("hum", 22050, 1, 11025));
        EXPECT_DOUBLE_EQ(audio.ClipSeconds(clip), 0.5);
        EXPECT_EQ(audio.ClipName(clip), "hum");
        auto shot = audio.CreateSource();
        auto loop = audio.CreateSource();
        for (auto* source : {shot.get(), loop.get()}) {
            source->SetClip(clip);
            source->SetPitch(c.pitch);
        }
        loop->SetLoop(true);
        // Starting at 10 rather than 0 shows that the length is counted from the call to Play and
        // not from the clock's zero.
        time.now = 10.0;
        shot->Play();
        loop->Play();
        time.now = 10.0 + c.endsAfter * 0.99;
        EXPECT_TRUE(shot->IsPlaying()) << "pitch " << c.pitch;
        // At the very end the sound already counts as over. The lengths 0.5, 0.25 and 1.0 are
        // exact in binary, so no rounding can blur this comparison.
        time.now = 10.0 + c.endsAfter;
        EXPECT_FALSE(shot->IsPlaying()) << "pitch " << c.pitch;
        EXPECT_TRUE(loop->IsPlaying()) << "a looping sound never runs out";

        shot->Play();  // a restart runs the whole length again
        // For pitch 2 this is 10.25 + 0.2475, long past the first ending at 10.25. The shot can be
        // playing only if the restart set a new start time.
        time.now += c.endsAfter * 0.99;
        EXPECT_TRUE(shot->IsPlaying()) << "pitch " << c.pitch;
        audio.FinishPlaying();
        EXPECT_FALSE(shot->IsPlaying()) << "FinishPlaying ends a made clip's one-shot too";
        // The shot, the loop and the restarted shot: a restart is a play of its own in the
        // records.
        ASSERT_EQ(audio.Plays().size(), 3u);
        EXPECT_EQ(audio.Plays()[0].name, "hum");
        EXPECT_TRUE(audio.Plays()[0].file.empty());
    }
}

TEST(SilentAudioTest, WithoutAClockOneShotsEndInRealTime) {
    SilentAudio audio;
    auto shot = audio.CreateSource();
    shot->SetClip(audio.CreateClip(Tone("tick", 44100, 1, 44)));  // a millisecond
    shot->Play();
    // The real clock cannot be moved, so the test polls for up to two seconds, although the clip
    // is over after about one millisecond.
    for (int i = 0; i < 200 && shot->IsPlaying(); ++i) SDL_Delay(10);
    EXPECT_FALSE(shot->IsPlaying());
}

TEST(SilentAudioTest, KeepsTheNewestRecordsAndCountsThemAll) {
    // The clock stands still, so filling the records does not depend on how fast the machine is.
    ManualSeconds time;
    SilentAudio audio(time.Clock());
    const ClipId first = audio.CreateClip(Tone("first", 22050, 1, 10));
    const ClipId last = audio.CreateClip(Tone("last", 22050, 1, 10));
    auto source = audio.CreateSource();
    source->SetClip(first);
    // Fills the records to the limit with the first clip. The one play of the last clip that
    // follows goes over it and forces old records out.
    for (std::size_t i = 0; i < SilentAudio::kMaxRecords; ++i) source->Play();
    source->SetClip(last);
    source->Play();
    // The counter goes on beyond the limit, so it can be trusted for totals where the size of the
    // list cannot.
    EXPECT_EQ(audio.PlayCount(), SilentAudio::kMaxRecords + 1);
    EXPECT_LE(audio.Plays().size(), SilentAudio::kMaxRecords);
    // The bounds leave room for dropping old records in batches instead of one by one, but not for
    // clearing the whole list.
    EXPECT_GT(audio.Plays().size(), SilentAudio::kMaxRecords / 4) << "only the oldest go";
    EXPECT_EQ(audio.Plays().back().clip, last);
}

TEST(AudioCueTest, CuesGoToTheRegisteredPlayerOnly) {
    struct Recorder : CuePlayer {
        std::vector<std::string> cues;
        // The cue arrives as a view of someone else's text, so the recorder makes its own copy to
        // compare later.
        void PlayCue(std::string_view cue) override { cues.emplace_back(cue); }
    };
    SilentAudio audio;
    Recorder recorder;
    audio.PlayCue("coin");  // no player: nothing, and no crash
    audio.SetCuePlayer(&recorder);
    EXPECT_EQ(audio.GetCuePlayer(), &recorder);
    audio.PlayCue("coin");
    audio.PlayCue("boom");
    // Unregistering takes effect at once, so "ball" is missing from the list. It also leaves the
    // audio object without a pointer to the recorder, which is destroyed first.
    audio.SetCuePlayer(nullptr);
    audio.PlayCue("ball");
    EXPECT_EQ(recorder.cues, (std::vector<std::string>{"coin", "boom"}));
}

}  // namespace
}  // namespace engine
