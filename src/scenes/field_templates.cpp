// The field's templates: balls, coins, floating numbers, one-shot effects and projectiles.

#include <iterator>

#include "effects/destroy_effect.h"
#include "engine/core/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "field/gold.h"
#include "field/gold_text.h"
#include "field/hero_bullet.h"
#include "field/nuke_script.h"
#include "field/rock.h"
#include "scenes/build_parts.h"
#include "scenes/effect_parts.h"
#include "scenes/field_measures.h"
#include "scenes/templates.h"

namespace scenes::templates {

namespace {

const Color kBallColors[] = {{0.30f, 0.62f, 1.00f, 1}, {0.36f, 0.85f, 0.55f, 1}, {0.78f, 0.45f, 1.00f, 1},
                             {1.00f, 0.55f, 0.35f, 1}, {0.25f, 0.85f, 0.90f, 1}};
const Color kKeyColor{1.0f, 0.84f, 0.2f, 1.0f};

void BuildNumber(GameObject& root, bool crit, Color color) {
    engine::TextMesh& text = root.AddComponent<engine::TextMesh>();
    text.color = color;
    text.fontSize = crit ? 44.0f : 34.0f;
    // A late game's amounts run to a suffix of twenty letters: they keep to a box a little wider
    // than the collector they float up from.
    text.fitWidth = 2.4f;
    text.minLineHeight = 0.26f;
    text.sortingOrder = kOrderNumber;
    root.AddComponent<GoldText>().isCrit = crit;
}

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

void BuildExplosion(GameObject& root) {
    AddBurst(root, {16, 4.0f, 0.28f, 0.45f, Color{1.0f, 0.9f, 0.6f, 1}, "spark"});
    root.AddComponent<DestroyEffect>();
}

// A boom ball's blast: a shock ring as wide as its sweep, and a shower of hot sparks.
void BuildBoomExplosion(GameObject& root) {
    engine::ParticleSettings ring = BurstSettings(Ring(0.6f, 4.0f, 0.4f, Color{1.0f, 0.6f, 0.25f, 1}));  // the sweep's diameter
    ring.duration = 0.6f;  // the sparks below live this long: the effect goes when they do
    AddParticles(root, ring);
    AddBurst(Child(root, "Sparks"), {36, 7.0f, 0.34f, 0.6f, Color{1.0f, 0.55f, 0.2f, 1}, "spark"});
    root.AddComponent<DestroyEffect>();
}

// A mark shown on a ball of a special kind, in the ball's own units (its radius is 0.005).
GameObject& BallMark(GameObject& ball, const char* name, const char* sprite, Vec2 at, float size, bool over = true) {
    GameObject& mark = Child(ball, name, Vec3{at, 0.0f}, false);
    auto& look = mark.AddComponent<engine::SpriteRenderer>();
    look.sprite = engine::Sprite{sprite};
    look.size = Vec2{size, size};
    look.sortingOrder = over ? kOrderBallText + 1 : kOrderBall + 1;
    return mark;
}

void BuildBall(GameObject& root) {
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
    // The text stays inside the ball: within most of its diameter (the round rim leaves less room
    // above and below the line's middle), shrunk at most to a line still easy to read on the
    // smallest ball, then shortened in the middle of its suffix.
    text.fitWidth = 1.72f * kBallLocalRadius;
    text.minLineHeight = 0.26f;
    text.sortingOrder = kOrderBallText;
    Rock& rock = root.AddComponent<Rock>();
    rock.explosion = &Explosion();
    rock.boomExplosion = &BoomExplosion();
    rock.gold = &GoldCoin();
    rock.diamond = {&DiamondCoin()};
    rock.sprite = &sprite;
    rock.textHp = &text;
    rock.colors.assign(std::begin(kBallColors), std::end(kBallColors));
    rock.keyColor = kKeyColor;
    rock.keyEffect = &BallMark(root, "KeyEffect", "key", {0.0f, 0.0052f}, 0.0045f);
    rock.boomEffect = &BallMark(root, "BoomEffect", "boom", {0.0f, 0.0f}, 0.0088f, false);
    rock.diamondEffect = &BallMark(root, "DiamondEffect", "diamond", {0.0f, 0.0046f}, 0.0042f);
    rock.hand = &BallMark(root, "Hand", "hand", {0.0042f, -0.0048f}, 0.0065f);
}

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

}  // namespace

const Template& Ball() {
    static const Template tmpl{"Ball", BuildBall};
    return tmpl;
}
const Template& GoldCoin() {
    static const Template tmpl{"GoldCoin", [](GameObject& r) { BuildCoin(r, "Gold", "coin"); }};
    return tmpl;
}
const Template& DiamondCoin() {
    static const Template tmpl{"DiamondCoin", [](GameObject& r) { BuildCoin(r, "Diamond", "diamond"); }};
    return tmpl;
}
const Template& IncomeNumber() {
    static const Template tmpl{"IncomeNumber", [](GameObject& r) { BuildNumber(r, false, {1.0f, 0.86f, 0.25f, 1}); }};
    return tmpl;
}
const Template& DiamondNumber() {
    static const Template tmpl{"DiamondNumber", [](GameObject& r) { BuildNumber(r, false, {0.55f, 0.9f, 1.0f, 1}); }};
    return tmpl;
}
const Template& DamageNumber() {
    static const Template tmpl{"DamageNumber", [](GameObject& r) { BuildNumber(r, false, {1, 1, 1, 1}); }};
    return tmpl;
}
const Template& CritNumber() {
    static const Template tmpl{"CritNumber", [](GameObject& r) { BuildNumber(r, true, {1.0f, 0.3f, 0.25f, 1}); }};
    return tmpl;
}
const Template& Explosion() {
    static const Template tmpl{"Explosion", BuildExplosion};
    return tmpl;
}
const Template& BoomExplosion() {
    static const Template tmpl{"BoomExplosion", BuildBoomExplosion};
    return tmpl;
}
const Template& Nuke() {
    static const Template tmpl{"Nuke", [](GameObject& r) { BuildProjectile(r, 0.25f, false); }};
    return tmpl;
}
const Template& Bullet() {
    static const Template tmpl{"Bullet", [](GameObject& r) { BuildProjectile(r, 0.15f, true); }};
    return tmpl;
}

}  // namespace scenes::templates
