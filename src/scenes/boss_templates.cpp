// The boss fight's templates: one boss per roster name, the ball the bosses throw, the floating
// amount of a heal and the burst of a beaten boss.
//
// A boss template is a still root (the BossPrefab, where the boss was placed) holding the boss
// itself, which wanders and spins: its body on "Enemies" with a trigger circle tagged "Boss", its
// BossGeneral and pattern, its halo and its face (the roster card's picture). The root stays put,
// so the balls made under it (and under a wave's spawn area beside the boss) are never dragged
// along by the boss's moves.

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "boss/boss1.h"
#include "boss/boss2.h"
#include "boss/boss3.h"
#include "boss/boss_general.h"
#include "boss/boss_go_left.h"
#include "boss/boss_prefab.h"
#include "boss/rock_for_boss.h"
#include "effects/destroy_effect.h"
#include "effects/rotate_objects.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/light.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "field/gold_text.h"
#include "scenes/build_parts.h"
#include "scenes/effect_parts.h"
#include "scenes/field_measures.h"
#include "scenes/templates.h"

namespace scenes::templates {

namespace {

enum class Pattern { Single, Healing, Waves };

// What one boss of the roster fights like and looks like.
struct BossDesign {
    const char* name;      // the roster name (BossBoxSO::name)
    Pattern pattern;
    Color glow;            // its light and its halo
    float speed;           // travel between waypoints, units per second
    bool sways;            // slides left and right on the way (BossGoLeft)
};

// The roster's bosses in the order of their cards: each pattern comes first plain, then again
// with a sway, at a higher stage.
const BossDesign kBosses[] = {
    {"Orange", Pattern::Single, {1.0f, 0.62f, 0.25f, 1}, 2.0f, false},
    {"Green", Pattern::Healing, {0.45f, 1.0f, 0.45f, 1}, 2.0f, false},
    {"Purple", Pattern::Waves, {0.78f, 0.45f, 1.0f, 1}, 1.6f, false},
    {"Red", Pattern::Single, {1.0f, 0.32f, 0.28f, 1}, 2.6f, true},
    {"Blue", Pattern::Healing, {0.35f, 0.70f, 1.0f, 1}, 2.4f, true},
    {"Black", Pattern::Waves, {0.85f, 0.85f, 1.0f, 1}, 2.0f, true},
};

// A wave comes from over the boss's usual haunt, high in the arena.
constexpr float kSpawnAreaHeight = 2.0f;  // above the placed root
// The sway: a drift, a slide one way, a drift, a slide back.
constexpr float kDriftSeconds = 2.5f;
constexpr float kSlideSeconds = 1.2f;

// The balls' tints: hot colours, told apart from the idle field's cool ones at a glance.
const Color kBallColors[] = {{1.0f, 0.42f, 0.32f, 1}, {1.0f, 0.62f, 0.22f, 1}, {0.95f, 0.32f, 0.62f, 1},
                             {1.0f, 0.80f, 0.28f, 1}};

std::string LookOf(const char* name) {
    std::string look = "boss_";
    for (const char* c = name; *c != '\0'; ++c) look += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return look;
}

// The sway: an animator stepping with the physics, drifting, sliding left, drifting, sliding
// right, over and over.
void AddSway(GameObject& boss) {
    engine::Animator& animator = boss.AddComponent<engine::Animator>();
    animator.updateMode = engine::AnimatorUpdate::Physics;
    animator.AddState({.name = "Drift", .length = kDriftSeconds}).AddTransition({.to = "SlideLeft", .atEnd = true});
    animator.AddState({.name = "SlideLeft", .length = kSlideSeconds})
        .AddTransition({.to = "DriftBack", .atEnd = true})
        .AddBehaviour<BossGoLeft>();
    animator.AddState({.name = "DriftBack", .length = kDriftSeconds}).AddTransition({.to = "SlideRight", .atEnd = true});
    animator.AddState({.name = "SlideRight", .length = kSlideSeconds})
        .AddTransition({.to = "Drift", .atEnd = true})
        .AddBehaviour<BossGoLeft>()
        .isGoRight = true;
}

void BuildBoss(GameObject& root, const BossDesign& design) {
    root.AddComponent<BossPrefab>().name = design.name;

    GameObject& boss = Child(root, "Boss");
    boss.SetTag("Boss");
    boss.SetLayer(engine::kEnemiesLayer);
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    body.sleepingAllowed = false;  // it must keep meeting the hero, moved by code or not
    boss.AddComponent<engine::Rigidbody2D>(body);
    // A trigger: the balls it throws start inside it and must not be pushed out; beams and blasts
    // still find it (their queries see triggers).
    boss.AddComponent<engine::CircleCollider2D>(kBossRadius).SetTrigger(true);
    auto& light = boss.AddComponent<engine::Light>();
    light.color = design.glow;
    light.intensity = 0.8f;
    light.range = 2.6f * kBossRadius;
    // The halo turns against the boss's own spin; the face is the roster card's picture, drawn a
    // little wider than the collider so what the beams hit is inside what the player sees.
    SpriteChild(boss, "Halo", "boss_halo", Vec2{2.9f * kBossRadius, 2.9f * kBossRadius}, kOrderBossHalo,
                Color{design.glow.r, design.glow.g, design.glow.b, 0.55f})
        .AddComponent<RotateObjects>()
        .speedZ = -35.0f;
    SpriteChild(boss, "Face", LookOf(design.name), Vec2{2.25f * kBossRadius, 2.25f * kBossRadius}, kOrderBoss);

    BossGeneral& general = boss.AddComponent<BossGeneral>();
    general.speed = design.speed;
    general.healText = &BossHealNumber();
    general.winEffect = &BossDefeat();
    switch (design.pattern) {
        case Pattern::Single:
            boss.AddComponent<Boss1>().rock = &BossBall();
            break;
        case Pattern::Healing:
            boss.AddComponent<Boss2>().rock = &BossBall();
            break;
        case Pattern::Waves: {
            GameObject& area = Child(root, "SpawnArea", Vec3{0.0f, kSpawnAreaHeight, 0.0f});
            Boss3& waves = boss.AddComponent<Boss3>();
            waves.rock = &BossBall();
            waves.spawnArea = area.Handle();
            break;
        }
    }
    if (design.sways) AddSway(boss);
}

void BuildBossBall(GameObject& root) {
    root.SetTag("Rock");
    root.SetLayer(engine::kEnemiesLayer);
    root.SetLocalScale(kBossBallScale);
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.5f;  // slow enough to dodge, fast enough to press
    root.AddComponent<engine::Rigidbody2D>(body);
    root.AddComponent<engine::CircleCollider2D>(kBallLocalRadius).SetBounciness(0.45f);
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Sprite{"ball"};
    sprite.size = Vec2{2.0f * kBallLocalRadius, 2.0f * kBallLocalRadius};
    sprite.sortingOrder = kOrderBall;
    // A hot rim marks it as the boss's: the idle field's balls have none.
    auto& mark = Child(root, "Mark").AddComponent<engine::SpriteRenderer>();
    mark.sprite = engine::Sprite{"ring"};
    mark.size = Vec2{2.3f * kBallLocalRadius, 2.3f * kBallLocalRadius};
    mark.color = Color{1.0f, 0.35f, 0.2f, 0.7f};
    mark.sortingOrder = kOrderBall + 1;
    auto& text = root.AddComponent<engine::TextMesh>();
    text.fontSize = 28.0f;
    text.worldUnitsPerPixel = 0.32f / (28.0f * kBossBallScale);
    text.fitWidth = 1.72f * kBallLocalRadius;
    text.minLineHeight = 0.24f;
    text.sortingOrder = kOrderBallText;
    RockForBoss& rock = root.AddComponent<RockForBoss>();
    rock.hpText = engine::RefTo(text);
    rock.sprite = engine::RefTo(sprite);
    rock.colors.assign(std::begin(kBallColors), std::end(kBallColors));
    rock.explosion = &Explosion();
}

void BuildHealNumber(GameObject& root) {
    engine::TextMesh& text = root.AddComponent<engine::TextMesh>();
    text.color = Color{0.55f, 1.0f, 0.62f, 1};
    text.fontSize = 46.0f;
    text.fitWidth = 3.0f;
    text.minLineHeight = 0.3f;
    text.sortingOrder = kOrderNumber;
    root.AddComponent<GoldText>();
}

// A beaten boss's sparks shrink less and start from a wider disc than the field's.
constexpr float kSparkShrink = 0.15f;
constexpr float kSparkDisc = 0.4f;

// A beaten boss: a shock ring across the arena, sparks, gold confetti and a flash.
void BuildDefeat(GameObject& root) {
    AddBurst(root, Ring(1.0f, 9.0f, 0.8f, Color{1.0f, 0.8f, 0.45f, 1}));
    AddBurst(Child(root, "Sparks"), {60, 10.0f, 0.45f, 1.0f, Color{1.0f, 0.8f, 0.4f, 1}, "spark", 0.3f, kSparkShrink, kSparkDisc});
    AddBurst(Child(root, "Confetti"), {50, 6.0f, 0.3f, 1.8f, Color{1.0f, 0.86f, 0.3f, 1}, "confetti", 0.5f, 0.7f, kSparkDisc});
    auto& flash = root.AddComponent<engine::Light>();
    flash.color = Color{1.0f, 0.85f, 0.5f, 1.0f};
    flash.intensity = 1.4f;
    flash.range = 5.0f;
    root.AddComponent<DestroyEffect>();
}

}  // namespace

const Template& Boss(std::string_view name) {
    static const std::map<std::string, Template, std::less<>> bosses = [] {
        std::map<std::string, Template, std::less<>> made;
        for (const BossDesign& design : kBosses)
            made.emplace(design.name, Template{std::string("Boss") + design.name, [&design](GameObject& root) { BuildBoss(root, design); }});
        return made;
    }();
    const auto it = bosses.find(name);
    if (it == bosses.end()) throw std::out_of_range("no boss template named \"" + std::string(name) + "\"");
    return it->second;
}

const std::vector<const Template*>& Bosses() {
    static const std::vector<const Template*> all = [] {
        std::vector<const Template*> list;
        for (const BossDesign& design : kBosses) list.push_back(&Boss(design.name));
        return list;
    }();
    return all;
}

const Template& BossBall() {
    static const Template tmpl{"BossBall", BuildBossBall};
    return tmpl;
}
const Template& BossHealNumber() {
    static const Template tmpl{"BossHealNumber", BuildHealNumber};
    return tmpl;
}
const Template& BossDefeat() {
    static const Template tmpl{"BossDefeat", BuildDefeat};
    return tmpl;
}

}  // namespace scenes::templates
