// The game's sounds: the authored list loads whole and its mix never clips; bad records are
// skipped with a warning naming the field; clips are made at the pitch and length asked for, at a
// sound's first start and never for a sound that is not played; a sound never plays on more
// voices than its group has (a new start takes the oldest), a group is not started twice within a
// frame and a sound not sooner than its interval; and the things a player notices each play their
// sound in the real game.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/services/random.h"
#include "field/gold_collector.h"
#include "field/rock.h"
#include "scenes/templates.h"
#include "sound/audible_game.h"
#include "sound/audio_manager.h"
#include "sound/sound.h"
#include "sound/sound_synth.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"

namespace {

using sound_test::AudibleGame;
using sound_test::NamesSince;

// Built from a source directory the build must define, so the tests read the authored list in the
// source tree whatever directory they are run from.
const std::filesystem::path kSoundsFile = std::filesystem::path(BEAMFALL_SOURCE_DIR) / "data" / "sounds.json";

// ---- the authored list ----

TEST(SoundList, HasASoundForEverythingThePlayerNoticesAndTheLoudestMomentDoesNotClip) {
    test_support::LogCapture logs;
    const std::vector<Sound> sounds = LoadSounds(kSoundsFile);
    EXPECT_EQ(logs.Count("warning"), 0) << "every authored record loads";
    for (const char* name : {"coin", "diamond", "ball", "boom", "stage", "button", "reward", "boss_hit", "boss_death",
                             "victory", "defeat", "hero_hit"}) {
        // The names are repeated here as literals, so renaming a record in the list means changing
        // it here too. The failure prints the name that is missing.
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; })) << name;
    }
    // Every voice of every group at the loudest sample of its loudest sound, at once: the mixer
    // adds them, so the sum must stay within 16 bits or the crowded field crackles.
    double loudest = 0.0;
    for (const VoiceGroup& group : GroupVoices(sounds)) {
        double groupPeak = 0.0;
        for (const std::size_t index : group.sounds) {
            const Sound& sound = sounds[index];
            const engine::PcmClip pcm = Render(sound.clip, sound.name);
            int peak = 0;
            // Widened to int before the absolute value is taken: the lowest sample, -32768, has no
            // positive counterpart in 16 bits.
            for (const std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
            EXPECT_GT(peak, 0) << sound.name << " is not silent";
            EXPECT_LE(pcm.Seconds(), 1.0) << sound.name << " is a short sound";
            groupPeak = std::max(groupPeak, static_cast<double>(peak) * sound.volume);
        }
        // A shared voice plays one sound at a time, so a group adds its loudest sound once per
        // voice, not the sum of its sounds. A peak of 10000 at volume 0.5 in a group of two voices
        // adds 10000. Raising a volume or a voice count in the list therefore uses up the same
        // headroom.
        loudest += groupPeak * group.voices;
    }
    EXPECT_LE(loudest, 32767.0);
}

