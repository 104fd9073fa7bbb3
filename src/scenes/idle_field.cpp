#include "scenes/idle_field.h"

#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/camera.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "field/border.h"
#include "field/destroyer.h"
#include "field/gold.h"
#include "field/gold_collector.h"
#include "field/gold_text.h"
#include "field/hero_bullet.h"
#include "field/hero_bullet_spawner.h"
#include "field/laser_beam.h"
#include "field/laser_manager.h"
#include "field/non_spawn_area.h"
#include "field/nuke_script.h"
#include "field/nuke_spawner.h"
#include "field/player.h"
#include "field/rock.h"
#include "field/spawner.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Template;
using engine::Vec2;
using engine::Vec3;

// ---- the field's measures (world units; the play plane is z = 0) ----
constexpr float kHalfWidth = 4.5f;    // the field is 9 wide: the camera keeps this width
constexpr float kHalfHeight = 8.0f;   // and 16 tall on a 9:16 screen
constexpr float kSpawnY = 6.0f;
constexpr float kBallFloorY = -4.3f;  // balls bounce here, above the heroes
constexpr float kHeroY = -5.4f;
constexpr float kFunnelTopY = -6.2f;  // coins roll down the funnel into the collector
constexpr float kFunnelBottomY = -7.2f;
constexpr float kCollectorHalfWidth = 1.0f;
constexpr float kBallBaseScale = 85.0f;  // under the unit-scale spawner; sizes make it 127.5 to 212.5
constexpr float kBallLocalRadius = 0.005f;
constexpr float kCoinRadius = 0.2f;

const Color kBallColors[] = {{0.30f, 0.62f, 1.00f, 1}, {0.36f, 0.85f, 0.55f, 1}, {0.78f, 0.45f, 1.00f, 1},
                             {1.00f, 0.55f, 0.35f, 1}, {0.25f, 0.85f, 0.90f, 1}};
const Color kKeyColor{1.0f, 0.84f, 0.2f, 1.0f};

GameObject& Child(GameObject& parent, std::string name, Vec3 localPosition = {0, 0, 0}, bool active = true) {
    GameObject& child = parent.GetEngine().CreateObject(std::move(name), &parent);
    child.SetLocalPosition(localPosition);
    child.SetActive(active);
    return child;
}

// ---- templates ----

void BuildNumber(GameObject& root, bool crit, Color color) {
    engine::TextMesh& text = root.AddComponent<engine::TextMesh>();
    text.color = color;
    text.fontSize = crit ? 44.0f : 34.0f;
    root.AddComponent<GoldText>().isCrit = crit;
}
const Template kIncomeNumber{"IncomeNumber", [](GameObject& r) { BuildNumber(r, false, {1.0f, 0.86f, 0.25f, 1}); }};
const Template kDiamondNumber{"DiamondNumber", [](GameObject& r) { BuildNumber(r, false, {0.55f, 0.9f, 1.0f, 1}); }};
const Template kDamageNumber{"DamageNumber", [](GameObject& r) { BuildNumber(r, false, {1, 1, 1, 1}); }};
const Template kCritNumber{"CritNumber", [](GameObject& r) { BuildNumber(r, true, {1.0f, 0.3f, 0.25f, 1}); }};

void BuildCoin(GameObject& root, const char* tag, const char* sprite) {
    root.SetTag(tag);
    root.SetLayer(kCoinLayer);
    root.AddComponent<engine::Rigidbody2D>();
    root.AddComponent<engine::CircleCollider2D>(kCoinRadius).SetTrigger(true);
    root.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite{sprite};
    root.AddComponent<Gold>();
}
const Template kGoldCoin{"GoldCoin", [](GameObject& r) { BuildCoin(r, "Gold", "coin"); }};
const Template kDiamondCoin{"DiamondCoin", [](GameObject& r) { BuildCoin(r, "Diamond", "diamond"); }};

