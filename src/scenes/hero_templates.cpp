// The heroes' templates: one per laser kind, with its beam, its charger glow or its launcher.

#include <map>
#include <stdexcept>
#include <string>

#include "effects/swing_objects.h"
#include "engine/core/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "field/hero_bullet_spawner.h"
#include "field/laser_beam.h"
#include "field/nuke_spawner.h"
#include "field/player.h"
#include "scenes/build_parts.h"
#include "scenes/field_measures.h"
#include "scenes/templates.h"

namespace scenes::templates {

namespace {

// One row of the colour table. `from` and `to` become the two ends of the player's gradient,
// `from` alone also tints the hit sparks and the charger's glow, and `material` names the beam's
// material.
struct HeroLook {
    Color from, to;
    const char* material;
};
// The table is built once, on the first call. at() throws std::out_of_range for a kind without a
// row, so a new laser kind needs a row here as well as an entry in Hero()'s list.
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
    // A turn of -90 degrees about x carries the local z axis onto +y, so what runs along the
    // object's z runs up the field.
    beamObject.SetLocalRotation(engine::EulerDegrees(Vec3{-90.0f, 0.0f, 0.0f}));
    engine::LineRenderer& line = beamObject.AddComponent<engine::LineRenderer>();
    line.widthMultiplier = width;
    engine::Material look(LookOf(kind).material);
    look.beam = true;
    line.materials = {look};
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
    // At 24 sparks a second living 0.25 s each, about 24 x 0.25 = 6 are alive at once, well under
    // this cap.
    sparks.maxParticles = 16;
    sparks.sprite = engine::Sprite{"spark"};
    hit.AddComponent<engine::ParticleSystem>(sparks).sortingOrder = kOrderEffect;
    LaserBeam& beam = beamObject.AddComponent<LaserBeam>();
    beam.player = engine::RefTo(player);
    // The field is 2 * kHalfHeight tall, so a beam can cross all of it with 2 units to spare.
    beam.MaxLength = 2.0f * kHalfHeight + 2.0f;
    beam.HitEffect = hit.Handle();
    beam.HitOffset = 0.1f;
    return beamObject;
}

// The hint a new game shows on its first hero until the first drag: a hand sliding left and
// right under the hero, and a caption below it. Both start hidden; the hero shows them.
void AddSwipeHint(GameObject& hero, Player& player) {
    GameObject& hand = Child(hero, "SwipeHand", {0.0f, -0.55f, 0.0f}, false);
    auto& handLook = hand.AddComponent<engine::SpriteRenderer>();
    handLook.sprite = engine::Sprite{"hand"};
    handLook.size = Vec2{0.75f, 0.75f};
    handLook.sortingOrder = kOrderNumber;
    SwingObjects& swing = hand.AddComponent<SwingObjects>();
    swing.amplitude = 1.1f;
    swing.period = 1.8f;
    GameObject& caption = Child(hero, "SwipeText", {0.0f, -1.2f, 0.0f}, false);
    engine::TextMesh& text = caption.AddComponent<engine::TextMesh>();
    text.text = "DRAG TO AIM";
    text.color = Color{1.0f, 1.0f, 1.0f, 0.92f};
    text.fontSize = 32;
    text.worldUnitsPerPixel = 0.34f / 32.0f;  // a 0.34-unit line
    text.sortingOrder = kOrderNumber;
    player.swipeGuide = hand.Handle();
    player.swipeGuideText = caption.Handle();
}

// Gives the root the parts every kind shares, then branches: the charger gets a wide beam and a
// glow, the blaster a bullet launcher and no beam, and the other kinds a beam, with a nuke
// launcher added for splash. The Player has to be added before the branches, because the beams and
// launchers keep a reference to it.
void BuildHero(GameObject& root, const std::string& kind) {
    root.SetTag("Player");
    root.SetLayer(kHeroLayer);
    engine::Rigidbody2DDef body;
    // Without gravity, and with y and rotation locked below, the body can only slide sideways
    // along the hero line.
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
    if (kind == "regular") AddSwipeHint(root, player);
    player.color = engine::Gradient::Between(LookOf(kind).from, LookOf(kind).to);
    player.critText = &CritNumber();
    player.normalText = &DamageNumber();
    if (kind == "charger") {
        // Only the charger's beam is handed to the player as a handle; the other branch ignores
        // what AddBeam returns.
        player.LaserCharger = AddBeam(root, player, kind, "LaserCharger", 0.35f).Handle();
        GameObject& glow = Child(root, "LaserChargerCharge", {0, 0.3f, 0});
        // The scale and the sprite size below belong together: 50 x 0.016 gives a glow 0.8 units
        // across, so a change to one needs a change to the other.
        glow.SetLocalScale(50.0f);
        auto& glowLook = glow.AddComponent<engine::SpriteRenderer>();
        glowLook.sprite = engine::Sprite{"glow"};
        glowLook.color = LookOf(kind).from;
        glowLook.size = Vec2{0.016f, 0.016f};  // under the charge's scale of 50
        // One step above the hero's own order, so the glow draws over its body.
        glowLook.sortingOrder = kOrderHero + 1;
        player.LaserChargerCharge = glow.Handle();
    } else if (kind == "blaster") {
        HeroBulletSpawner& launcher = Child(root, "Launcher", {0, 0.5f, 0}).AddComponent<HeroBulletSpawner>();
        launcher.player = engine::RefTo(player);
        launcher.nuke = &Bullet();
    } else {
        AddBeam(root, player, kind, "Beam", kind == "crit" ? 0.12f : 0.18f);
        if (kind == "splash") {
            NukeSpawner& launcher = Child(root, "Launcher", {0, 0.5f, 0}).AddComponent<NukeSpawner>();
            launcher.player = engine::RefTo(player);
            launcher.nuke = &Nuke();
        }
    }
}
}  // namespace

// The map is built on the first call and lives until the program ends, so callers may keep the
// address of the returned template. Asking for a template builds no hero: BuildHero runs when the
// template's function is called with a root. An unknown kind throws.
const Template& Hero(std::string_view kind) {
    // std::less<> lets find() compare a string_view directly, without making a std::string first.
    static const std::map<std::string, Template, std::less<>> heroes = [] {
        std::map<std::string, Template, std::less<>> made;
        for (const auto& [name, templateName] : {std::pair{"regular", "RegularHero"}, std::pair{"crit", "CritHero"},
                                                 std::pair{"splash", "SplashHero"}, std::pair{"blaster", "BlasterHero"},
                                                 std::pair{"charger", "ChargerHero"}}) {
            // The lambda below keeps its own std::string, the type BuildHero takes, so building a
            // hero later does not depend on this loop.
            const std::string laser = name;
            made.emplace(laser, Template{templateName, [laser](GameObject& root) { BuildHero(root, laser); }});
        }
        return made;
    }();
    const auto it = heroes.find(kind);
    if (it == heroes.end()) throw std::out_of_range("no hero template of laser kind \"" + std::string(kind) + "\"");
    return it->second;
}

}  // namespace scenes::templates