// Puts one unfit record at a time in front of a good one, then checks the list as a whole:
// repeated names, text that is no array, a file that cannot be read, and the values a record gets
// for the fields it leaves out.
TEST(SoundList, ARecordThatDoesNotFitIsSkippedWithAWarningNamingItsField) {
    const std::string good = R"({"name": "ok", "volume": 0.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})";
    struct Case {
        const char* record;
        const char* warning;  // a part of the warning
    };
    // Apart from the last, each record is a fitting one with a single thing wrong, so the expected
    // warning has one possible cause. Some faults lie between fields: an attack of 0.2 s in a tone
    // of 0.1 s, or a tone starting at 1 s and lasting 1.5 s, which ends at 2.5 s and so past the 2
    // s limit. Records and tones are numbered from 1 in the warnings.
    const Case cases[] = {
        {R"({"volume": 0.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "record 1: \"name\""},
        {R"({"name": "", "volume": 0.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"name\""},
        {R"({"name": "x", "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"volume\""},
        {R"({"name": "x", "volume": 1.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"volume\""},
        {R"({"name": "x", "volume": "loud", "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"volume\""},
        {R"({"name": "x", "volume": 0.5, "pitch": 0, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"pitch\""},
        {R"({"name": "x", "volume": 0.5, "voices": 0, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"voices\""},
        {R"({"name": "x", "volume": 0.5, "voices": 1.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"voices\""},
        {R"({"name": "x", "volume": 0.5, "voices": 99, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"voices\""},
        {R"({"name": "x", "volume": 0.5, "group": "", "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"group\""},
        {R"({"name": "x", "volume": 0.5, "group": 2, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"group\""},
        {R"({"name": "x", "volume": 0.5, "interval": -0.1, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"interval\""},
        {R"({"name": "x", "volume": 0.5, "interval": 5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1}]})", "\"interval\""},
        {R"({"name": "x", "volume": 0.5})", "\"clip\""},
        {R"({"name": "x", "volume": 0.5, "clip": []})", "\"clip\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "saw", "from": 440, "seconds": 0.1}]})", "tone 1: \"wave\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "seconds": 0.1}]})", "\"from\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "from": 5, "seconds": 0.1}]})", "\"from\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "from": 440, "to": 99999, "seconds": 0.1}]})", "\"to\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "from": 440}]})", "\"seconds\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0}]})", "\"seconds\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1, "attack": 0.2}]})", "\"attack\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "from": 440, "seconds": 0.1, "gain": -1}]})", "\"gain\""},
        {R"({"name": "x", "volume": 0.5, "clip": [{"wave": "sine", "from": 440, "seconds": 1.5, "start": 1}]})", "within 2 s"},
        {R"("coin")", "not an object"},
    };
    for (const Case& c : cases) {
        // A new capture for every case, so a count of one means this record's warning and not one
        // left from an earlier case.
        test_support::LogCapture logs;
        const std::vector<Sound> sounds = ParseSounds(std::string("[") + c.record + ", " + good + "]", "sounds.json");
        ASSERT_EQ(sounds.size(), 1u) << c.record;
        EXPECT_EQ(sounds[0].name, "ok") << "the records after a bad one still load";
        EXPECT_EQ(logs.Count("warning", {"sounds.json", c.warning}), 1) << c.record;
    }

    test_support::LogCapture logs;
    EXPECT_EQ(ParseSounds("[" + good + ", " + good + "]", "sounds.json").size(), 1u);
    EXPECT_EQ(logs.Count("warning", {"record 2", "taken"}), 1) << "a second record of a name could never play";
    EXPECT_TRUE(ParseSounds("{\"name\": \"x\"}", "sounds.json").empty());
    EXPECT_TRUE(ParseSounds("[{", "sounds.json").empty());
    // Two because both texts above end in the same warning: valid JSON whose top level is an
    // object, and text that breaks off before it is complete.
    EXPECT_EQ(logs.Count("warning", {"sounds.json", "not a JSON array"}), 2);
    EXPECT_TRUE(LoadSounds("/no/such/sounds.json").empty());
    EXPECT_EQ(logs.Count("warning", {"cannot read /no/such/sounds.json"}), 1);

    // Only the name, the volume and the clip are given here, so whatever else is read back is a
    // default that records in the list may rely on when they leave a field out.
    const std::vector<Sound> defaults = ParseSounds("[" + good + "]", "sounds.json");
    EXPECT_EQ(defaults[0].pitch, 1.0f);
    EXPECT_EQ(defaults[0].voices, 1);
    EXPECT_EQ(defaults[0].group, "") << "a sound of its own voices";
    EXPECT_EQ(defaults[0].interval, 0.0f);
    EXPECT_EQ(defaults[0].clip.tones[0].toHz, 440.0f) << "a tone without \"to\" holds its pitch";
}

// ---- the clips ----

// Times the samples in [begin, end) cross zero going up: a steady tone's cycles.
int RisingCrossings(const std::vector<std::int16_t>& samples, std::size_t begin, std::size_t end) {
    int count = 0;
    // A crossing needs a sample below zero followed by one at or above it, so -3, 0, 5 counts
    // once, at the 0. Silence running into a tone does not count, because the sample before is 0
    // and not negative. The loop starts one past begin so that the sample before stays inside the
    // range, and end must not exceed the number of samples.
    for (std::size_t i = begin + 1; i < end; ++i) count += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    return count;
}

