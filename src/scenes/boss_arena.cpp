// The "Boss" scene: one fight of Global::activeBoss. The arena is the idle field's frame (camera,
// width, walls, destroyers) without its floor, funnel and collector: the boss wanders between its
// waypoints in the upper part, the hero runs after the finger in its drag area in the lower part,
// and thrown balls that get past the hero fall out at the bottom (where a healing boss hears of
// them). Over it, the boss's bar with the pause button and the opening's name banner.
// docs/boss-fight.md gives the reasons for the measures and the layers.

#include <cctype>
#include <string>

#include "boss/boss_manager.h"
#include "boss/opacity_boss_tween.h"
#include "boss/player_for_boss.h"
#include "boss/scale_boss_tween.h"
#include "core/global.h"
#include "effects/flickering_lights_dimer.h"
#include "effects/rotate_objects.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"
#include "engine/visual/sprite_renderer.h"
#include "field/destroyer.h"
#include "popups/escape_key.h"
#include "scenes/field_measures.h"
#include "scenes/interface_parts.h"
#include "scenes/templates.h"
#include "screen/camera_constant_witdth.h"
#include "screen/safe_area.h"
#include "screen/show_fps.h"

namespace scenes {

namespace {

// ---- the arena (world units) ----
// The waypoints: the boss keeps to the upper half, clear of the bar at the top and of the drag
// area below (its lowest point stays over a unit above the area's top).
const Vec2 kBossSpots[] = {{-2.6f, 4.8f}, {0.0f, 5.2f}, {2.6f, 4.8f}, {-2.8f, 2.6f},
                           {0.0f, 3.0f},  {2.8f, 2.6f}, {-1.4f, 1.4f}, {1.4f, 1.4f}};
const Color kArenaSky{0.10f, 0.04f, 0.13f, 1.0f};  // a dusk of plum, not the idle field's night blue
const Color kZoneTint{0.45f, 0.80f, 1.0f, 0.55f};
const Color kPitTint{1.0f, 0.36f, 0.18f, 0.75f};
const Color kRailTint{0.85f, 0.35f, 0.75f, 0.45f};

// ---- the interface (canvas units) ----
constexpr float kHudMargin = 12.0f;
constexpr float kHudHeight = 176.0f;
constexpr float kBadgeSize = 144.0f;
constexpr float kPauseSize = 124.0f;
constexpr float kBarLeft = 176.0f;
constexpr float kBarRightSpace = 168.0f;  // the pause button's room
constexpr float kRim = 8.0f;
const Color kRimRed{0.95f, 0.32f, 0.40f, 1.0f};

GameObject& StaticBox(engine::Engine& e, GameObject& parent, std::string name, Vec2 center, Vec2 size, int layer) {
    GameObject& object = e.CreateObject(std::move(name), &parent);
    object.SetLayer(layer);
    object.SetPosition(Vec3{center, 0.0f});
    object.AddComponent<engine::BoxCollider2D>(size);
    return object;
}

// A light whose intensity breathes on a slow sine (never a random flicker: the fight's random
// numbers stay the game's).
void Breathing(GameObject& object, Color color, float intensity, float range, float frequency, float phase) {
    auto& light = object.AddComponent<engine::Light>();
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    FlickeringLightsDimer& breath = object.AddComponent<FlickeringLightsDimer>();
    breath.offset = 0.75f;
    breath.amplitude = 0.25f;
    breath.frequency = frequency;
    breath.phase = phase;
    breath.colorChannel = enColorchannels::red;  // only the intensity really breathes
}

// The boss arena's layers: the hero meets only the boss and its balls, its drag area meets
// nothing, and the hero copies' own layer and the projectiles keep off "Enemies" as in the
// idle field. Only pairs the idle field sets again on its load, or pairs of the arena's own
// layers, are changed: the physics world outlives the scene.
void SetUpLayers(engine::Engine& e) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(e);
    for (int layer = 0; layer < engine::kLayerCount; ++layer) {
        world.SetLayerCollision(kBossHeroLayer, layer, layer == engine::kEnemiesLayer);
        world.SetLayerCollision(kBossDragAreaLayer, layer, false);
    }
    world.SetLayerCollision(engine::kEnemiesLayer, engine::kEnemiesLayer, true);
    world.SetLayerCollision(kHeroLayer, engine::kEnemiesLayer, false);
    world.SetLayerCollision(kProjectileLayer, engine::kEnemiesLayer, false);
}

void BuildCamera(engine::Engine& e) {
    GameObject& camera = e.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.SetPosition(Vec3{0.0f, 0.0f, -kHalfHeight / 0.57735027f});  // 16 units tall at 60 degrees
    engine::Camera& view = camera.AddComponent<engine::Camera>();
    view.fieldOfView = 60.0f;
    view.backgroundColor = kArenaSky;
    camera.AddComponent<CameraConstantWitdth>();
}

// The frame: walls at both sides, the destroyers above (projectiles that miss) and below (balls
// that got past the hero), the waypoints and what the player sees of them.
void BuildFrame(engine::Engine& e, GameObject& arena) {
    for (bool left : {true, false}) {
        const float x = (left ? -1.0f : 1.0f) * (kHalfWidth + 0.25f);
        StaticBox(e, arena, left ? "LeftWall" : "RightWall", {x, 2.0f}, {0.5f, 2.0f * kHalfHeight + 8.0f}, engine::kDefaultLayer);
        Look(arena, left ? "LeftRail" : "RightRail", "wall", {(left ? -1.0f : 1.0f) * (kHalfWidth - 0.05f), 0.0f},
             {0.1f, 2.0f * kHalfHeight + 6.0f}, kRailTint, kOrderField);
    }
    for (bool top : {true, false}) {
        GameObject& zone = StaticBox(e, arena, top ? "TopDestroyer" : "BottomDestroyer",
                                     {0.0f, (top ? 1.0f : -1.0f) * (kHalfHeight + 3.0f)}, {2.0f * kHalfWidth + 4.0f, 2.0f},
                                     engine::kDefaultLayer);
        zone.GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
        zone.AddComponent<Destroyer>();
    }
    GameObject& spots = e.CreateObject("BossSpots", &arena);
    int i = 0;
    for (const Vec2& at : kBossSpots) {
        GameObject& spot = e.CreateObject("Spot" + std::to_string(i++), &spots);
        spot.SetTag("BossSpot");
        spot.SetPosition(Vec3{at, 0.0f});
    }

    // The pit the escaped balls fall into glows at the bottom edge; two lamps breathe high up.
    GameObject& pit =
        Look(arena, "Pit", "boss_pit", {0.0f, -kHalfHeight + 0.6f}, {2.0f * kHalfWidth + 0.6f, 2.4f}, kPitTint, kOrderField);
    Breathing(pit, Color{1.0f, 0.35f, 0.2f, 1}, 0.7f, 3.0f, 0.35f, 0.0f);
    for (bool left : {true, false}) {
        GameObject& lamp = e.CreateObject(left ? "LeftLamp" : "RightLamp", &arena);
        lamp.SetPosition(Vec3{(left ? -1.0f : 1.0f) * (kHalfWidth - 0.4f), 6.6f, 0.0f});
        Breathing(lamp, Color{0.85f, 0.4f, 1.0f, 1}, 0.55f, 2.6f, 0.25f, left ? 0.0f : 2.0f);
    }
}

// The hero, its drag area and its shield.
PlayerForBoss& BuildHero(engine::Engine& e, GameObject& arena) {
    const Vec2 areaCentre{0.0f, 0.5f * (kBossDragTopY + kBossDragBottomY)};
    const Vec2 areaSize{2.0f * kBossDragHalfWidth, kBossDragTopY - kBossDragBottomY};
    GameObject& area = StaticBox(e, arena, "DragArea", areaCentre, areaSize, kBossDragAreaLayer);
    engine::BoxCollider2D& areaBox = *area.GetComponent<engine::BoxCollider2D>();
    areaBox.SetTrigger(true);
    Look(area, "Zone", "boss_zone", areaCentre, areaSize, kZoneTint, kOrderField);

    GameObject& hero = e.CreateObject("Hero");
    hero.SetTag("Player");
    hero.SetLayer(kBossHeroLayer);
    hero.SetPosition(Vec3{0.0f, kBossHeroY, 0.0f});
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    body.locks = engine::AxisLocks::FreezeAll;  // without a laser the hero stays where it stands
    body.sleepingAllowed = false;
    hero.AddComponent<engine::Rigidbody2D>(body);
    hero.AddComponent<engine::CircleCollider2D>(0.42f).SetTrigger(true);
    GameObject& shield = Look(hero, "Shield", "shield", {0.0f, kBossHeroY}, {1.5f, 1.5f}, Color{0.45f, 0.9f, 1.0f, 0.9f},
                              kOrderHero + 1);
    shield.AddComponent<RotateObjects>().speedZ = 90.0f;
    shield.SetActive(false);

    PlayerForBoss& player = hero.AddComponent<PlayerForBoss>();
    player.heroArea = engine::RefTo(static_cast<engine::Collider&>(areaBox));
    player.shield = shield.Handle();
    for (const char* kind : {"regular", "crit", "splash", "blaster", "charger"}) player.lasers.push_back(&templates::Hero(kind));
    return player;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The boss's bar across the top: its face and name, the bar with the hit points left and in all,
// and the pause button at the right.
void BuildHud(GameObject& safeArea, BossManager& manager, const std::string& boss) {
    GameObject& hud = CreateElement(safeArea, "BossHud",
                                    RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, kHudMargin}, {-2 * kHudMargin, kHudHeight}});
    AddImage(hud, "rounded", kPanel, false);

