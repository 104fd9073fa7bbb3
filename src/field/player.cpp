/*
 * Runs a hero's movement, touch handling, damage and charger timing. Each frame it looks for a
 * press first and then decides whether to patrol, reading the pressed and dragged flags that the
 * pointer events also write. A hint flag in Global holds the patrol back until a press or drag
 * raises it. Damage is asked for from outside: one call rolls the crit, scales the value and
 * spawns the number. The charger runs beside this as a routine that restarts itself, with tweens
 * writing the beam's reach and width.
 */
#include "field/player.h"

#include <cstdint>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/hit_test.h"
#include "engine/services/random.h"
#include "engine/visual/camera.h"
#include "engine/visual/line_renderer.h"
#include "field/border.h"
#include "field/gold_text.h"
#include "field/laser_beam.h"

namespace {

// The frame in which a hero last looked for the hero under a pressed or lifted touch.
struct PressLookedAt {
    // Starts at -1, which matches no real frame, so the first press is not mistaken for one
    // already handled.
    std::int64_t frame = -1;
};

}  // namespace

namespace {

void ShowIfPresent(const engine::ObjectHandle& object, bool show) {
    if (engine::GameObject* o = object.Get()) o->SetActive(show);
}

}  // namespace

void Player::OnStart() {
    speed = GetServices().random->Range(1.5f, 3.0f);
    // Replaces the random draw, so a blaster hero patrols at a fixed 1.0.
    if (LaserName == "blaster") speed = 1.0f;
    if (!bossMode) GameEvent::current->onLevelUpLaser.Subscribe(this, &Player::OnLevelUpLaser);
    // Called directly so that the crit chance is set before any level-up event; a boss-mode hero,
    // which is not subscribed, gets its only value here.
    OnLevelUpLaser(LaserName);
    if (!Global::instance->SwipeLaserGuide) {
        ShowIfPresent(swipeGuide, true);
        ShowIfPresent(swipeGuideText, true);
    }
    if (LaserName == "charger") {
        // A charger hero must have its beam object set, carrying both a LaserBeam and a
        // LineRenderer, because they are dereferenced here.
        engine::GameObject& charger = *LaserCharger.Get();
        LaserChargerBeam = engine::RefTo(*charger.GetComponent<LaserBeam>());
        LaserChargerRenderer = engine::RefTo(*charger.GetComponent<engine::LineRenderer>());
        // The authored reach has to be saved before MaxLength is zeroed below; in the other order
        // every shot would grow to a reach of 0.
        defaultMaxLen = LaserChargerBeam->MaxLength;
        defaultWidth = LaserChargerRenderer->widthMultiplier;
        ShowIfPresent(LaserChargerCharge, true);
        LaserChargerBeam->MaxLength = 0.0f;
        StartRoutine(LaserChargerShot());
    }
}

void Player::OnLevelUpLaser(const std::string& /*name*/) {
    // The level counts as a percentage: level 25 gives a chance of 0.25.
    if (LaserName == "crit") chance = static_cast<float>(Global::instance->GetLaserLevel("crit")) / 100.0f;
}

bool Player::IsCritDamage() {
    if (LaserName != "crit") return false;
    return GetServices().random->Value() < chance;
}

BigInteger Player::GetLaserDmg(engine::GameObject& target, bool showDamage) {
    // Rolled once per hit, so the multiplier and the choice of text agree. With a damage of 10 and
    // a crit factor of 3, the hit returns 30 and shows 30 in the crit text.
    const bool crit = IsCritDamage();
    BigInteger dmg = Global::instance->GetLaserDamage(LaserName);
    if (crit) {
        dmg = dmg * Global::instance->GetLaserCritX(LaserName);
        SpawnDMGText(dmg, target, critText);
    } else if (showDamage || bossMode || LaserName == "splash") {
        SpawnDMGText(dmg, target, normalText);
    }
    return dmg;
}

void Player::SpawnDMGText(const BigInteger& dmg, engine::GameObject& target, const engine::Template* text) {
    // A target on its way out (its fight won, its stage left) still stands in the physics world
    // until the frame ends: its number would go under a parent that is going too.
    const engine::GameObject* parent = target.Parent();
    if (text == nullptr || target.IsDestroying() || (parent != nullptr && parent->IsDestroying())) return;
    engine::Vec3 position = target.Position();
    // In boss mode the number appears exactly on the target; elsewhere it is scattered by up to
    // 0.5 units so that numbers from quick hits overlap less.
    if (!bossMode) {
        const engine::Vec2 jitter = 0.5f * GetServices().random->InsideUnitCircle();
        position += engine::Vec3{jitter.x, jitter.y, 0.0f};
    }
    // Parented beside the target rather than under it, so the number does not vanish when this hit
    // destroys the target.
    engine::GameObject& number = Instantiate(*text, target.Parent(), position);
    if (GoldText* goldText = number.GetComponent<GoldText>()) goldText->Setup(dmg);
}

void Player::OnUpdate() {
    DetectPress();
    // The patrol also waits for the swipe hint to be dismissed, so heroes stand still until the
    // player has pressed or dragged one.
    if (isDrag || isClicked || bossMode || !Global::instance->SwipeLaserGuide) return;
    const float direction = isRight ? 1.0f : -1.0f;
    Object().Translate(engine::Vec3{direction, 0.0f, 0.0f} * (GetTime().DeltaTime() * speed));
}