TEST(SoundClips, ToneSoundsAtItsPitchFromItsStartAndTheClipPeaksAtTheSameLevel) {
    struct Case {
        Wave wave;
        float hz;
    };
    for (const Case c : {Case{Wave::Sine, 440.0f}, Case{Wave::Triangle, 1000.0f}, Case{Wave::Square, 250.0f}}) {
        SynthClip clip;
        // The clip is as long as its tone's start plus its length: 0.1 s and 0.4 s make 0.5 s,
        // which at 44100 samples a second is the 22050 samples expected below, the first 4410 of
        // them silent.
        clip.tones.push_back(Tone{.wave = c.wave, .start = 0.1f, .seconds = 0.4f, .fromHz = c.hz, .toHz = c.hz});
        const engine::PcmClip pcm = Render(clip, "tone", 44100);
        ASSERT_EQ(pcm.samples.size(), 22050u) << "0.1 s of silence, then 0.4 s of tone";
        EXPECT_EQ(pcm.sampleRate, 44100);
        EXPECT_EQ(pcm.channels, 1);
        // An ASSERT, so that a tone starting early stops the test at its first wrong sample rather
        // than reporting thousands of them.
        for (std::size_t i = 0; i < 4410; ++i) ASSERT_EQ(pcm.samples[i], 0) << "nothing before the tone starts";
        // The tone lasts 0.4 s, so 440 Hz should give 176 cycles, 1000 Hz 400 and 250 Hz 100. The
        // tolerance of two allows for the first and last cycle, whose crossing may fall on the
        // edge of the range.
        EXPECT_NEAR(RisingCrossings(pcm.samples, 4410, 22050), c.hz * 0.4f, 2.0) << "wave " << static_cast<int>(c.wave);
        int peak = 0;
        for (const std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // All three waves must reach the same peak, a fixed share of the 16-bit range, so a
        // sound's volume in the list means the same whatever wave it is made of.
        EXPECT_EQ(peak, static_cast<int>(std::lround(kSynthPeak * 32767.0)));
    }

    SynthClip glide;
    glide.tones.push_back(Tone{.seconds = 1.0f, .fromHz = 200.0f, .toHz = 800.0f});
    const engine::PcmClip rising = Render(glide, "glide", 44100);
    // A window of 4410 samples is a tenth of a second, so 30 crossings stand for 300 Hz and the 70
    // below for 700 Hz. The bounds leave room for the glide to move on from 200 Hz, or still be
    // short of 800 Hz, within its window.
    EXPECT_LT(RisingCrossings(rising.samples, 0, 4410), 30) << "starts low";
    EXPECT_GT(RisingCrossings(rising.samples, 39690, 44100), 70) << "ends high";
    // The same clip under another name must give identical samples: the name has no part in the
    // sound.
    EXPECT_EQ(Render(glide, "again", 44100).samples, rising.samples);

    SynthClip noise;
    noise.tones.push_back(Tone{.wave = Wave::Noise, .seconds = 0.2f, .fromHz = 2000.0f});
    EXPECT_EQ(Render(noise, "a").samples, Render(noise, "b").samples) << "noise does not draw on the game's random numbers";
}

// ---- voices ----

// A sound of one 0.51 s tone: 0.51 s is no whole number of frames, so no voice ends exactly on a frame.
Sound Sound051(const char* name, float volume, int voices, const char* group = "", float interval = 0.0f) {
    Sound sound;
    sound.name = name;
    sound.volume = volume;
    sound.voices = voices;
    sound.group = group;
    sound.interval = interval;
    // At 60 frames a second this is 30.6 frames, so a voice started on frame 1 still sounds on
    // frame 31 and is silent on frame 32. The frame numbers in the tests below rest on this
    // length.
    sound.clip.tones.push_back(Tone{.seconds = 0.51f});
    return sound;
}

// An engine with one AudioManager of four sounds: "hit" on two voices of its own; "thud" (asking
// for one voice) and "clang" (two) sharing the voices of "blows"; "tick", started once every
// 0.1 s at most.
class Voices : public ::testing::Test {
protected:
    // The audio service is set before the manager exists, and the sounds are added in the batch
    // that creates it, so everything is in place when the first frame runs. That frame is frame 1
    // in the counts below.
    void SetUp() override {
        engine.GetServices().audio = &audio;
        engine.Batch([&] {
            manager = &engine.CreateObject("AudioManager").AddComponent<AudioManager>();
            manager->sounds.push_back(Sound051("hit", 0.5f, 2));
            manager->sounds.push_back(Sound051("thud", 0.3f, 1, "blows"));
            manager->sounds.push_back(Sound051("clang", 0.4f, 2, "blows"));
            manager->sounds.push_back(Sound051("tick", 0.2f, 1, "", 0.1f));
        });
        engine.RunFrame();
    }
    [[nodiscard]] int Playing() const { return manager->PlayingVoices("hit"); }

    // Declared before the engine so that it is destroyed after it, and the manager's voices go
    // while their service still exists. The lambda reads the engine's time only when called, so it
    // may name a member that is not yet constructed here.
    engine::SilentAudio audio{[this] { return engine.GetTime().UnscaledTimeSinceStart(); }};
    engine::Engine engine;
    AudioManager* manager = nullptr;
};

TEST_F(Voices, NoMoreThanItsVoicesSoundAndANewStartCutsTheOldest) {
    manager->Play("hit");  // voice 1, from frame 1
    engine.RunFrame();
    manager->Play("hit");  // voice 2, from frame 2
    engine.RunFrame();
    manager->Play("hit");  // both busy: voice 1 starts again, from frame 3
    EXPECT_EQ(audio.Plays().size(), 3u);
    EXPECT_EQ(Playing(), 2);
    // Voice 1 would have ended after frame 31 had it not started again; voice 2 ends after frame 32.
    engine.RunFrames(29);  // frame 32
    // This tells the two voices apart: had voice 2 been cut instead, voice 1 would have run out
    // during frame 31 and one voice would be left here.
    EXPECT_EQ(Playing(), 2) << "the voice that had played longest was the one cut";
    engine.RunFrame();
    EXPECT_EQ(Playing(), 1);
    engine.RunFrames(2);
    EXPECT_EQ(Playing(), 0);

    // A flood: a start every frame never sounds on more than two voices, and every start is
    // heard (on the voice that has played longest).
    const std::size_t before = audio.Plays().size();
    for (int i = 0; i < 90; ++i) {
        manager->Play("hit");
        EXPECT_LE(Playing(), 2);
        engine.RunFrame();
    }
    // One start a frame stays clear of the once-a-frame rule, so all 90 must be recorded even
    // though both voices are busy for most of the loop.
    EXPECT_EQ(audio.Plays().size() - before, 90u);
}

TEST_F(Voices, ASecondStartInTheSameFrameIsNotDoubledAndUnknownNamesPlayNothing) {
    // Play returns the sound it found, not whether it started it, so the tests have to look at the
    // recorded plays to tell the difference.
    EXPECT_EQ(manager->Play("hit"), manager->Find("hit"));
    EXPECT_EQ(manager->Play("hit"), manager->Find("hit")) << "still found, though not started again";
    EXPECT_EQ(audio.Plays().size(), 1u);
    EXPECT_EQ(Playing(), 1);
    engine.RunFrame();
    manager->Play("hit");
    EXPECT_EQ(Playing(), 2);

    // Names match by exact case, and a name that matches nothing gives null without recording a
    // play.
    EXPECT_EQ(manager->Play("Hit"), nullptr);
    EXPECT_EQ(manager->Find("nothing"), nullptr);
    EXPECT_EQ(audio.Plays().size(), 2u);
}

TEST_F(Voices, SoundOffStopsEveryVoiceAndStartsNone) {
    manager->Play("hit");
    engine.RunFrame();
    manager->Play("hit");
    manager->SetSoundEnabled(false);
    EXPECT_FALSE(manager->SoundEnabled());
    EXPECT_EQ(Playing(), 0) << "turning sound off silences what is sounding";
    engine.RunFrame();
    EXPECT_NE(manager->Play("hit"), nullptr);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(audio.Plays().size(), 2u);
    manager->SetSoundEnabled(true);
    // This is the same frame as the refused start above. It is heard, so a start refused because
    // sound is off does not use up the frame's one start for the group. The count of one also
    // shows that the voices silenced earlier do not resume.
    manager->Play("hit");
    EXPECT_EQ(Playing(), 1);
}

TEST_F(Voices, SoundsOfAGroupShareItsVoicesAndTheFirstStartOfAFrameIsTheOneHeard) {
    manager->Play("thud");
    EXPECT_EQ(manager->Play("clang"), manager->Find("clang")) << "found, though its group started this frame";
    manager->Play("hit");
    EXPECT_EQ(NamesSince(audio, 0), (std::vector<std::string>{"thud", "hit"})) << "another group starts in the same frame";

    engine.RunFrame();
    manager->Play("clang");
    // "thud" asks for one voice and "clang" for two, so the group has two, not three. The count
    // can be asked for by the name of either sound.
    EXPECT_EQ(manager->PlayingGroupVoices("thud"), 2) << "the group has the most voices any of its sounds asks for";
    EXPECT_EQ(manager->PlayingVoices("thud"), 1);
    EXPECT_EQ(manager->PlayingVoices("clang"), 1);
    engine.RunFrame();
    manager->Play("clang");  // both busy: the voice that played "thud" is the oldest
    EXPECT_EQ(manager->PlayingGroupVoices("clang"), 2);
    EXPECT_EQ(manager->PlayingVoices("thud"), 0);
    EXPECT_EQ(manager->PlayingVoices("clang"), 2);
    EXPECT_EQ(audio.Plays().back().name, "clang");
    EXPECT_EQ(audio.Plays().back().volume, 0.4f) << "a shared voice plays each sound at its own volume";

    // A flood of both never sounds on more than the group's two voices.
    for (int i = 0; i < 60; ++i) {
        // Every third start is "thud", so the two voices keep changing from one sound to the other
        // while the limit is checked.
        manager->Play(i % 3 == 0 ? "thud" : "clang");
        EXPECT_LE(manager->PlayingGroupVoices("thud"), 2);
        engine.RunFrame();
    }
}

TEST_F(Voices, ASoundWithAnIntervalStartsNoSoonerThanItAllows) {
    std::vector<std::int64_t> frames;
    for (int i = 0; i < 60; ++i) {
        const std::size_t before = audio.Plays().size();
        EXPECT_EQ(manager->Play("tick"), manager->Find("tick"));
        // Play returns the sound whether or not it starts, so a start is recognised by the record
        // of plays growing.
        if (audio.Plays().size() > before) frames.push_back(engine.GetTime().FrameCount());
        engine.RunFrame();
    }
    // Starts fall on frames 0, 6, 12 and so on to 54 of the loop. The sound has one voice and
    // lasts 0.51 s, so each start after the first cuts the one before: it is the interval that
    // holds starts back, not a busy voice.
    ASSERT_EQ(frames.size(), 10u) << "a start every 0.1 s, six frames, of a second of asking every frame";
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 6);
}