const Template kBall{"Ball", [](GameObject& root) {
    root.SetLayer(engine::kEnemiesLayer);
    root.SetLocalScale(kBallBaseScale);
    root.AddComponent<engine::Rigidbody2D>();
    root.AddComponent<engine::CircleCollider2D>(kBallLocalRadius).SetBounciness(0.45f);
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Sprite{"ball"};
    auto& text = root.AddComponent<engine::TextMesh>();
    text.fontSize = 28.0f;
    Rock& rock = root.AddComponent<Rock>();
    rock.gold = &kGoldCoin;
    rock.diamond = {&kDiamondCoin};
    rock.sprite = &sprite;
    rock.textHp = &text;
    rock.colors.assign(std::begin(kBallColors), std::end(kBallColors));
    rock.keyColor = kKeyColor;
    rock.keyEffect = &Child(root, "KeyEffect", {}, false);
    rock.boomEffect = &Child(root, "BoomEffect", {}, false);
    rock.diamondEffect = &Child(root, "DiamondEffect", {}, false);
    rock.hand = &Child(root, "Hand", {}, false);
}};

void BuildProjectile(GameObject& root, float radius, bool bullet) {
    root.SetLayer(kProjectileLayer);
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    body.mass = 1.0f;
    body.bullet = true;
    root.AddComponent<engine::Rigidbody2D>(body);
    root.AddComponent<engine::CircleCollider2D>(radius).SetTrigger(true);
    root.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite{bullet ? "bullet" : "nuke"};
    if (bullet) {
        root.AddComponent<HeroBullet>();
    } else {
        root.AddComponent<NukeScript>();
    }
}
const Template kNuke{"Nuke", [](GameObject& r) { BuildProjectile(r, 0.25f, false); }};
const Template kBullet{"Bullet", [](GameObject& r) { BuildProjectile(r, 0.15f, true); }};

struct HeroLook {
    Color from, to;
    const char* material;
};
HeroLook LookOf(const std::string& kind) {
    static const std::map<std::string, HeroLook> looks = {
        {"regular", {{0.4f, 0.9f, 1.0f, 1}, {0.2f, 0.5f, 1.0f, 0.6f}, "laser_blue"}},
        {"crit", {{1.0f, 0.4f, 0.3f, 1}, {1.0f, 0.1f, 0.1f, 0.6f}, "laser_red"}},
        {"splash", {{0.6f, 1.0f, 0.4f, 1}, {0.2f, 0.8f, 0.2f, 0.6f}, "laser_green"}},
        {"blaster", {{1.0f, 0.9f, 0.4f, 1}, {1.0f, 0.6f, 0.1f, 0.6f}, "laser_yellow"}},
        {"charger", {{0.9f, 0.5f, 1.0f, 1}, {0.6f, 0.2f, 1.0f, 0.6f}, "laser_purple"}},
    };
    return looks.at(kind);
}

// A laser beam child of `hero`, pointing up the field.
GameObject& AddBeam(GameObject& hero, Player& player, const std::string& kind, const char* name, float width) {
    GameObject& beamObject = Child(hero, name, {0, 0.3f, 0});
    beamObject.SetLocalRotation(engine::EulerDegrees(Vec3{-90.0f, 0.0f, 0.0f}));
    engine::LineRenderer& line = beamObject.AddComponent<engine::LineRenderer>();
    line.widthMultiplier = width;
    line.materials = {engine::Material(LookOf(kind).material)};
    GameObject& hit = Child(beamObject, "HitEffect");
    LaserBeam& beam = beamObject.AddComponent<LaserBeam>();
    beam.player = engine::RefTo(player);
    beam.MaxLength = 2.0f * kHalfHeight + 2.0f;
    beam.HitEffect = hit.Handle();
    beam.HitOffset = 0.1f;
    return beamObject;
}

