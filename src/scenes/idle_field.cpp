#include "scenes/idle_field.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "effects/destroy_effect.h"
#include "effects/flickering_lights_dimer.h"
#include "effects/rotate_objects.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"
#include "engine/visual/particle_system.h"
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
#include "ui/camera_constant_witdth.h"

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

// Drawing order of the field's things (higher draws over lower).
constexpr int kOrderField = 0;
constexpr int kOrderBeam = 5;
constexpr int kOrderBall = 10;
constexpr int kOrderBallText = 12;
constexpr int kOrderCoin = 14;
constexpr int kOrderProjectile = 15;
constexpr int kOrderHero = 16;
constexpr int kOrderEffect = 20;
constexpr int kOrderNumber = 40;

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
    text.sortingOrder = kOrderNumber;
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
    auto& look = root.AddComponent<engine::SpriteRenderer>();
    look.sprite = engine::Sprite{sprite};
    look.size = Vec2{2.2f * kCoinRadius, 2.2f * kCoinRadius};
    look.sortingOrder = kOrderCoin;
    root.AddComponent<Gold>();
}
const Template kGoldCoin{"GoldCoin", [](GameObject& r) { BuildCoin(r, "Gold", "coin"); }};
const Template kDiamondCoin{"DiamondCoin", [](GameObject& r) { BuildCoin(r, "Diamond", "diamond"); }};