TEST_F(Voices, AClipIsMadeAtItsSoundsFirstStartOnceAndNeverWhileSoundIsOff) {
    EXPECT_EQ(sound_test::MadeClips(audio), std::vector<std::string>{}) << "nothing is made before it is played";
    manager->Play("hit");
    engine.RunFrame();
    manager->Play("hit");
    // Two starts on two voices share one clip; a clip made per start or per voice would list "hit"
    // twice.
    EXPECT_EQ(sound_test::MadeClips(audio), std::vector<std::string>{"hit"});
    manager->SetSoundEnabled(false);
    manager->Play("thud");
    EXPECT_EQ(sound_test::MadeClips(audio), std::vector<std::string>{"hit"});
    manager->SetSoundEnabled(true);
    manager->Play("thud");
    EXPECT_EQ(sound_test::MadeClips(audio), (std::vector<std::string>{"hit", "thud"}));
}

TEST_F(Voices, TheAudioServiceHandsCuesToTheManagerWhileItLives) {
    // The test has not introduced the two to each other: by the end of its first frame the manager
    // has made itself the service's cue player.
    EXPECT_EQ(audio.GetCuePlayer(), manager);
    audio.PlayCue("hit");
    EXPECT_EQ(Playing(), 1);
    engine.Destroy(manager->Object());
    engine.RunFrame();
    EXPECT_EQ(audio.GetCuePlayer(), nullptr) << "a destroyed manager is no longer asked";
    audio.PlayCue("hit");
    EXPECT_EQ(audio.Plays().size(), 1u);
}

