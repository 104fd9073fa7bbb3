/*
 * Drives the hero of a boss fight from the first touch and decides when it falls. The start step
 * stores the hero's body before fitting the laser, and Follow then sets that body's velocity each
 * frame. A counted contact sets down_, which blocks further contacts until onExtraLife clears it
 * and opens a timed immunity.
 */
#include "boss/player_for_boss.h"

#include <string>

#include <spdlog/spdlog.h>

#include "boss/boss_manager.h"
#include "boss/template_probe.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/hit_test.h"
#include "engine/visual/camera.h"
#include "field/player.h"

void PlayerForBoss::OnStart() {
    if (engine::Rigidbody2D* own = Object().GetComponent<engine::Rigidbody2D>()) rb = engine::RefTo(*own);
    if (!bossManager) {
        if (BossManager* manager = GetEngine().FindObjectOfType<BossManager>()) bossManager = engine::RefTo(*manager);
    }
    if (engine::GameObject* guard = shield.Get()) guard->SetActive(false);
    // Needs rb, set above: TakeLaser turns that body kinematic once a laser is fitted.
    TakeLaser();
    GameEvent::current->onExtraLife.Subscribe(this, &PlayerForBoss::onExtraLife);
}

void PlayerForBoss::TakeLaser() {
    const std::string& wanted = Global::instance->activeLaser;
    const engine::Template* chosen = nullptr;
    {
        // The probe lives only inside this block, so it is gone before the chosen template is
        // instantiated; `chosen` points at the authored template and stays valid.
        TemplateProbe probe(GetEngine(), &Object());
        for (const engine::Template* tmpl : lasers) {
            if (tmpl == nullptr) continue;
            const Player* player = probe.Find<Player>(*tmpl);
            if (player != nullptr && player->LaserName == wanted) {
                chosen = tmpl;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        spdlog::warn("[boss] NO LASER {}", wanted);
        return;
    }
    engine::GameObject& laser = Instantiate(*chosen, &Object(), Object().Position());
    if (Player* player = laser.GetComponent<Player>()) {
        player->SetBoss();
        laser_ = engine::RefTo(*player);
    }
    // The hero's own body carries the laser now: the copy's body and collider would only get in
    // its way.
    if (engine::Rigidbody2D* body = laser.GetComponent<engine::Rigidbody2D>()) GetEngine().Destroy(*body);
    for (engine::Collider* collider : laser.GetComponents<engine::Collider>()) GetEngine().Destroy(*collider);
    if (engine::Rigidbody2D* body = rb.Get()) {
        body->ReleaseLocks();
        body->SetType(engine::BodyType::Kinematic);
    }
}

Player* PlayerForBoss::Laser() const { return laser_.Get(); }

void PlayerForBoss::OnUpdate() { Follow(); }

// Sets a velocity proportional to the gap, so the hero slows as it nears the finger. With
// moveSpeed 15, a hero at (1, 2) and a finger at (1.5, 2) give a velocity of (7.5, 0).
void PlayerForBoss::Follow() {
    const engine::Input& input = GetEngine().Extension<engine::Input>();
    const engine::Camera* camera = engine::Camera::Main(GetEngine());
    const engine::Collider* area = heroArea.Get();
    if (input.TouchCount() > 0 && camera != nullptr && area != nullptr) {
        const engine::Touch& touch = input.GetTouch(0);
        // A finger that went down on a button or a popup is not a finger on the field, for as long
        // as it stays down (asked once, as it goes down: the interface's hit test walks every canvas).
        if (touch.phase == engine::TouchPhase::Began || touch.fingerId != fingerId_) {
            // Touch 0 can pass to a finger already down when the first one lifts, without its
            // Began being seen here; comparing ids makes that finger tested too.
            fingerId_ = touch.fingerId;
            fingerOnInterface_ = engine::InterfaceElementAt(GetEngine(), touch.position) != nullptr;
        }
        if (!fingerOnInterface_) {
            const engine::Vec3 hero = Object().Position();
            const engine::Vec3 world = camera->ScreenToWorldPoint(touch.position);
            // Taking the hero's own z leaves direction.z at 0, so the camera's depth plays no
            // part.
            touchPosition = engine::Vec3{world.x, world.y, hero.z};
            const auto box = area->Bounds();
            if (box && box->Contains(engine::Vec2{touchPosition.x, touchPosition.y})) {
                direction = touchPosition - hero;
                SetVelocity(moveSpeed * engine::Vec2{direction.x, direction.y});
                // A lifting touch still updates touchPosition and direction, but falls through to
                // the stop below, which replaces the velocity just set.
                const bool lifted = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
                if (!lifted) {
                    if (Player* player = laser_.Get()) player->CheckGuide();
                    return;
                }
            }
        }
    }
    // Each case that does not follow a finger ends here. A kinematic body keeps its last velocity,
    // so without this the hero would drift on.
    SetVelocity(engine::Vec2{0.0f, 0.0f});
}

void PlayerForBoss::SetVelocity(engine::Vec2 velocity) const {
    if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity(velocity);
}

void PlayerForBoss::OnTriggerEnter(engine::Collider& other) {
    if (immune || down_) return;
    const engine::GameObject& entering = other.Object();
    if (!entering.CompareTag("Boss") && !entering.CompareTag("Rock")) return;
    BossManager* manager = bossManager.Get();
    // A beaten boss's balls are on their way out: they no longer bring the hero down.
    if (manager != nullptr && manager->isWin) return;
    // Set before time stops and the events go out, so another collider entering in the same step
    // returns at the first check and asks for no second popup.
    down_ = true;
    // Without a manager the fall still counts and the popup is still requested; only the stopping
    // of time is left out.
    if (manager != nullptr) manager->SetStatus(false);
    GameEvent::current->HeroStruck();
    GameEvent::current->showPopup(Global::instance->extraLife ? "loose_again" : "loose");
}

void PlayerForBoss::onExtraLife() {
    immune = true;
    down_ = false;
    if (engine::GameObject* guard = shield.Get()) guard->SetActive(true);
    // Drops an end still pending from an earlier call. If the event came again 1.5 s into an
    // immunity, the old call would end it at 2 s instead of 3.5 s.
    CancelInvoke(&PlayerForBoss::EndImmunity);
    Invoke(&PlayerForBoss::EndImmunity, kImmuneSeconds);
}

void PlayerForBoss::EndImmunity() {
    immune = false;
    if (engine::GameObject* guard = shield.Get()) guard->SetActive(false);
}
