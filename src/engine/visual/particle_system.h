#pragma once
// A particle system: an emitter that makes small coloured particles at its object and moves
// them in game time, so the drawing layer can draw the live ones and tests can count them.
//
// Life of a system. Play() starts an emission cycle: `burstCount` particles at once, then
// `emissionRate` per second. A looping system starts a new cycle (and burst) every `duration`
// seconds until Stop(); a non-looping one stops emitting after `duration` seconds, and stops
// playing when its last particle dies. Stop() ends emission at once and the system stops
// playing; the particles already out live their life. Every frame the system moves its
// particles by the frame's game time, so a time scale of 0 freezes it, and a hidden object's
// system waits where it stands. Play() of one system never plays others: effects made of several
// systems play each of them (see InChildren). The renderer's `enabled` switch only hides the
// particles; the simulation goes on.
//
// Determinism: each system draws from its own random stream, seeded from `randomSeed` or, when
// that is 0, from a per-engine counter in the order systems first play. The game's random
// numbers are never touched, so adding or removing an effect cannot change how a run plays.

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/visual/gradient.h"
#include "engine/visual/renderer.h"
#include "engine/visual/sprite.h"

namespace engine {

class GameObject;

// Where particle positions live: fixed in the world once emitted, or carried along with the
// emitting object.
enum class ParticleSpace { World, Local };

// Gravity pulling particles down (world -y) at a gravity modifier of 1, in units per second squared.
inline constexpr float kParticleGravity = 9.81f;

struct ParticleSettings {
    float duration = 5.0f;        // seconds of one emission cycle
    bool looping = true;          // start a new cycle after each one, until Stop()
    float emissionRate = 10.0f;   // particles per second while emitting (0: bursts only)
    int burstCount = 0;           // particles made at once at the start of every cycle
    float startLifetime = 5.0f;   // seconds each particle lives
    float startSpeed = 5.0f;      // world units per second at emission
    float startSize = 1.0f;       // world size (diameter) at emission
    Color startColor{};           // colour at emission
    float sizeAtDeath = 1.0f;     // the start size's multiplier at the end of a life (linear in between)
    Gradient colorOverLifetime{};  // multiplies the start colour over a life (t = age / lifetime)
    float gravityModifier = 0.0f;  // multiples of kParticleGravity, downwards
    bool playOnAwake = true;      // Play() whenever the object becomes active
    float shapeRadius = 1.0f;     // particles start inside this disc in the object's local x-y plane
    float spreadDegrees = 360.0f;  // directions fan around the object's local +y by +-half this (360: all round)
    ParticleSpace space = ParticleSpace::World;
    int maxParticles = 1000;      // emission beyond this many live particles is dropped
    std::uint32_t randomSeed = 0;  // 0: the next seed of the engine's counter
    Sprite sprite{};              // each particle's picture ("spark", "confetti", ...); empty: a soft round dot
};

struct Particle {
    Vec3 position{0, 0, 0};  // in the system's space (see ParticleSystem::WorldPosition)
    Vec3 velocity{0, 0, 0};  // world units per second, same space
    float size = 1.0f;       // current world size
    Color color;             // current colour
    float startSize = 1.0f;
    Color startColor;
    Ticks age = 0;           // game time lived
    Ticks lifetime = 0;      // game time it lives in all

    // Seconds lived.
    [[nodiscard]] float AgeSeconds() const { return static_cast<float>(TicksToSeconds(age)); }
    // Fraction of its life spent, in [0, 1).
    [[nodiscard]] float Progress() const {
        return lifetime > 0 ? static_cast<float>(static_cast<double>(age) / static_cast<double>(lifetime)) : 1.0f;
    }
};

class ParticleSystem : public Renderer {
public:
    ParticleSettings settings;  // may be changed at any time; new particles take the new values

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings systemSettings) : settings(std::move(systemSettings)) {}

    // Starts a cycle (its burst is out when this returns). Does nothing while already playing.
    void Play();
    // Stops emitting and playing now; the particles out keep moving until they die.
    void Stop();
    // Removes every particle at once; a system that is not emitting then stops playing.
    void Clear();
    // True from Play() until Stop(), or until a non-looping system has finished emitting and its
    // last particle has died.
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    // True while the system makes new particles.
    [[nodiscard]] bool IsEmitting() const { return emitting_; }
    // True while it emits or any particle lives (what a one-shot effect waits for before it goes).
    [[nodiscard]] bool IsAlive() const { return emitting_ || !particles_.empty(); }

    // The live particles, oldest first.
    [[nodiscard]] const std::vector<Particle>& Particles() const { return particles_; }
    // Number of live particles.
    [[nodiscard]] std::size_t ParticleCount() const { return particles_.size(); }
    // A particle's position in world space (Local particles follow the object's transform).
    [[nodiscard]] Vec3 WorldPosition(const Particle& particle) const;
    // Seconds of the current emission since Play() (stands still once emission has ended).
    [[nodiscard]] float EmissionTime() const { return static_cast<float>(TicksToSeconds(elapsed_)); }

    // Every particle system on `root` and its descendants, depth first (root first), as the
    // effects that are made of several systems need. Inactive objects are skipped unless
    // `includeInactive`.
    [[nodiscard]] static std::vector<ParticleSystem*> InChildren(const GameObject& root, bool includeInactive = false);

    // Activation step: plays the system when `playOnAwake` is set.
    void OnEnabled() override;
    // Frame step: moves, ages and emits by this frame's game time.
    void OnUpdate() override;

private:
    void Simulate(Ticks ticks);
    void Emit(Ticks from, Ticks to);
    void EmitOne(Ticks age);
    void Refresh(Particle& particle) const;
    [[nodiscard]] Vec3 LocalGravity() const;
    float Draw01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    Ticks elapsed_ = 0;        // emission time since Play()
    std::int64_t bursts_ = 0;  // cycles whose burst is out
    Ticks rateBase_ = 0;       // emission time the rate counting starts from
    std::int64_t rateIndex_ = 0;  // particles made by the rate since rateBase_
    float rateAtBase_ = 0.0f;
    std::mt19937 random_;
    bool seeded_ = false;
};

}  // namespace engine