// ---- the real game ----

// "Idle" with only the long-lived objects and the silent audio; the test lays out the field.
class GameSounds : public ::testing::Test {
public:
    void SetUp() override {
        sounds.game->StartIdle();
        // Without gravity the balls and coins are not pulled away from where a test puts them, so
        // the sounds heard come from what the test does.
        engine::PhysicsWorld::Of(Engine()).SetGravity({0.0f, 0.0f});
    }
    engine::Engine& Engine() { return sounds.Engine(); }

    Rock& Ball(float x) {
        return *Engine().Instantiate(scenes::templates::Ball(), nullptr, engine::Vec3{x, 0.0f, 0.0f}).GetComponent<Rock>();
    }
    // A coin from `coin` dropped into a collector of the game's own.
    void Bank(const engine::Template& coin) {
        // The collector lies 20 units below the height at which the balls are made, and the coin
        // is created at its centre, so the two overlap from the start and the coin has no way to
        // travel.
        engine::GameObject& zone = Engine().CreateObject("Collector");
        zone.SetPosition(engine::Vec3{0.0f, -20.0f, 0.0f});
        zone.AddComponent<engine::BoxCollider2D>(engine::Vec2{4.0f, 1.0f}).SetTrigger(true);
        zone.AddComponent<GoldCollector>();
        Engine().Instantiate(coin, nullptr, engine::Vec3{0.0f, -20.0f, 0.0f});
    }

