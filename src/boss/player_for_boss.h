#pragma once
// The hero of a boss fight: it carries the laser of Global::activeLaser, runs after the finger
// inside its drag area, goes down when the boss or a thrown ball touches it, and is immune for
// 2 s after taking the extra life.
//
// Start step: the first template of `lasers` whose Player has Global::activeLaser as its
// LaserName is made a child of the hero in boss mode, without its own body and collider, and the
// hero's body becomes kinematic with no axis locks. With no such template the log says
// "NO LASER " and the kind, and the hero stays as authored, without a laser.
//
// Every frame: while a finger is down (one that went down on an interface element does not count
// until it lifts), the hero's
// velocity is moveSpeed x (finger's world point - hero) when the point lies in the bounding box of
// `heroArea`; a lifted finger, a point outside the box or no finger stops it. The first move ends
// the laser's swipe hint.
//
// Contact: a collider tagged "Boss" or "Rock" entering the hero's trigger, unless immune, stops
// time, raises the bus's HeroStruck and asks for "loose" (or "loose_again" once the extra life is
// taken). Further contacts
// until the hero is up again are ignored, as is any contact once the boss is beaten. A contact
// that began during the immunity and lasts beyond it does not count: only a new one does.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class BossManager;
class Player;
namespace engine {
struct Template;
class Collider;
class Rigidbody2D;
}  // namespace engine

class PlayerForBoss : public engine::Component {
public:
    static constexpr float kImmuneSeconds = 2.0f;

    // ---- authored ----
    engine::Ref<engine::Collider> heroArea;     // its bounding box is the drag area
    engine::Ref<BossManager> bossManager;       // the scene's manager (found at the start step when unset)
    float moveSpeed = 15.0f;                    // velocity per world unit between hero and finger
    std::vector<const engine::Template*> lasers;  // the hero templates, one Player each
    engine::ObjectHandle shield;                // shown while immune (may be empty)

    // ---- state ----
    engine::Vec3 touchPosition{0.0f, 0.0f, 0.0f};  // the finger's last world point (the hero's z)
    engine::Vec3 direction{0.0f, 0.0f, 0.0f};      // from the hero to it
    engine::Ref<engine::Rigidbody2D> rb;           // the hero's own body
    bool immune = false;

    // The laser, the body, the bus.
    void OnStart() override;
    // Runs after the finger (see the top of this file).
    void OnUpdate() override;
    // The boss or a thrown ball touches the hero.
    void OnTriggerEnter(engine::Collider& other) override;

    // Bus handler of onExtraLife: immune for 2 s of game time, the hero up again.
    void onExtraLife();
    // Ends the immunity (the delayed call of onExtraLife).
    void EndImmunity();

    // The laser the hero carries, or nullptr.
    [[nodiscard]] Player* Laser() const;
    // True from a counted contact until the extra life.
    [[nodiscard]] bool IsDown() const { return down_; }

private:
    void TakeLaser();
    void Follow();
    void SetVelocity(engine::Vec2 velocity) const;

    engine::Ref<Player> laser_;
    bool down_ = false;
    int fingerId_ = -1;              // the finger followed last
    bool fingerOnInterface_ = false;  // it went down on the interface
};