void Player::DetectPress() {
    const engine::Input& input = GetEngine().Extension<engine::Input>();
    if (input.TouchCount() == 0) return;
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Ended) return;
    // Every hero would find the same hero under the same touch; the first to look this frame
    // marks it for all of them.
    std::int64_t& lookedAt = GetEngine().Extension<PressLookedAt>().frame;
    const std::int64_t frame = GetTime().FrameCount();
    if (lookedAt == frame) return;
    // Marked before the checks below, so a touch that finds nothing is not looked up again by the
    // other heroes this frame.
    lookedAt = frame;
    // A press on the interface (a popup's dim layer, a button) never reaches the field behind it.
    if (engine::InterfaceElementAt(GetEngine(), touch.position) != nullptr) return;
    const engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (camera == nullptr) return;
    const engine::Ray ray = camera->ScreenPointToRay(touch.position);
    const auto hit = engine::PhysicsWorld::Of(GetEngine()).GetRayIntersection(ray.origin, ray.direction);
    if (!hit || hit->collider == nullptr || !hit->collider->Object().CompareTag("Player")) return;
    // The tagged collider may sit on a child of the hero, so look upwards for its Player.
    for (engine::GameObject* o = &hit->collider->Object(); o != nullptr; o = o->Parent()) {
        if (Player* pressed = o->GetComponent<Player>()) {
            // Writes to the hero that was found, which need not be the one running this code. A
            // touch that begins sets the flag and one that ends over the hero clears it; sliding
            // off is covered by OnPointerExit.
            pressed->isClicked = touch.phase == engine::TouchPhase::Began;
            pressed->CheckGuide();
            return;
        }
    }
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Border")) return;
    // Takes the direction from the border's side instead of flipping it, so touching the same
    // border twice cannot send the hero outwards: the left border always means moving right.
    if (const Border* border = other.Object().GetComponent<Border>()) isRight = border->isLeftBorder;
}

void Player::OnBeginDrag(const engine::PointerEvent& event) {
    if (bossMode) return;
    // Stops the patrol in OnUpdate, which would otherwise pull the hero away from the finger.
    isDrag = true;
    Drag(event);
}

void Player::OnDrag(const engine::PointerEvent& event) { Drag(event); }

void Player::OnEndDrag(const engine::PointerEvent& /*event*/) { isDrag = false; }

void Player::OnPointerExit(const engine::PointerEvent& /*event*/) { isClicked = false; }

void Player::Drag(const engine::PointerEvent& event) {
    if (bossMode) return;
    CheckGuide();
    const engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (camera == nullptr) return;
    const engine::Vec3 world = camera->ScreenToWorldPoint(event.position);
    // Only x comes from the pointer: a pointer at world (1.2, 3.0) puts a hero standing at y -4 at
    // (1.2, -4, 0).
    touchPosition = engine::Vec3{world.x, Object().Position().y, 0.0f};
    Object().SetPosition(touchPosition);
}

void Player::onRay(bool isStart) {
    isClicked = isStart;
    CheckGuide();
}

void Player::CheckGuide() {
    if (Global::instance->SwipeLaserGuide) return;
    ShowIfPresent(swipeGuide, false);
    ShowIfPresent(swipeGuideText, false);
    // The flag is shared through Global, so ending the hint on one hero lets the others patrol
    // too.
    Global::instance->SwipeLaserGuide = true;
}

void Player::PlayCharger() { StartRoutine(LaserChargerShot()); }

void Player::UpdateMaxLen(float len) {
    // Reached from tweens that run over several frames, so the beam is looked up on each step and
    // a missing one is ignored.
    if (LaserBeam* beam = LaserChargerBeam.Get()) beam->MaxLength = len;
}

void Player::UpdateWidthRenderer(float width) {
    if (engine::LineRenderer* line = LaserChargerRenderer.Get()) line->widthMultiplier = width;
}

// One cycle waits with no reach, opens the beam, holds it, then starts the closing tweens without
// awaiting them. Since the next cycle's wait begins at once, chargeTime must be longer than 0.6 s
// for the reach to finish closing before it opens again.
engine::Routine Player::LaserChargerShot() {
    co_await engine::WaitSeconds{Global::instance->chargeTime};
    engine::GameObject* charger = LaserCharger.Get();
    // Looked up only after the wait, because the beam object may have been destroyed meanwhile;
    // returning here also ends the chain of cycles.
    if (charger == nullptr) co_return;
    engine::GameObject& beamObject = *charger;
    // The previous shot left the line at a width of 0.05, so it is restored before the beam grows.
    UpdateWidthRenderer(defaultWidth);
    TweenValue(beamObject, 0.0f, defaultMaxLen, 0.2f, [this](float v) { UpdateMaxLen(v); })
        .SetEase(engine::Ease::CubicIn);
    if (engine::GameObject* glow = LaserChargerCharge.Get()) TweenScale(*glow, engine::Vec3{0.0f, 0.0f, 0.0f}, 0.6f);
    co_await engine::WaitSeconds{Global::instance->chargeShotTime};
    if (!LaserCharger.IsAlive()) co_return;
    if (engine::GameObject* glow = LaserChargerCharge.Get())
        TweenScale(*glow, engine::Vec3{50.0f, 50.0f, 50.0f}, 0.4f).SetDelay(0.5f);
    TweenValue(beamObject, defaultWidth, 0.05f, 0.3f, [this](float v) { UpdateWidthRenderer(v); })
        .SetEase(engine::Ease::CubicIn);
    // Starts 0.2 s into the narrowing and ends at 0.6 s, so the line is already thinning when it
    // begins to shorten.
    TweenValue(beamObject, defaultMaxLen, 0.0f, 0.4f, [this](float v) { UpdateMaxLen(v); })
        .SetEase(engine::Ease::CubicIn)
        .SetDelay(0.2f);
    PlayCharger();
}