    AudibleGame sounds;
};

TEST_F(GameSounds, WhatThePlayerNoticesPlaysItsSound) {
    struct Case {
        const char* what;
        // Takes the fixture by reference so that the table's lambdas can call its helpers. The
        // helpers have to be public for this: a test class derived from the fixture cannot reach
        // protected members through a reference to the base.
        std::function<void(GameSounds&)> happen;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a coin banked", [](GameSounds& t) { t.Bank(scenes::templates::GoldCoin()); }, {"coin"}},
        {"a diamond banked", [](GameSounds& t) { t.Bank(scenes::templates::DiamondCoin()); }, {"diamond"}},
        {"a ball destroyed", [](GameSounds& t) { t.Ball(0.0f).InstantDeath(); }, {"ball"}},
        {"a diamond ball destroyed",
         [](GameSounds& t) {
             Rock& ball = t.Ball(0.0f);
             ball.SetDiamonds();
             ball.InstantDeath();
         },
         {"ball"}},
        {"a boom ball's blast",
         [](GameSounds& t) {
             Rock& ball = t.Ball(0.0f);
             ball.SetBoom();
             ball.InstantDeath();
         },
         {"boom"}},
        {"a key ball destroyed: a new stage",
         [](GameSounds& t) {
             Rock& ball = t.Ball(0.0f);
             // The death of a key ball also opens a stage, and the stage's sound starts ahead of
             // the ball's. The names are compared in order, so swapping the two would fail the
             // case.
             ball.SetKey();
             ball.InstantDeath();
         },
         {"stage", "ball"}},
        {"a new stage", [](GameSounds&) { Global::instance->AddGlobalMaxStage(); }, {"stage"}},
        {"moving to a stage already reached", [](GameSounds&) { Global::instance->SetGlobalStage(1, true); }, {}},
    };
    for (const Case& c : cases) {
        // The cases share one game, so each looks only at the plays recorded after this point.
        const std::size_t before = sounds.audio.Plays().size();
        c.happen(*this);
        Engine().RunFrames(3);
        EXPECT_EQ(NamesSince(sounds.audio, before), c.heard) << c.what;
        // Sixty frames are one second, the longest the authored list's own test lets a clip be, so
        // a case does not begin with voices still busy from the one before.
        Engine().RunFrames(60);  // every clip over
    }
}

