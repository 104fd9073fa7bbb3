/*
 * Casts a ray each frame, passes what it meets to RegHit for damage, and stretches a two-point
 * line to where the ray ends. OnStart gathers the line, the particles and the regular look that
 * the other methods work with. Without a line, or with UpdateSaver set, no ray is cast, so the
 * beam deals no damage either. BoostLaser and DeBoostLaser form a pair around the saved look, with
 * isBoost telling which of them may act.
 */
#include "field/laser_beam.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "field/laser_target.h"
#include "field/laser_owner.h"

namespace {

std::vector<engine::Ref<engine::ParticleSystem>> RefsOf(const std::vector<engine::ParticleSystem*>& systems) {
    std::vector<engine::Ref<engine::ParticleSystem>> refs;
    refs.reserve(systems.size());
    for (engine::ParticleSystem* system : systems) refs.push_back(engine::RefTo(*system));
    return refs;
}

}  // namespace

void LaserBeam::OnStart() {
    if (engine::LineRenderer* line = Object().GetComponent<engine::LineRenderer>()) Laser = engine::RefTo(*line);
    Effects = RefsOf(engine::ParticleSystem::InChildren(Object()));
    if (engine::GameObject* hitEffect = HitEffect.Get()) Hit = RefsOf(engine::ParticleSystem::InChildren(*hitEffect));
    if (engine::LineRenderer* line = Laser.Get()) {
        RegularMaterials = line->materials;
        RegularWidth = line->widthMultiplier;
        // The colour is taken once here; a later change of the owner's BeamColor does not reach
        // the line.
        if (LaserOwner* owner = player.Get()) line->colorGradient = owner->BeamColor();
    }
}

void LaserBeam::OnUpdate() {
    engine::LineRenderer* line = Laser.Get();
    if (line != nullptr) {
        if (engine::Material* material = line->FirstMaterial()) {
            // Applies the tiling worked out at the end of the previous update, so it trails the
            // line's length by one frame.
            material->SetTextureScale("_MainTex", engine::Vec2{Length.x, Length.y});
            material->SetTextureScale("_Noise", engine::Vec2{Length.z, Length.w});
        }
    }
    if (line == nullptr || UpdateSaver) return;

    const engine::Vec3 origin = Object().Position();
    line->SetPosition(0, origin);
    const engine::Vec3 forward = Object().Rotation() * engine::Vec3{0.0f, 0.0f, 1.0f};
    const engine::Vec2 origin2{origin.x, origin.y};
    const auto hit = engine::PhysicsWorld::Of(GetEngine())
                         .Raycast(origin2, engine::Vec2{forward.x, forward.y}, MaxLength,
                                  engine::MaskOf(engine::kEnemiesLayer));
    engine::GameObject* hitEffect = HitEffect.Get();
    if (hit) {
        RegHit(*hit);
        // The ray is flat, so the end point takes the origin's z to keep both ends of the line at
        // one depth.
        line->SetPosition(1, engine::Vec3{hit->point.x, hit->point.y, origin.z});
        if (hitEffect != nullptr) {
            // A hit at (0, 5) with normal (0, -1) and HitOffset 0.5 puts the effect at (0, 4.5),
            // just in front of the surface.
            const engine::Vec2 standOff = hit->point + hit->normal * HitOffset;
            hitEffect->SetPosition(engine::Vec3{standOff.x, standOff.y, 0.0f});
            if (useLaserRotation) {
                hitEffect->SetRotation(Object().Rotation());
            } else {
                // Looking at hit point + normal from the stand-off point is looking along the normal.
                const engine::Vec2 target = hit->point + hit->normal;
                // The difference is the normal times (1 - HitOffset), so it points along the
                // normal as long as the offset stays below 1.
                hitEffect->SetRotation(engine::LookRotation(engine::Vec3{target - standOff, 0.0f}));
            }
        }
        // Only stopped systems are started; calling Play every frame of a steady hit is avoided.
        for (const auto& effect : Effects)
            if (engine::ParticleSystem* system = effect.Get(); system != nullptr && !system->IsPlaying()) system->Play();
        const float distance = glm::distance(origin, engine::Vec3{hit->point, 0.0f});
        // At a distance of 4 with one repeat per unit the texture repeats four times, so its
        // pattern keeps its size as the beam changes length.
        Length.x = MainTextureLength * distance;
        Length.z = NoiseTextureLength * distance;
    } else {
        const engine::Vec3 end = origin + forward * MaxLength;
        line->SetPosition(1, end);
        if (hitEffect != nullptr) hitEffect->SetPosition(end);
        for (const auto& effect : Hit)
            if (engine::ParticleSystem* system = effect.Get(); system != nullptr && system->IsPlaying()) system->Stop();
        const float distance = glm::distance(origin, end);
        Length.x = MainTextureLength * distance;
        Length.z = NoiseTextureLength * distance;
    }
    // The line is switched on only after both points are set, so its authored points are never
    // drawn by this step. LaserSaver lets this happen once: a line that is switched off later
    // stays off.
    if (!line->enabled && !LaserSaver) {
        LaserSaver = true;
        line->enabled = true;
    }
}

void LaserBeam::RegHit(const engine::PhysicsHit& hit) {
    if (hit.collider == nullptr || hit.collider->AttachedRigidbody() == nullptr) return;
    LaserOwner* owner = player.Get();
    if (owner == nullptr) return;
    engine::GameObject& target = hit.collider->Object();
    // The beam meets the same ball frame after frame: its targets are looked up again only when
    // the beam meets another object or this one's components change.
    if (!(targetsOf_ == target.Handle()) || targetsVersion_ != target.ComponentsVersion()) {
        // The list holds raw pointers, so it must be refilled before use whenever the object or
        // its component version differs.
        target.GetComponents(targets_);
        targetsOf_ = target.Handle();
        targetsVersion_ = target.ComponentsVersion();
    }
    for (LaserTarget* laserTarget : targets_) {
        // The cooldown is asked before the damage because GetLaserDmg may roll a crit and show a
        // number, which would then appear for a hit that is dropped.
        if (laserTarget->OnCooldown(owner->LaserKind())) continue;
        const BigInteger dmg = owner->GetLaserDmg(target, laserTarget->ShowsDamage());
        laserTarget->TakeHit(dmg, owner->LaserKind());
    }
}

void LaserBeam::BoostLaser() {
    engine::LineRenderer* line = Laser.Get();
    // A second boost would save the boosted look as the regular one, and the beam could not get
    // back.
    if (isBoost || line == nullptr) return;
    isBoost = true;
    // Saved afresh at each boost, so a width set since OnStart is kept: 0.2 becomes 0.35 and
    // returns to 0.2.
    RegularMaterials = line->materials;
    RegularWidth = line->widthMultiplier;
    line->materials = OnTouchMaterials;
    line->widthMultiplier += 0.15f;
}

void LaserBeam::DeBoostLaser() {
    engine::LineRenderer* line = Laser.Get();
    if (!isBoost || line == nullptr) return;
    isBoost = false;
    line->materials = RegularMaterials;
    line->widthMultiplier = RegularWidth;
}

void LaserBeam::setLaserConfig(float width) {
    engine::LineRenderer* line = Laser.Get();
    if (line == nullptr) return;
    // Changes the line and not the saved look, which picks the new width up at the next
    // BoostLaser. A width of exactly 0.15 leaves the materials as they are.
    line->widthMultiplier = width;
    if (width > 0.15f) line->materials = NextMaterials;
}
