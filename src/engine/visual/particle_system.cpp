#include "engine/visual/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// Hands out seeds in creation order, so the same scene gives the same particles on every run.
struct ParticleSeeds {
    std::uint32_t next = 1;
};

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void CollectUnder(const GameObject& object, bool includeInactive, std::vector<ParticleSystem*>& out) {
    if (!includeInactive && !object.ActiveInHierarchy()) return;
    for (ParticleSystem* system : object.GetComponents<ParticleSystem>()) out.push_back(system);
    for (const GameObject* child : object.Children()) CollectUnder(*child, includeInactive, out);
}

}  // namespace

std::vector<ParticleSystem*> ParticleSystem::InChildren(const GameObject& root, bool includeInactive) {
    std::vector<ParticleSystem*> out;
    CollectUnder(root, includeInactive, out);
    return out;
}

void ParticleSystem::Play() {
    if (playing_) return;
    if (!seeded_) {
        // Seeded on first use, not at construction: the engine is reachable only once attached.
        const std::uint32_t seed =
            settings.randomSeed != 0 ? settings.randomSeed : GetEngine().Extension<ParticleSeeds>().next++;
        random_.seed(seed);
        seeded_ = true;
    }
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0;
    bursts_ = 1;
    rateBase_ = 0;
    rateIndex_ = 0;
    rateAtBase_ = settings.emissionRate;
    for (int i = 0; i < settings.burstCount; ++i) EmitOne(0);
    if (!settings.looping && SecondsToTicks(settings.duration) <= 0) emitting_ = false;
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Stop() {
    emitting_ = false;
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    if (!emitting_) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (settings.space == ParticleSpace::World) return particle.position;
    const GameObject& object = Object();
    return object.Position() + glm::normalize(object.Rotation()) * particle.position;
}

void ParticleSystem::OnEnabled() {
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnUpdate() { Simulate(GetTime().FrameTicks()); }

void ParticleSystem::Simulate(Ticks ticks) {
    if (ticks <= 0) return;  // time scale 0: nothing moves, nothing ages, nothing is made
    const float dt = static_cast<float>(TicksToSeconds(ticks));
    const Vec3 gravity = LocalGravity();
    for (Particle& particle : particles_) {
        particle.age += ticks;
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (emitting_) {
        Emit(elapsed_, elapsed_ + ticks);
        elapsed_ += ticks;
        if (!settings.looping && elapsed_ >= SecondsToTicks(settings.duration)) emitting_ = false;
    }
    for (Particle& particle : particles_) Refresh(particle);
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(Ticks from, Ticks to) {
    // Emission events fall at exact tick times inside (from, to]; a particle made part-way
    // through the frame is already that much older at its end, so a stream stays evenly spaced
    // whatever the frame rate.
    const Ticks duration = SecondsToTicks(settings.duration);
    const Ticks end = settings.looping ? to : std::min(to, duration);
    if (settings.looping && duration > 0) {
        for (; bursts_ * duration <= to; ++bursts_)
            for (int i = 0; i < settings.burstCount; ++i) EmitOne(to - bursts_ * duration);
    }
    if (settings.emissionRate != rateAtBase_) {
        // Counting restarts at the change, so a new rate neither bursts nor pauses.
        rateBase_ = from;
        rateIndex_ = 0;
        rateAtBase_ = settings.emissionRate;
    }
    if (rateAtBase_ <= 0.0f) return;
    const double ticksPerParticle = static_cast<double>(kTicksPerSecond) / static_cast<double>(rateAtBase_);
    for (;;) {
        const double offset = static_cast<double>(rateIndex_ + 1) * ticksPerParticle;
        const Ticks at = rateBase_ + static_cast<Ticks>(std::llround(offset));
        if (at > end) break;
        ++rateIndex_;
        EmitOne(to - at);
    }
}

void ParticleSystem::EmitOne(Ticks age) {
    // The draws happen even when the particle is dropped, so the stream of a system does not
    // depend on how crowded it was.
    const float radius = settings.shapeRadius * std::sqrt(Draw01());
    const float around = glm::two_pi<float>() * Draw01();
    const float turn = glm::radians(settings.spreadDegrees) * (Draw01() - 0.5f);
    const Ticks lifetime = SecondsToTicks(settings.startLifetime);
    if (age >= lifetime || static_cast<int>(particles_.size()) >= settings.maxParticles) return;

    Vec3 position{radius * std::cos(around), radius * std::sin(around), 0.0f};
    Vec3 direction{-std::sin(turn), std::cos(turn), 0.0f};  // local +y turned about local z
    if (settings.space == ParticleSpace::World) {
        const GameObject& object = Object();
        const Quat rotation = glm::normalize(object.Rotation());
        position = object.Position() + rotation * position;
        direction = rotation * direction;
    }
    Particle particle;
    particle.startSize = settings.startSize;
    particle.startColor = settings.startColor;
    particle.lifetime = lifetime;
    particle.age = age;
    particle.velocity = direction * settings.startSpeed;
    const float seconds = static_cast<float>(TicksToSeconds(age));
    particle.velocity += LocalGravity() * seconds;
    particle.position = position + particle.velocity * seconds;
    Refresh(particle);
    particles_.push_back(particle);
}

void ParticleSystem::Refresh(Particle& particle) const {
    const float t = particle.Progress();
    particle.size = particle.startSize * (1.0f + (settings.sizeAtDeath - 1.0f) * t);
    particle.color = Multiply(particle.startColor, settings.colorOverLifetime.Evaluate(t));
}

Vec3 ParticleSystem::LocalGravity() const {
    const Vec3 world{0.0f, -kParticleGravity * settings.gravityModifier, 0.0f};
    if (settings.space == ParticleSpace::World) return world;
    return glm::inverse(glm::normalize(Object().Rotation())) * world;
}

float ParticleSystem::Draw01() {
    // Our own mapping of the raw bits: the standard distributions differ between libraries.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