TEST_F(GameSounds, ARunMakesTheClipsOfWhatItPlaysEachOnceAndNoOther) {
    Engine().RunFrames(60);
    EXPECT_EQ(sound_test::MadeClips(sounds.audio), std::vector<std::string>{}) << "a quiet start makes nothing";
    Ball(0.0f).InstantDeath();
    Engine().RunFrames(3);
    Ball(0.0f).InstantDeath();
    Bank(scenes::templates::GoldCoin());
    Engine().RunFrames(3);
    const std::vector<std::string> heard = NamesSince(sounds.audio, 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ball"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "coin"), 1);
    // Clips are listed in the order they were first needed: "ball" from the first death, then
    // "coin". The second death adds nothing.
    EXPECT_EQ(sound_test::MadeClips(sounds.audio), (std::vector<std::string>{"ball", "coin"}));
}

// What a seeded game on a busy stage saved and reported after `seconds`, played with or without
// the audio service.
struct Outcome {
    engine::StoredValues saved;
    std::vector<engine::AnalyticsEvent> reports;
    std::size_t sounds = 0;
};
Outcome PlaySeeded(bool withSound, int seconds) {
    AudibleGame sounds(scenes::IdleContent::Full);
    test_support::GameFixture& game = *sounds.game;
    // Taken away before the game starts, so the silent run has no audio service from its first
    // frame on.
    if (!withSound) game.engine.GetServices().audio = nullptr;
    // Both runs draw from the same seed. If playing a sound took a number from the game's random
    // source, later draws would shift and the saved values or reports could come out different.
    engine::SeededRandom random(11);
    game.engine.GetServices().random = &random;
    for (const char* kind : {"blaster", "charger", "splash"}) game.store.SetInt(kind, 2);
    game.store.SetInt("regular", 12);
    game.store.SetInt("globalStage", 4);
    game.store.SetInt("globalMaxStage", 4);
    game.store.SetInt("lastMiniBossStage", 9);
    game.store.SetInt("SwipeLaserGuide", 1);
    game.store.Flush();
    game.StartIdle();
    for (int s = 0; s < seconds; ++s) {
        game.engine.RunFrames(60);
        // Sixty frames are a second of engine time, so the clock is moved by the same second and
        // the two stay in step.
        game.clock.Advance(1);
    }
    // Quitting makes the game save, so the values read next include the state at the end of the
    // run.
    game.engine.AppQuit();
    return {game.store.Saved(), game.analytics.Events(), sounds.audio.PlayCount()};
}

TEST(SoundAndPlay, SoundsNeverChangeWhatHappensInTheGame) {
    const Outcome heard = PlaySeeded(true, 40);
    const Outcome silent = PlaySeeded(false, 40);
    EXPECT_GT(heard.sounds, 50u) << "the field was busy enough to be worth comparing";
    EXPECT_EQ(silent.sounds, 0u);
    EXPECT_EQ(heard.saved, silent.saved);
    EXPECT_EQ(heard.reports, silent.reports);
}

TEST(SoundOnAMixer, TheGamesClipsPlayOnTheRealMixerAndEndByThemselves) {
    // Set before the mixer is constructed, because SDL reads the variable when it opens its audio.
    test_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // mixes in real time, no hardware
    engine::SdlMixerAudio mixer;
    if (!mixer.IsDeviceOpen()) GTEST_SKIP() << "no SDL audio driver here";
    {
        test_support::LogCapture logs;
        test_support::GameFixture game;
        game.engine.GetServices().audio = &mixer;
        game.StartIdle();
        // Each sound once, a frame apart (a group starts once a frame): every clip is made.
        for (const Sound& sound : AudioManager::instance->sounds) {
            AudioManager::instance->Play(sound.name);
            game.engine.RunFrame();
        }
        EXPECT_EQ(logs.Count("warning", {"[audio]"}), 0) << "every clip converts to the device";
        // The mixer runs in real time, which engine frames do not advance, so the test sleeps, for
        // 3 s at most. Every channel has to be free before the button is played, or the count of
        // exactly one channel below would include leftovers.
        for (int i = 0; i < 300 && Mix_Playing(-1) > 0; ++i) SDL_Delay(10);
        ASSERT_NE(AudioManager::instance->Play(AudioManager::kButton), nullptr);
        EXPECT_EQ(AudioManager::instance->PlayingVoices(AudioManager::kButton), 1);
        EXPECT_EQ(Mix_Playing(-1), 1);
        for (int i = 0; i < 200 && AudioManager::instance->PlayingVoices(AudioManager::kButton) > 0; ++i) SDL_Delay(10);
        EXPECT_EQ(AudioManager::instance->PlayingVoices(AudioManager::kButton), 0) << "a 40 ms click is over within 2 s";
    }  // the game, and with it every voice, goes before the mixer
}

// A component offering a rewarded ad as the game's do: a pair of handlers, both removed by
// whichever runs first.
class Offer : public engine::Component {
public:
    int rewards = 0;
    void Ask() {
        // Subscribed before the ad is asked for, because the answer can come inside the request
        // itself: with no ad loaded the error is raised at once and would otherwise be missed.
        GameEvent::current->onRewardRewardedAd.Subscribe(this, &Offer::Reward);
        GameEvent::current->onErrorRewardedAd.Subscribe(this, &Offer::Error);
        GameEvent::current->showRewardedAd("test");
    }
    void Reward() {
        ++rewards;
        Drop();
    }
    void Error() { Drop(); }

private:
    // Runs while one of the two events is being raised, so the event has to cope with a handler
    // removing itself during the call. Removing both means a later answer cannot reach a request
    // that is already settled.
    void Drop() {
        GameEvent::current->onRewardRewardedAd.Unsubscribe(this, &Offer::Reward);
        GameEvent::current->onErrorRewardedAd.Unsubscribe(this, &Offer::Error);
    }
};

TEST_F(GameSounds, AnAdsRewardPlaysAndTheHandshakeListsEmptyAfterEveryAnswer) {
    Offer& offer = Engine().CreateObject("Offer").AddComponent<Offer>();
    // Adds up both lists. A waiting party has one handler in each and so counts as two, which
    // makes four when the offer and the sound registry both wait.
    const auto handlers = [] {
        return GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count();
    };
    ASSERT_EQ(handlers(), 0u);

    std::size_t before = sounds.audio.Plays().size();
    offer.Ask();  // no ad has loaded yet: the error comes at once
    Engine().RunFrame();
    EXPECT_EQ(NamesSince(sounds.audio, before), std::vector<std::string>{});
    EXPECT_EQ(handlers(), 0u) << "nothing of the registry is left waiting";

    // The ad service has its own time, moved by Tick; running engine frames would not load an ad
    // or play one out.
    sounds.game->ads.Tick(2.0);  // initialised and loaded
    before = sounds.audio.Plays().size();
    offer.Ask();
    EXPECT_EQ(handlers(), 4u) << "the requester and the registry wait for the answer";
    sounds.game->ads.Tick(0.1);
    sounds.game->ads.Tick(6.0);  // played out: the reward, then the close
    Engine().RunFrame();
    EXPECT_EQ(offer.rewards, 1);
    EXPECT_EQ(NamesSince(sounds.audio, before), std::vector<std::string>{AudioManager::kReward});
    EXPECT_EQ(handlers(), 0u);

    before = sounds.audio.Plays().size();
    // Raises the reward event directly. With no request pending the registry has no handler on it,
    // as the count of zero above shows, so no sound starts.
    GameEvent::current->rewardRewardedAd();  // no request of the player's: nothing to celebrate
    EXPECT_EQ(NamesSince(sounds.audio, before), std::vector<std::string>{});
}

}  // namespace
