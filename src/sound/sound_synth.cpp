#include "sound/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Every tone fades out over its last few milliseconds: a wave cut off mid-swing clicks.
constexpr double kReleaseSeconds = 0.004;
// A square wave is built from its first odd harmonics below half the sample rate; the sharp
// edges of a plain square would fold back as whistles above the note.
constexpr int kSquareHarmonics = 7;

// Noise that is the same on every run and machine (xorshift32).
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

double SquareAt(double phase, double hz, int sampleRate) {
    double sum = 0.0;
    for (int k = 1; k <= kSquareHarmonics && k * hz < sampleRate / 2.0; k += 2) sum += std::sin(kTwoPi * k * phase) / k;
    return sum * 4.0 / 3.141592653589793;
}

// One tone alone, levelled so its loudest sample is its gain.
std::vector<double> RenderTone(const Tone& tone, int sampleRate, std::uint32_t seed) {
    const auto frames = static_cast<std::size_t>(std::max(0L, std::lround(static_cast<double>(tone.seconds) * sampleRate)));
    std::vector<double> out(frames);
    const double from = std::max(1.0, static_cast<double>(tone.fromHz));
    const double to = std::max(1.0, static_cast<double>(tone.toHz));
    const double release = std::min(kReleaseSeconds, static_cast<double>(tone.seconds) / 4.0);
    NoiseSource noise(seed);
    double phase = 0.0;
    double lowPassed = 0.0;
    // An even glide to the ear is a constant ratio per second, not a constant step in Hz; and a
    // decay is a constant ratio per sample. Both are kept as running products: a clip is made
    // during a frame, the first time its sound plays.
    const double glideStep = frames > 1 ? std::pow(to / from, 1.0 / static_cast<double>(frames - 1)) : 1.0;
    const double decayStep = tone.decay > 0.0f ? std::exp(-1.0 / (static_cast<double>(tone.decay) * sampleRate)) : 1.0;
    double hz = from;
    double decayLevel = 1.0;
    for (std::size_t i = 0; i < frames; ++i, hz *= glideStep, decayLevel *= decayStep) {
        const double t = static_cast<double>(i) / sampleRate;
        double value = 0.0;
        switch (tone.wave) {
            case Wave::Sine: value = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: value = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Wave::Square: value = SquareAt(phase, hz, sampleRate); break;
            case Wave::Noise: {
                const double a = 1.0 - std::exp(-kTwoPi * hz / sampleRate);
                lowPassed += a * (noise.Next() - lowPassed);
                value = lowPassed;
                break;
            }
        }
        phase += hz / sampleRate;
        phase -= std::floor(phase);

        double level = (tone.attack > 0.0f ? std::min(1.0, t / tone.attack) : 1.0) * decayLevel;
        const double left = static_cast<double>(frames - i) / sampleRate;
        if (left < release) level *= left / release;
        out[i] = value * level;
    }
    double peak = 0.0;
    for (const double v : out) peak = std::max(peak, std::abs(v));
    if (peak > 0.0)
        for (double& v : out) v *= tone.gain / peak;
    return out;
}

}  // namespace

float ClipLength(const SynthClip& clip) {
    float length = 0.0f;
    for (const Tone& tone : clip.tones) length = std::max(length, tone.start + tone.seconds);
    return length;
}

engine::PcmClip Render(const SynthClip& clip, std::string name, int sampleRate) {
    const auto frames = static_cast<std::size_t>(std::ceil(static_cast<double>(ClipLength(clip)) * sampleRate));
    std::vector<double> mix(frames, 0.0);
    std::uint32_t seed = 0x9E3779B9u;
    for (const Tone& tone : clip.tones) {
        const std::vector<double> samples = RenderTone(tone, sampleRate, seed);
        seed = seed * 1664525u + 1013904223u;
        const auto offset = static_cast<std::size_t>(std::max(0L, std::lround(static_cast<double>(tone.start) * sampleRate)));
        for (std::size_t i = 0; i < samples.size() && offset + i < frames; ++i) mix[offset + i] += samples[i];
    }
    double peak = 0.0;
    for (const double v : mix) peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? kSynthPeak * 32767.0 / peak : 0.0;

    engine::PcmClip pcm;
    pcm.name = std::move(name);
    pcm.sampleRate = sampleRate;
    pcm.channels = 1;
    pcm.samples.reserve(frames);
    for (const double v : mix) pcm.samples.push_back(static_cast<std::int16_t>(std::lround(v * scale)));
    return pcm;
}