// A one-shot burst that removes itself when its particles are done.
void BuildBurst(GameObject& root, int count, float speed, float size, float lifetime, Color color, const char* sprite) {
    engine::ParticleSettings settings;
    settings.duration = lifetime;
    settings.looping = false;
    settings.emissionRate = 0.0f;
    settings.burstCount = count;
    settings.startLifetime = lifetime;
    settings.startSpeed = speed;
    settings.startSize = size;
    settings.startColor = color;
    settings.sizeAtDeath = 0.1f;
    settings.colorOverLifetime = engine::Gradient::Between(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    settings.gravityModifier = 0.3f;
    settings.shapeRadius = 0.25f;
    settings.sprite = engine::Sprite{sprite};
    root.AddComponent<engine::ParticleSystem>(settings).sortingOrder = kOrderEffect;
}
const Template kExplosion{"Explosion", [](GameObject& root) {
    BuildBurst(root, 16, 4.0f, 0.28f, 0.45f, Color{1.0f, 0.9f, 0.6f, 1}, "spark");
    root.AddComponent<DestroyEffect>();
}};
// A boom ball's blast: a shock ring as wide as its sweep, and a shower of hot sparks.
const Template kBoomExplosion{"BoomExplosion", [](GameObject& root) {
    engine::ParticleSettings ring;
    ring.duration = 0.6f;  // the sparks below live this long: the effect goes when they do
    ring.looping = false;
    ring.emissionRate = 0.0f;
    ring.burstCount = 1;
    ring.startLifetime = 0.4f;
    ring.startSpeed = 0.0f;
    ring.startSize = 0.6f;
    ring.sizeAtDeath = 4.0f / 0.6f;  // the sweep's diameter
    ring.startColor = Color{1.0f, 0.6f, 0.25f, 1};
    ring.colorOverLifetime = engine::Gradient::Between(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    ring.shapeRadius = 0.0f;
    ring.sprite = engine::Sprite{"ring"};
    root.AddComponent<engine::ParticleSystem>(ring).sortingOrder = kOrderEffect;
    BuildBurst(Child(root, "Sparks"), 36, 7.0f, 0.34f, 0.6f, Color{1.0f, 0.55f, 0.2f, 1}, "spark");
    root.AddComponent<DestroyEffect>();
}};

// A mark shown on a ball of a special kind, in the ball's own units (its radius is 0.005).
GameObject& BallMark(GameObject& ball, const char* name, const char* sprite, Vec2 at, float size, bool over = true) {
    GameObject& mark = Child(ball, name, Vec3{at, 0.0f}, false);
    auto& look = mark.AddComponent<engine::SpriteRenderer>();
    look.sprite = engine::Sprite{sprite};
    look.size = Vec2{size, size};
    look.sortingOrder = over ? kOrderBallText + 1 : kOrderBall + 1;
    return mark;
}

const Template kBall{"Ball", [](GameObject& root) {
    root.SetLayer(engine::kEnemiesLayer);
    root.SetLocalScale(kBallBaseScale);
    root.AddComponent<engine::Rigidbody2D>();
    root.AddComponent<engine::CircleCollider2D>(kBallLocalRadius).SetBounciness(0.45f);
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Sprite{"ball"};
    sprite.size = Vec2{2.0f * kBallLocalRadius, 2.0f * kBallLocalRadius};
    sprite.sortingOrder = kOrderBall;
    auto& text = root.AddComponent<engine::TextMesh>();
    text.fontSize = 28.0f;
    text.worldUnitsPerPixel = 0.34f / (28.0f * kBallBaseScale);  // a 0.34-unit line on a ball of base size
    text.sortingOrder = kOrderBallText;
    Rock& rock = root.AddComponent<Rock>();
    rock.explosion = &kExplosion;
    rock.boomExplosion = &kBoomExplosion;
    rock.gold = &kGoldCoin;
    rock.diamond = {&kDiamondCoin};
    rock.sprite = &sprite;
    rock.textHp = &text;
    rock.colors.assign(std::begin(kBallColors), std::end(kBallColors));
    rock.keyColor = kKeyColor;
    rock.keyEffect = &BallMark(root, "KeyEffect", "key", {0.0f, 0.0052f}, 0.0045f);
    rock.boomEffect = &BallMark(root, "BoomEffect", "boom", {0.0f, 0.0f}, 0.0088f, false);
    rock.diamondEffect = &BallMark(root, "DiamondEffect", "diamond", {0.0f, 0.0046f}, 0.0042f);
    rock.hand = &BallMark(root, "Hand", "hand", {0.0042f, -0.0048f}, 0.0065f);
}};

void BuildProjectile(GameObject& root, float radius, bool bullet) {
    root.SetLayer(kProjectileLayer);
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    body.mass = 1.0f;
    body.bullet = true;
    root.AddComponent<engine::Rigidbody2D>(body);
    root.AddComponent<engine::CircleCollider2D>(radius).SetTrigger(true);
    auto& look = root.AddComponent<engine::SpriteRenderer>();
    look.sprite = engine::Sprite{bullet ? "bullet" : "nuke"};
    look.size = Vec2{2.4f * radius, 2.4f * radius};
    look.sortingOrder = kOrderProjectile;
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
    line.sortingOrder = kOrderBeam;
    // Sparks where the beam meets a ball, in the beam's colour.
    GameObject& hit = Child(beamObject, "HitEffect");
    engine::ParticleSettings sparks;
    sparks.duration = 1.0f;
    sparks.emissionRate = 24.0f;
    sparks.startLifetime = 0.25f;
    sparks.startSpeed = 2.5f;
    sparks.startSize = 0.16f;
    sparks.startColor = LookOf(kind).from;
    sparks.sizeAtDeath = 0.2f;
    sparks.colorOverLifetime = engine::Gradient::Between(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    sparks.shapeRadius = 0.05f;
    sparks.playOnAwake = false;
    sparks.maxParticles = 16;
    sparks.sprite = engine::Sprite{"spark"};
    hit.AddComponent<engine::ParticleSystem>(sparks).sortingOrder = kOrderEffect;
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
    auto& look = root.AddComponent<engine::SpriteRenderer>();
    look.sprite = engine::Sprite{"hero_" + kind};
    look.size = Vec2{1.0f, 1.0f};
    look.sortingOrder = kOrderHero;
    Player& player = root.AddComponent<Player>();
    player.LaserName = kind;
    player.color = engine::Gradient::Between(LookOf(kind).from, LookOf(kind).to);
    player.critText = &kCritNumber;
    player.normalText = &kDamageNumber;
    if (kind == "charger") {
        player.LaserCharger = AddBeam(root, player, kind, "LaserCharger", 0.35f).Handle();
        GameObject& glow = Child(root, "LaserChargerCharge", {0, 0.3f, 0});
        glow.SetLocalScale(50.0f);
        auto& glowLook = glow.AddComponent<engine::SpriteRenderer>();
        glowLook.sprite = engine::Sprite{"glow"};
        glowLook.color = LookOf(kind).from;
        glowLook.size = Vec2{0.016f, 0.016f};  // under the charge's scale of 50
        glowLook.sortingOrder = kOrderHero + 1;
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

GameObject& Look(engine::Engine& e, GameObject& parent, std::string name, const char* sprite, Vec2 center, Vec2 size,
                 Color color, float angleDegrees = 0.0f) {
    GameObject& object = e.CreateObject(std::move(name), &parent);
    object.SetPosition(Vec3{center, 0.0f});
    object.SetLocalRotation(engine::EulerDegrees(Vec3{0.0f, 0.0f, angleDegrees}));
    auto& look = object.AddComponent<engine::SpriteRenderer>();
    look.sprite = engine::Sprite{sprite};
    look.size = size;
    look.color = color;
    look.sortingOrder = kOrderField;
    return object;
}

// What the player sees of the field's fixtures: the ball floor's rail, the heroes' platform, the
// funnel's slopes and the collector with its breathing glow and a slowly turning ring.
void BuildFieldLooks(engine::Engine& e, GameObject& field) {
    const Color rail{0.45f, 0.55f, 1.0f, 0.55f};
    Look(e, field, "BallFloorRail", "wall", {0.0f, kBallFloorY - 0.05f}, {2.0f * kHalfWidth, 0.1f}, rail);
    Look(e, field, "HeroPlatform", "wall", {0.0f, kHeroY - 0.5f}, {2.0f * kHalfWidth, 0.16f}, Color{0.3f, 0.36f, 0.7f, 0.9f});
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 top{side * kHalfWidth, kFunnelTopY};
        const Vec2 bottom{side * kCollectorHalfWidth, kFunnelBottomY};
        const Vec2 along = bottom - top;
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        const float angle = std::atan2(along.y, along.x) * 57.29578f;
        Look(e, field, side < 0 ? "LeftSlope" : "RightSlope", "funnel", (top + bottom) * 0.5f, {length, 0.24f},
             Color{0.55f, 0.62f, 1.0f, 1.0f}, angle);
    }
    GameObject& bin = Look(e, field, "CollectorBin", "collector", {0.0f, kFunnelBottomY - 0.35f},
                           {2.0f * kCollectorHalfWidth + 0.5f, 1.0f}, Color{1, 1, 1, 1});
    engine::Light& light = bin.AddComponent<engine::Light>();
    light.color = Color{1.0f, 0.8f, 0.35f, 1.0f};
    light.intensity = 0.8f;
    light.range = 1.8f;
    FlickeringLightsDimer& breath = bin.AddComponent<FlickeringLightsDimer>();
    breath.offset = 0.75f;
    breath.amplitude = 0.25f;
    breath.frequency = 0.4f;
    breath.colorChannel = enColorchannels::red;  // only the intensity really breathes
    GameObject& ring = Look(e, bin, "CollectorRing", "ring", {0.0f, kFunnelBottomY - 0.35f}, {1.5f, 1.5f},
                            Color{1.0f, 0.85f, 0.4f, 0.35f});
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
    BuildFieldLooks(e, field);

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
