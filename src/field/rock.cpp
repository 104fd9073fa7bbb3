/*
 * Runs a ball's life from flags and hit points: the setters mark the kind, OnStart turns kind and
 * size into colour and hit points, and hits only lower `hp`. Death is decided in one place,
 * OnUpdate, which sends a boom ball to BoomBoom and any other to Die. InstantDeath uses the same
 * path by zeroing `hp`, so a blast marks its neighbours and each one then dies in its own update.
 */
#include "field/rock.h"

#include <spdlog/spdlog.h>

#include <glm/geometric.hpp>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/services/haptics.h"
#include "engine/services/random.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"

namespace {
constexpr float kBoomRadius = 2.0f;
constexpr double kHitCooldownSeconds = 0.1;
const engine::Color kBoomColor{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kDiamondColor{1.0f, 0.4980392f, 0.0f, 1.0f};
}  // namespace

// Sets only the flag, text and effect; the colour waits for OnStart, which would overwrite one set
// here.
void Rock::SetDiamonds() {
    isDiamonds = true;
    SetText("?");
    Show(diamondEffect, true);
}

void Rock::SetBoom() {
    isBoomBall = true;
    SetText("");
    Show(boomEffect, true);
    // The flag lives in Global, not in the ball, so later boom balls do not show the hand again.
    if (!Global::instance->BoomGuide) {
        Show(hand, true);
        Global::instance->BoomGuide = true;
    }
}

void Rock::SetKey() {
    // Clearing both flags matters beyond the looks: OnStart would otherwise halve or recolour the
    // key ball, and OnUpdate would send it to BoomBoom.
    isDiamonds = false;
    isBoomBall = false;
    isKey = true;
    SetText("next stage");
    SetColor(keyColor);
    if (sprite != nullptr) sprite->sprite = engine::Sprite{};
    Show(keyEffect, true);
    Show(diamondEffect, false);
    Show(boomEffect, false);
}

void Rock::setSize(int newSize) { size = newSize; }

bool Rock::GetHasHit(const std::string& name) const {
    if (name == "blaster") return false;
    // Looks up with find, as operator[] would insert an entry and cannot be used in a const
    // method. A name that has never hit counts as ready.
    auto it = hasHit.find(name);
    return it != hasHit.end() && it->second;
}

void Rock::getHit(const BigInteger& dmg, const std::string& name) { StartRoutine(stopHit(dmg, name)); }

// Takes its arguments by value because the coroutine outlives the call that started it, and
// references could dangle after the wait. With the 0.1 s cooldown, a second hit of the same name
// 0.05 s after the first is dropped, while another name still counts.
engine::Routine Rock::stopHit(BigInteger dmg, std::string name) {
    if (GetHasHit(name)) co_return;
    hp -= dmg;
    shownHpStale_ = true;
    // Blaster projectiles come in volleys; every one of them is meant to count.
    if (name == "blaster") co_return;
    hasHit[name] = true;
    co_await engine::WaitSeconds{kHitCooldownSeconds};
    hasHit[name] = false;
}

// Only marks the ball; OnUpdate does the rest. `death` must be kept beside the zero `hp`, since
// OnStart may still overwrite `hp` and Die needs the flag to suppress the split.
void Rock::InstantDeath() {
    death = true;
    hp = 0;
    shownHpStale_ = true;
}

void Rock::InstantDeathWithoutReward() { Destroy(Object()); }

void Rock::OnStart() {
    rb = Object().GetComponent<engine::Rigidbody2D>();

    // The draw happens for a key ball too, so every ball takes the same numbers from the source.
    const int pick = GetServices().random->Range(0, static_cast<int>(colors.size()));
    if (isKey) {
        SetColor(keyColor);
    } else if (!colors.empty()) {
        SetColor(colors[static_cast<std::size_t>(pick)]);
    }

    // The factors stack in this order. From a base of 40, size 1 gives 60, and a boom ball of that
    // size 30; a key ball of size 2 gets 40 x 2 x 5 = 400.
    hp = Global::instance->GetBallHp();
    if (size == 1) {
        hp = hp * 3 / 2;
    } else if (size >= 2) {
        hp = hp * 2;
    }
    if (isKey) hp = hp * 5;
    if (isBoomBall) {
        hp = hp / 2;
        // Boom and diamond colours come after the random one so that they replace it.
        SetColor(kBoomColor);
    }
    if (isDiamonds) SetColor(kDiamondColor);
    // A ball killed before its first frame (a split child caught by a key ball's stage-up or by
    // a blast in the frame it was made) must not come back to life with fresh hit points.
    if (death) hp = 0;
    shownHpStale_ = true;
}

void Rock::OnUpdate() {
    if (hp <= 0) {
        if (isBoomBall) {
            BoomBoom();
            return;
        }
        Die();
    }
    // The text shows the hit points every frame; it is rebuilt only when they changed (a text
    // of a stage-100,000 ball carries a suffix of almost 200 letters).
    const BigIntegerFormatter::Notation notation = BigIntegerFormatter::CurrentNotation();
    // Special kinds are left out so that their fixed texts are not overwritten by a number. The
    // notation is compared too, because switching it changes the text even when `hp` has not
    // changed.
    if (!isKey && !isBoomBall && !isDiamonds && (shownHpStale_ || shownNotation_ != notation)) {
        label_.clear();
        BigIntegerFormatter::AppendWithSuffix(label_, hp);
        SetText(label_);
        shownHpStale_ = false;
        shownNotation_ = notation;
    }
}

void Rock::Die() {
    engine::GameObject* parent = Object().Parent();
    if (explosion != nullptr) Instantiate(*explosion, parent, Object().Position());

    if (isKey) {
        DropDiamonds(2, 8);
        Global::instance->AddGlobalMaxStage();
    } else if (isDiamonds) {
        DropDiamonds(7, 10);
    } else {
        const int chance = Global::instance->GetDataValue("crystal_drop_chance");
        const int roll = GetServices().random->Range(1, 100);
        // With a chance of 10, rolls 1 to 9 give a diamond. Without diamond variants, a winning
        // roll falls back to gold.
        if (roll < chance && !diamond.empty()) {
            const int which = GetServices().random->Range(0, static_cast<int>(diamond.size()));
            DropGold(*diamond[static_cast<std::size_t>(which)]);
        } else if (gold != nullptr) {
            DropGold(*gold);
        }
        // A ball killed by InstantDeath leaves no child, so a blast does not fill the field with
        // new balls.
        if (!death && size > 0) Split();
    }

    if (isDiamonds) {
        Pulse(0.2f, 2.0f);
    } else {
        Pulse(0.05f, 1.0f);
    }
    if (engine::Audio* audio = GetServices().audio) audio->PlayCue("ball");
    if (GameEvent* bus = GameEvent::current) bus->BallDestroyed();
    Destroy(Object());
}

void Rock::DropDiamonds(int boundMin, int boundMaxExclusive) {
    if (diamond.empty()) return;
    engine::Random& random = *GetServices().random;
    int count = 0;
    // A fresh bound before every further drop makes high counts rarer than one draw would.
    do {
        // The upper bound of Range is exclusive, which keeps the index inside the list.
        const int which = random.Range(0, static_cast<int>(diamond.size()));
        DropGold(*diamond[static_cast<std::size_t>(which)]);
        ++count;
    } while (count < random.Range(boundMin, boundMaxExclusive));
}

void Rock::Split() {
    const engine::Template* source = Object().SourceTemplate();
    if (source == nullptr) {
        spdlog::warn("Rock '{}' was not made from a template and cannot split", Object().Name());
        return;
    }
    engine::GameObject& child = Instantiate(*source, Object().Parent(), Object().Position());
    // The scale follows the parent's size: a size 2 ball makes a size 1 child at 170, and that one
    // makes a size 0 child at 130.
    child.SetLocalScale(size == 1 ? mediumSize : bigSize);
    // Projectile and boom sweeps look only at this layer; on another one the child could not be
    // hit by them.
    child.SetLayer(engine::kEnemiesLayer);
    if (auto* body = child.GetComponent<engine::Rigidbody2D>()) body->AddImpulse(engine::Vec2{1.0f, 0.0f});
    if (Rock* young = child.GetComponent<Rock>()) {
        young->hasHit.clear();
        young->deathSound = deathSound;
        // Must happen before the child's OnStart, which takes fresh hit points from Global and
        // scales them by this size. Nothing is inherited from the parent's `hp`.
        young->setSize(size - 1);
    }
}

void Rock::DropGold(const engine::Template& coin) {
    engine::GameObject& dropped = Instantiate(coin, Object().Parent(), Object().Position());
    // Scatters the coin up to half a unit from the ball, so several drops do not lie on one spot.
    const engine::Vec2 offset = GetServices().random->InsideUnitCircle() * 0.5f;
    dropped.Translate(engine::Vec3{offset.x, offset.y, 0.0f});
}

void Rock::BoomBoom() {
    // Guards direct calls, since the method is public and OnUpdate has already checked the kind.
    if (!isBoomBall) return;
    if (boomExplosion != nullptr) Instantiate(*boomExplosion, Object().Parent(), Object().Position());

    const engine::Vec3 position = Object().Position();
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(GetEngine());
    const float dt = GetTime().DeltaTime();
    engine::Vec2 velocity{0.0f, 0.0f};
    engine::Vec2 direction{0.0f, 0.0f};
    if (rb != nullptr) {
        velocity = rb->Velocity();
        direction = velocity;
        if (rb->GravityScale() > 0.0f) direction += world.Gravity() * dt;
    }
    if (glm::length(direction) > 0.0f) direction = glm::normalize(direction);
    // Stretches the blast along this frame's movement: at speed 5 and a frame of 0.02 s the circle
    // sweeps 0.1 units. A ball at rest or without a body gets a plain circle at its position.
    const float distance = glm::length(velocity) * dt;

    const auto hits = world.CircleCastAll(engine::Vec2{position.x, position.y}, kBoomRadius, direction, distance,
                                          engine::MaskOf(engine::kEnemiesLayer));
    for (const engine::PhysicsHit& hit : hits) {
        if (hit.collider == nullptr) continue;
        // Marking instead of exploding here avoids recursion between boom balls that reach each
        // other. It is also harmless if the sweep finds this ball, which is destroyed below
        // anyway.
        if (Rock* neighbour = hit.collider->Object().GetComponent<Rock>()) neighbour->InstantDeath();
    }

    Pulse(0.2f, 2.0f);
    if (engine::Audio* audio = GetServices().audio) audio->PlayCue("boom");
    if (GameEvent* bus = GameEvent::current) bus->BallDestroyed();
    Destroy(Object());
}

void Rock::Pulse(float intensity, float sharpness) {
    // The player's setting is checked first; a platform without a haptics service is skipped
    // quietly.
    if (!Global::instance->vibrationEnabled) return;
    if (engine::Haptics* haptics = GetServices().haptics) haptics->Pulse(intensity, sharpness);
}

void Rock::SetText(const std::string& text) {
    if (textHp != nullptr) textHp->text = text;
}

void Rock::SetColor(const engine::Color& color) {
    if (sprite != nullptr) sprite->color = color;
}

void Rock::Show(engine::GameObject* effect, bool shown) {
    if (effect != nullptr) effect->SetActive(shown);
}
