#include "scenes/idle_field.h"

#include <cmath>
#include <string>
#include <vector>

#include "effects/flickering_lights_dimer.h"
#include "effects/rotate_objects.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"
#include "engine/visual/sprite_renderer.h"
#include "field/border.h"
#include "field/destroyer.h"
#include "field/gold_collector.h"
#include "field/laser_manager.h"
#include "field/non_spawn_area.h"
#include "field/spawner.h"
#include "scenes/build_parts.h"
#include "scenes/field_measures.h"
#include "scenes/templates.h"
#include "screen/camera_constant_witdth.h"
#include "stages/mini_boss_border.h"
#include "stages/mini_boss_spawner.h"

namespace scenes {

namespace {

GameObject& StaticBox(engine::Engine& e, std::string name, Vec2 center, Vec2 size, int layer = engine::kDefaultLayer) {
    GameObject& object = e.CreateObject(std::move(name));
    object.SetLayer(layer);
    object.SetPosition(Vec3{center, 0.0f});
    object.AddComponent<engine::BoxCollider2D>(size);
    return object;
}

template <class Zone>
Zone& TriggerZone(engine::Engine& e, std::string name, Vec2 center, Vec2 size, int layer = engine::kDefaultLayer) {
    GameObject& object = StaticBox(e, std::move(name), center, size, layer);
    object.GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
    return object.AddComponent<Zone>();
}

// What the player sees of the field's fixtures: the ball floor's rail, the heroes' platform, the
// funnel's slopes and the collector with its breathing glow and a slowly turning ring.
void BuildFieldLooks(GameObject& field) {
    const Color rail{0.45f, 0.55f, 1.0f, 0.55f};
    Look(field, "BallFloorRail", "wall", {0.0f, kBallFloorY - 0.05f}, {2.0f * kHalfWidth, 0.1f}, rail, kOrderField);
    Look(field, "HeroPlatform", "wall", {0.0f, kHeroY - 0.5f}, {2.0f * kHalfWidth, 0.16f}, Color{0.3f, 0.36f, 0.7f, 0.9f},
         kOrderField);
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 top{side * kHalfWidth, kFunnelTopY};
        const Vec2 bottom{side * kCollectorHalfWidth, kFunnelBottomY};
        const Vec2 along = bottom - top;
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        const float angle = std::atan2(along.y, along.x) * 57.29578f;
        Look(field, side < 0 ? "LeftSlope" : "RightSlope", "funnel", (top + bottom) * 0.5f, {length, 0.24f},
             Color{0.55f, 0.62f, 1.0f, 1.0f}, kOrderField)
            .SetLocalRotation(engine::EulerDegrees(Vec3{0.0f, 0.0f, angle}));
    }
    GameObject& bin = Look(field, "CollectorBin", "collector", {0.0f, kFunnelBottomY - 0.35f},
                           {2.0f * kCollectorHalfWidth + 0.5f, 1.0f}, Color{1, 1, 1, 1}, kOrderField);
    engine::Light& light = bin.AddComponent<engine::Light>();
    light.color = Color{1.0f, 0.8f, 0.35f, 1.0f};
    light.intensity = 0.8f;
    light.range = 1.8f;
    FlickeringLightsDimer& breath = bin.AddComponent<FlickeringLightsDimer>();
    breath.offset = 0.75f;
    breath.amplitude = 0.25f;
    breath.frequency = 0.4f;
    breath.colorChannel = enColorchannels::red;  // only the intensity really breathes
    GameObject& ring = Look(bin, "CollectorRing", "ring", {0.0f, kFunnelBottomY - 0.35f}, {1.5f, 1.5f},
                            Color{1.0f, 0.85f, 0.4f, 0.35f}, kOrderField);
    ring.AddComponent<RotateObjects>().speedZ = 40.0f;
}

void SetUpLayers(engine::Engine& e) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(e);
    const int moving[] = {engine::kEnemiesLayer, kCoinLayer, kHeroLayer, kProjectileLayer};
    // Only the field's fixtures meet everything; the moving things keep to their own business.
    for (int a : moving)
        for (int b : moving) world.SetLayerCollision(a, b, false);
    world.SetLayerCollision(engine::kEnemiesLayer, engine::kEnemiesLayer, true);  // balls bounce off each other
    for (int layer : {kCoinLayer, kHeroLayer, kProjectileLayer}) world.SetLayerCollision(layer, kBallFloorLayer, false);
    for (int layer = 0; layer < engine::kLayerCount; ++layer)
        world.SetLayerCollision(kSpawnGuardLayer, layer, layer == engine::kEnemiesLayer);
    // The mini-boss's entry wall and its lid meet only "Enemies": never coins, heroes or projectiles.
    for (int layer = 0; layer < engine::kLayerCount; ++layer)
        world.SetLayerCollision(kMiniBossWallLayer, layer, layer == engine::kEnemiesLayer);
}

}  // namespace

