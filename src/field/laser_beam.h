#pragma once
// A hero's beam: every frame it casts up its forward direction against the "Enemies" layer for
// MaxLength, hands the first collider on its line a hit (through its LaserTarget components, the
// damage from `player`), and draws a two-point line to the hit point or to its full reach.
//
// The beam object carries this component and the LineRenderer; the template points its forward
// (+z of the object) up the field. A hit collider without an attached body is ignored.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics/physics_hit.h"
#include "engine/visual/material.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
}
class LaserOwner;

class LaserTarget;

class LaserBeam : public engine::Component {
public:
    // ---- authored ----
    engine::Ref<LaserOwner> player;               // the hero this beam belongs to
    engine::ObjectHandle HitEffect;           // placed at the hit point
    float HitOffset = 0.0f;                   // stand-off of the hit effect along the hit normal
    bool useLaserRotation = false;            // the hit effect takes the beam's rotation
    float MaxLength = 10.0f;                  // reach in world units
    std::vector<engine::Material> OnTouchMaterials;  // the boosted look
    std::vector<engine::Material> NextMaterials;     // the wide look of setLaserConfig

    // ---- state ----
    float MainTextureLength = 1.0f;  // texture repeats per world unit of beam
    float NoiseTextureLength = 1.0f;
    glm::vec4 Length{1.0f, 1.0f, 1.0f, 1.0f};  // tiling: main (x, y), noise (z, w)
    bool LaserSaver = false;   // the line has been switched on once
    bool UpdateSaver = false;  // true: the beam stops updating
    std::vector<engine::Material> RegularMaterials;
    float RegularWidth = 0.0f;
    bool isBoost = false;
    engine::Ref<engine::LineRenderer> Laser;
    std::vector<engine::Ref<engine::ParticleSystem>> Effects;  // every particle system under the beam
    std::vector<engine::Ref<engine::ParticleSystem>> Hit;      // every particle system under HitEffect

    // Finds the line and the particle systems, saves the look, takes the hero's colour.
    void OnStart() override;
    // Tiling, ray, hit, line points, hit effect and particles (see the top of this file).
    void OnUpdate() override;

    // Routes one hit to every LaserTarget of the hit object, skipping those on cooldown.
    void RegHit(const engine::PhysicsHit& hit);
    // Switches to the boosted look (OnTouchMaterials, 0.15 wider) unless it is on.
    void BoostLaser();
    // Back to the saved look if the boosted one is on.
    void DeBoostLaser();
    // Sets the width; above 0.15 also switches to NextMaterials.
    void setLaserConfig(float width);

private:
    // RegHit's lookup: the LaserTargets of the object last hit, valid while that object lives and
    // its components stay as they were.
    std::vector<LaserTarget*> targets_;
    engine::ObjectHandle targetsOf_;
    std::uint32_t targetsVersion_ = 0;
};
