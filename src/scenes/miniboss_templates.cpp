// The mini-boss templates: the two variants that fight on a mini-boss stage, the spark where one
// strikes a wall and the burst where one dies.
//
// A variant is one large body on "Enemies" (the beams' layer) tagged "Boss", frictionless and
// fully elastic, so it keeps bouncing between the walls, the ball floor and the closed entry
// wall for its whole fight; it never sleeps. Its look is drawn a little inside its collider, so
// what the beams hit is what the player sees.

#include <vector>

#include "effects/destroy_effect.h"
#include "effects/rotate_objects.h"
#include "engine/core/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/light.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "scenes/build_parts.h"
#include "scenes/effect_parts.h"
#include "scenes/field_measures.h"
#include "scenes/templates.h"
#include "stages/mini_boss_collision_effect.h"
#include "stages/mini_boss_general.h"

namespace scenes::templates {

namespace {

// The brute: a big spiked ball that falls and bounces under gravity.
constexpr float kBruteRadius = 2.0f;
constexpr float kBruteGravityScale = 0.5f;
// The warden: a wide armoured saucer that drifts in straight lines, upright.
constexpr float kWardenHalfWidth = 2.2f;
constexpr float kWardenGravityScale = 0.0f;

void BossBody(GameObject& root, float gravityScale, engine::AxisLocks locks) {
    root.SetTag("Boss");
    root.SetLayer(engine::kEnemiesLayer);
    engine::Rigidbody2DDef body;
    body.mass = kMiniBossMass;
    body.gravityScale = gravityScale;
    body.angularDamping = 0.0f;
    body.locks = locks;
    body.sleepingAllowed = false;  // a fight never pauses its mini-boss
    root.AddComponent<engine::Rigidbody2D>(body);
}

void Elastic(engine::Collider& collider) {
    collider.SetBounciness(1.0f);
    collider.SetFriction(0.0f);
}

void BuildBrute(GameObject& root) {
    BossBody(root, kBruteGravityScale, engine::AxisLocks::None);
    Elastic(root.AddComponent<engine::CircleCollider2D>(kBruteRadius));
    // The spikes turn round the body on their own: a frictionless ball never spins.
    GameObject& spikes = SpriteChild(root, "Spikes", "miniboss_spikes", Vec2{2.3f * kBruteRadius, 2.3f * kBruteRadius}, kOrderMiniBoss);
    spikes.AddComponent<RotateObjects>().speedZ = 50.0f;
    SpriteChild(root, "Body", "miniboss_brute", Vec2{2.06f * kBruteRadius, 2.06f * kBruteRadius}, kOrderMiniBoss + 1);
    auto& glow = root.AddComponent<engine::Light>();
    glow.color = Color{1.0f, 0.3f, 0.25f, 1.0f};
    glow.intensity = 0.7f;
    glow.range = 2.6f * kBruteRadius;
    root.AddComponent<MiniBossGeneral>();
}

// The saucer's hull in world units around its centre: a flat belly, a low dome.
std::vector<Vec2> WardenHull() {
    const float w = kWardenHalfWidth;
    return {{-w, -0.2f}, {-0.8f * w, -0.7f}, {0.8f * w, -0.7f}, {w, -0.2f},
            {0.8f * w, 0.5f}, {0.38f * w, 0.9f}, {-0.38f * w, 0.9f}, {-0.8f * w, 0.5f}};
}

void BuildWarden(GameObject& root) {
    BossBody(root, kWardenGravityScale, engine::AxisLocks::FreezeRotation);
    Elastic(root.AddComponent<engine::PolygonCollider2D>(WardenHull()));
    // The picture is twice as wide as tall and covers the hull at 0.95 of its half width.
    SpriteChild(root, "Body", "miniboss_warden", Vec2{2.0f * kWardenHalfWidth / 0.95f, kWardenHalfWidth / 0.95f}, kOrderMiniBoss);
    auto& glow = root.AddComponent<engine::Light>();
    glow.color = Color{0.35f, 1.0f, 0.85f, 1.0f};
    glow.intensity = 0.7f;
    glow.range = 2.2f * kWardenHalfWidth;
    root.AddComponent<MiniBossGeneral>();
}

// The mini-boss's sparks shrink to a tenth and start from a small disc.
constexpr float kSparkShrink = 0.1f;
constexpr float kSparkDisc = 0.2f;

void BuildStrike(GameObject& root) {
    AddBurst(root, Ring(0.3f, 1.6f, 0.3f, Color{1.0f, 0.85f, 0.55f, 1}));
    AddBurst(Child(root, "Sparks"), {14, 5.0f, 0.24f, 0.4f, Color{1.0f, 0.8f, 0.45f, 1}, "spark", 0.3f, kSparkShrink, kSparkDisc});
    root.AddComponent<MiniBossCollisionEffect>().duration = 0.5f;  // the sparks' lifetime and a little
}

void BuildDeath(GameObject& root) {
    AddBurst(root, Ring(0.8f, 7.0f, 0.7f, Color{1.0f, 0.55f, 0.3f, 1}));
    AddBurst(Child(root, "Sparks"), {48, 9.0f, 0.42f, 0.9f, Color{1.0f, 0.75f, 0.35f, 1}, "spark", 0.3f, kSparkShrink, kSparkDisc});
    AddBurst(Child(root, "Embers"), {30, 4.0f, 0.3f, 1.2f, Color{1.0f, 0.35f, 0.25f, 1}, "dot", 0.6f, kSparkShrink, kSparkDisc});
    auto& flash = root.AddComponent<engine::Light>();
    flash.color = Color{1.0f, 0.7f, 0.4f, 1.0f};
    flash.intensity = 1.2f;
    flash.range = 4.0f;
    root.AddComponent<DestroyEffect>();
}

}  // namespace

const Template& MiniBossBrute() {
    static const Template tmpl{"MiniBossBrute", BuildBrute};
    return tmpl;
}
const Template& MiniBossWarden() {
    static const Template tmpl{"MiniBossWarden", BuildWarden};
    return tmpl;
}
const Template& MiniBossStrike() {
    static const Template tmpl{"MiniBossStrike", BuildStrike};
    return tmpl;
}
const Template& MiniBossDeath() {
    static const Template tmpl{"MiniBossDeath", BuildDeath};
    return tmpl;
}

}  // namespace scenes::templates