    GameObject& badge = CreateElement(hud, "Badge", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {kBadgeSize, kBadgeSize}});
    AddImage(badge, "circle", kBossLook, false);
    GameObject& face = CreateElement(badge, "Face", RectDef::Fill());
    face.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-14, -14};
    AddImage(face, ("boss_" + Lower(boss)).c_str(), kWhite, false);

    const float barWidth = 1080.0f - 2 * kHudMargin - kBarLeft - kBarRightSpace;
    Label(hud, "Title", RectDef::Box({kBarLeft + 8, 14}, {barWidth - 16, 48}), Upper(boss), 40, kBannerGold,
          engine::TextAlignment::Left);
    const HpBarParts bar = BuildHpBar(hud, RectDef::Box({kBarLeft, 72}, {barWidth, 80}),
                                      HpBarDef{.rim = 6, .textWidth = 300, .fontSize = 40, .minFontSize = 26});

    GameObject& pause = CreateElement(hud, "Pause", RectDef{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-22, 0}, {kPauseSize, kPauseSize}});
    AddImage(pause, "pill", kRimRed);
    pause.AddComponent<engine::Button>().AddListener(&manager, &BossManager::onPause);
    pause.AddComponent<EscapePress>();  // Escape pauses the fight too
    GameObject& pauseFace = CreateElement(pause, "Face", RectDef::Fill());
    pauseFace.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-2 * kRim, -2 * kRim};
    AddImage(pauseFace, "pill", kPanel, false);
    GameObject& icon = CreateElement(pause, "Icon", RectDef{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}});
    AddImage(icon, "pause", kWhite, false);

    manager.BossHp = engine::RefTo(bar.fill);
    manager.BossHpText = engine::RefTo(bar.hp);
    manager.BossHpAllText = engine::RefTo(bar.hpAll);
}

