#pragma once
// Random numbers for the game: every draw goes through this interface so runs can be seeded and
// tests can script the numbers they need.

#include <cstdint>
#include <deque>
#include <random>

#include <glm/vec2.hpp>

namespace engine {

class Random {
public:
    virtual ~Random() = default;
    // Uniform float in [0, 1], both ends included.
    virtual float Value() = 0;
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Uniform float in [minInclusive, maxInclusive]; returns minInclusive when max < min.
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    // Uniform point inside the unit disc (length <= 1).
    virtual glm::vec2 InsideUnitCircle() = 0;
};

// The real source: a 64-bit Mersenne Twister with our own mapping to ranges (the standard
// library's distributions differ between vendors), so one seed gives the same game everywhere.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed);
    float Value() override;
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    glm::vec2 InsideUnitCircle() override;

private:
    std::mt19937_64 bits_;  // its output sequence is fixed by the C++ standard
};

// Test double: hands out queued values in order; when the queue is empty it draws from a
// SeededRandom(0). Integer and float ranges map a queued value v in [0, 1] like the real source.
// Each draw takes one value: Value() returns v; Range(int a, int b) returns a + floor(v * (b - a)),
// with v = 1 giving b - 1; Range(float a, float b) returns a + v * (b - a). InsideUnitCircle()
// takes two values, x = 2 * v1 - 1 and y = 2 * v2 - 1, and pulls a point outside the disc back
// onto its edge. Empty ranges return their minimum and take no value, as in SeededRandom.
class ScriptedRandom final : public Random {
public:
    ScriptedRandom();
    // Queues one value in [0, 1] for the next draw of any kind.
    void Push(float value01);
    float Value() override;
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    glm::vec2 InsideUnitCircle() override;

private:
    float Draw();
    std::deque<float> queued_;
    SeededRandom fallback_;
};

}  // namespace engine