void BuildIdleField(engine::Engine& e) {
    SetUpLayers(e);

    GameObject& camera = e.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    // 16 units tall at 60 degrees: distance = 8 / tan(30 degrees).
    camera.SetPosition(Vec3{0.0f, 0.0f, -kHalfHeight / 0.57735027f});
    camera.AddComponent<engine::Camera>().fieldOfView = 60.0f;
    camera.AddComponent<CameraConstantWitdth>();  // wider or taller screens keep the field's width

    GameObject& field = e.CreateObject("Field");
    // Walls at both sides, high enough that no ball leaves over them. A mini-boss striking one
    // ("Border") throws sparks.
    for (bool left : {true, false}) {
        GameObject& wall = StaticBox(e, left ? "LeftWall" : "RightWall", {(left ? -1.0f : 1.0f) * (kHalfWidth + 0.25f), 2.0f},
                                     {0.5f, 2.0f * kHalfHeight + 8.0f});
        wall.SetTag("Border");
        wall.SetParent(&field);
    }
    StaticBox(e, "BallFloor", {0.0f, kBallFloorY - 0.15f}, {2.0f * kHalfWidth, 0.3f}, kBallFloorLayer).SetParent(&field);

    // The funnel under the heroes: coins turn solid on it and roll into the collector.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& slope = e.CreateObject(side < 0 ? "LeftGolder" : "RightGolder", &field);
        slope.SetTag("Golder");
        slope.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{side * kHalfWidth, kFunnelTopY},
                                                                     {side * kCollectorHalfWidth, kFunnelBottomY}});
    }
    GameObject& collectorObject = StaticBox(e, "Collector", {0.0f, kFunnelBottomY - 0.3f}, {2.0f * kCollectorHalfWidth, 0.6f});
    collectorObject.SetParent(&field);
    collectorObject.GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
    GoldCollector& collector = collectorObject.AddComponent<GoldCollector>();
    collector.goldIncomeText = &templates::IncomeNumber();
    collector.diamondIncomeText = &templates::DiamondNumber();
    StaticBox(e, "CollectorFloor", {0.0f, kFunnelBottomY - 0.8f}, {2.0f * kCollectorHalfWidth + 0.4f, 0.2f}).SetParent(&field);
    BuildFieldLooks(field);

    // What leaves the field (projectiles that miss, anything that falls out) is removed.
    TriggerZone<Destroyer>(e, "TopDestroyer", {0.0f, kHalfHeight + 3.0f}, {2.0f * kHalfWidth + 4.0f, 2.0f}).Object().SetParent(&field);
    TriggerZone<Destroyer>(e, "BottomDestroyer", {0.0f, -kHalfHeight - 3.0f}, {2.0f * kHalfWidth + 4.0f, 2.0f}).Object().SetParent(&field);

    // The hero line and its two borders.
    for (bool left : {true, false}) {
        Border& border = TriggerZone<Border>(e, left ? "LeftBorder" : "RightBorder",
                                             {(left ? -1.0f : 1.0f) * (kHalfWidth - 0.6f), kHeroY}, {0.4f, 1.2f});
        border.Object().SetTag("Border");
        border.Object().SetParent(&field);
        border.isLeftBorder = left;
    }
    GameObject& lasers = e.CreateObject("LaserManager");
    lasers.SetPosition(Vec3{0.0f, kHeroY, 0.0f});
    LaserManager& manager = lasers.AddComponent<LaserManager>();
    manager.laserRegularPrefab = &templates::Hero("regular");
    manager.laserCritPrefab = &templates::Hero("crit");
    manager.laserSplashPrefab = &templates::Hero("splash");
    manager.laserBlasterPrefab = &templates::Hero("blaster");
    manager.laserChargerPrefab = &templates::Hero("charger");

    // The spawner near the top, with its guard zone around the drop point.
    GameObject& spawnerObject = e.CreateObject("Spawner");
    spawnerObject.SetPosition(Vec3{0.0f, kSpawnY, 0.0f});
    NonSpawnArea& guard = TriggerZone<NonSpawnArea>(e, "NonSpawnArea", {0.0f, kSpawnY}, {3.0f, 2.2f}, kSpawnGuardLayer);
    Spawner& spawner = spawnerObject.AddComponent<Spawner>();
    spawner.rock = &templates::Ball();
    spawner.spawnArea = engine::RefTo(guard);

    // The mini-boss comes in at the top, through its entry wall (wall to wall, over the whole of a
    // new mini-boss), which closes over it once it is inside: walls, ball floor and entry wall
    // then hold it in the field for its whole fight (docs/stages.md, "The mini-boss fight"). The
    // HP display is the interface's (BuildMiniBossDisplay hands it to the spawner).
    GameObject& entry = StaticBox(e, "MiniBossBorder", {0.0f, 0.5f * (kArenaTopY + kEntryWallTopY)},
                                  {2.0f * kHalfWidth + 1.0f, kEntryWallTopY - kArenaTopY}, kMiniBossWallLayer);
    entry.GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
    entry.SetTag("Border");
    entry.SetParent(&field);
    entry.AddComponent<MiniBossBorder>();
    // A lid over the entry wall, out of sight: a mini-boss pushed upwards as it comes in (by the
    // last balls of the stage before, still dying round the drop point) must not rise into the
    // top destroyer. No ball ever climbs this high.
    StaticBox(e, "MiniBossLid", {0.0f, kEntryWallTopY + 0.25f}, {2.0f * kHalfWidth + 1.0f, 0.5f}, kMiniBossWallLayer)
        .SetParent(&field);
    GameObject& miniBossObject = e.CreateObject("MiniBossSpawner");
    miniBossObject.SetPosition(Vec3{0.0f, kMiniBossSpawnY, 0.0f});
    MiniBossSpawner& miniBoss = miniBossObject.AddComponent<MiniBossSpawner>();
    miniBoss.miniBosses = {&templates::MiniBossBrute(), &templates::MiniBossWarden()};
    miniBoss.diamond = {&templates::DiamondCoin()};
    miniBoss.effectOnContact = &templates::MiniBossStrike();
    miniBoss.effectOnDeath = &templates::MiniBossDeath();
    miniBoss.force = kMiniBossPush;
}

}  // namespace scenes