void BuildHero(GameObject& root, const std::string& kind) {
    root.SetTag("Player");
    root.SetLayer(kHeroLayer);
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    body.locks = engine::AxisLocks::FreezeRotation | engine::AxisLocks::FreezePositionY;
    root.AddComponent<engine::Rigidbody2D>(body);
    root.AddComponent<engine::CircleCollider2D>(0.4f);
    root.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite{"hero_" + kind};
    Player& player = root.AddComponent<Player>();
    player.LaserName = kind;
    player.color = engine::Gradient::Between(LookOf(kind).from, LookOf(kind).to);
    player.critText = &kCritNumber;
    player.normalText = &kDamageNumber;
    if (kind == "charger") {
        player.LaserCharger = AddBeam(root, player, kind, "LaserCharger", 0.35f).Handle();
        GameObject& glow = Child(root, "LaserChargerCharge", {0, 0.3f, 0});
        glow.SetLocalScale(50.0f);
        glow.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite{"glow"};
        player.LaserChargerCharge = glow.Handle();
    } else if (kind == "blaster") {
        HeroBulletSpawner& launcher = Child(root, "Launcher", {0, 0.5f, 0}).AddComponent<HeroBulletSpawner>();
        launcher.player = engine::RefTo(player);
        launcher.nuke = &kBullet;
    } else {
        AddBeam(root, player, kind, "Beam", kind == "crit" ? 0.12f : 0.18f);
        if (kind == "splash") {
            NukeSpawner& launcher = Child(root, "Launcher", {0, 0.5f, 0}).AddComponent<NukeSpawner>();
            launcher.player = engine::RefTo(player);
            launcher.nuke = &kNuke;
        }
    }
}
const Template kRegularHero{"RegularHero", [](GameObject& r) { BuildHero(r, "regular"); }};
const Template kCritHero{"CritHero", [](GameObject& r) { BuildHero(r, "crit"); }};
const Template kSplashHero{"SplashHero", [](GameObject& r) { BuildHero(r, "splash"); }};
const Template kBlasterHero{"BlasterHero", [](GameObject& r) { BuildHero(r, "blaster"); }};
const Template kChargerHero{"ChargerHero", [](GameObject& r) { BuildHero(r, "charger"); }};

// ---- placements ----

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
}

}  // namespace

void BuildIdleField(engine::Engine& e) {
    SetUpLayers(e);

    GameObject& camera = e.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    // 16 units tall at 60 degrees: distance = 8 / tan(30 degrees).
    camera.SetPosition(Vec3{0.0f, 0.0f, -kHalfHeight / 0.57735027f});
    camera.AddComponent<engine::Camera>().fieldOfView = 60.0f;

    GameObject& field = e.CreateObject("Field");
    // Walls at both sides, high enough that no ball leaves over them.
    StaticBox(e, "LeftWall", {-kHalfWidth - 0.25f, 2.0f}, {0.5f, 2.0f * kHalfHeight + 8.0f}).SetParent(&field);
    StaticBox(e, "RightWall", {kHalfWidth + 0.25f, 2.0f}, {0.5f, 2.0f * kHalfHeight + 8.0f}).SetParent(&field);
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
    collector.goldIncomeText = &kIncomeNumber;
    collector.diamondIncomeText = &kDiamondNumber;
    StaticBox(e, "CollectorFloor", {0.0f, kFunnelBottomY - 0.8f}, {2.0f * kCollectorHalfWidth + 0.4f, 0.2f}).SetParent(&field);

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
    manager.laserRegularPrefab = &kRegularHero;
    manager.laserCritPrefab = &kCritHero;
    manager.laserSplashPrefab = &kSplashHero;
    manager.laserBlasterPrefab = &kBlasterHero;
    manager.laserChargerPrefab = &kChargerHero;

    // The spawner near the top, with its guard zone around the drop point.
    GameObject& spawnerObject = e.CreateObject("Spawner");
    spawnerObject.SetPosition(Vec3{0.0f, kSpawnY, 0.0f});
    NonSpawnArea& guard = TriggerZone<NonSpawnArea>(e, "NonSpawnArea", {0.0f, kSpawnY}, {3.0f, 2.2f}, kSpawnGuardLayer);
    Spawner& spawner = spawnerObject.AddComponent<Spawner>();
    spawner.rock = &kBall;
    spawner.spawnArea = engine::RefTo(guard);
}

}  // namespace scenes
