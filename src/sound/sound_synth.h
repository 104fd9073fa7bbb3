#pragma once
// The game makes its own sound clips when it starts; nothing is read from sound files. A clip is
// a few tones mixed together: each a wave gliding from one pitch to another, shaped by a short
// fade-in and a decay, starting at its own moment within the clip. data/sounds.json describes
// them (docs/sound.md).

#include <string>
#include <vector>

#include "engine/services/audio.h"

enum class Wave { Sine, Triangle, Square, Noise };

// One tone of a clip, with the defaults a record may leave out.
struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;     // seconds from the clip's start
    float seconds = 0.1f;   // how long it sounds (> 0)
    float fromHz = 440.0f;  // its pitch at its start; for noise, the low-pass cutoff
    float toHz = 440.0f;    // its pitch at its end, reached along an even musical glide
    float gain = 1.0f;      // its loudness in the mix, 0 to 1 (each tone is levelled first)
    float attack = 0.004f;  // seconds of fade-in
    float decay = 0.0f;     // seconds for its level to fall to 1/e; 0 holds the level to the end
};

// How one clip is made: its tones, mixed.
struct SynthClip {
    std::vector<Tone> tones;
};

// The rate clips are rendered at; the device converts them to its own.
inline constexpr int kSynthSampleRate = 44100;
// The loudest sample of every rendered clip, as a share of full scale: a sound's authored volume
// alone says how loud it plays.
inline constexpr float kSynthPeak = 0.9f;

// Seconds from the clip's start to the end of its last tone (0 without tones).
[[nodiscard]] float ClipLength(const SynthClip& clip);
// Mono samples of `clip` at `sampleRate`, named `name`, levelled so the loudest sample is
// kSynthPeak of full scale (a silent clip stays silent). The same clip always gives the same
// samples: noise comes from a fixed seed, not from the game's random numbers.
[[nodiscard]] engine::PcmClip Render(const SynthClip& clip, std::string name, int sampleRate = kSynthSampleRate);