// The opening: the boss's name grows in over the dark backdrop, with the one thing to know.
void BuildOpening(GameObject& safeArea) {
    GameObject& banner = CreateElement(safeArea, "NameBanner",
                                       RectDef{{0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0, 0}, {960, 170}});
    AddText(banner, "Boss", 120, kBannerGold).raycastTarget = false;
    GameObject& hint = CreateElement(banner, "Hint", RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 8}, {960, 80}});
    AddText(hint, "DODGE THE BALLS!", 56, kWhite).raycastTarget = false;
    banner.AddComponent<ScaleBossTween>();
}

}  // namespace

void BuildBossArena(engine::Engine& e) {
    SetUpLayers(e);
    BuildCamera(e);
    // The arena is built for one fight, that of the boss the roster made the active one.
    const std::string boss = Global::instance != nullptr ? Global::instance->activeBoss : std::string("Orange");

    GameObject& arena = e.CreateObject("Arena");
    BuildFrame(e, arena);
    GameObject& gameArea = e.CreateObject("GameArea");
    gameArea.SetPosition(Vec3{0.0f, kBossGameAreaY, 0.0f});

    GameObject& managerObject = e.CreateObject("BossManager");
    BossManager& manager = managerObject.AddComponent<BossManager>();
    manager.bossPrefabs = templates::Bosses();
    manager.gameArea = gameArea.Handle();

    PlayerForBoss& hero = BuildHero(e, arena);
    hero.bossManager = engine::RefTo(manager);

    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The backdrop first, so the bar and the banner draw over it; it never catches the pointer.
    Backdrop(canvas, "OpeningBackdrop").AddComponent<OpacityBossTween>();
    GameObject& safeArea = CreateElement(canvas, "SafeArea", RectDef::Fill());
    safeArea.AddComponent<SafeArea>();
    BuildHud(safeArea, manager, boss);
    BuildOpening(safeArea);
#ifndef NDEBUG
    e.CreateObject("FrameRate").AddComponent<ShowFPS>();
#endif
}

}  // namespace scenes
