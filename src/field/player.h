#pragma once
// A hero on the bottom line of the play field: it patrols left and right, stops while pressed,
// follows the finger's x while dragged, and computes the damage of every hit its beam and its
// projectiles deal (with the crit roll and the damage numbers).
//
// The hero template puts this component on an object whose collider is tagged "Player" and sits
// on a dynamic body with gravity scale 0 (so it meets the static "Border" triggers), with the
// beam object(s) as children. The charger hero also carries its beam object (`LaserCharger`) and
// the charging glow (`LaserChargerCharge`) and fires in cycles: chargeTime seconds without reach,
// then a shot of chargeShotTime seconds. In a boss fight (SetBoss before the first frame) the
// hero neither moves nor follows level-ups, and shows every damage number.

#include <string>

#include "base/big_integer.h"
#include "field/laser_owner.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/visual/gradient.h"

namespace engine {
class LineRenderer;
}
class LaserBeam;

class Player : public LaserOwner {
public:
    // ---- authored ----
    std::string LaserName;                       // this hero's laser kind
    engine::Gradient color;                      // beam colour, applied by the beam when it starts
    const engine::Template* critText = nullptr;  // damage number of a critical hit (a GoldText)
    const engine::Template* normalText = nullptr;  // damage number of an ordinary hit
    engine::ObjectHandle swipeGuide;             // the swipe hint (may be empty)
    engine::ObjectHandle swipeGuideText;         // its caption (may be empty)
    engine::ObjectHandle LaserCharger;           // charger hero: its beam object
    engine::ObjectHandle LaserChargerCharge;     // charger hero: the charging glow

    // ---- state ----
    engine::Vec3 touchPosition{0.0f, 0.0f, 0.0f};  // last drag position
    float speed = 2.0f;                            // patrol speed in world units per second
    bool bossMode = false;
    bool isRight = true;    // patrol direction: true = +x
    bool isDrag = false;
    bool isClicked = false;
    float chance = 0.0f;    // crit probability in [0, 1] (crit hero only)
    engine::Ref<LaserBeam> LaserChargerBeam;
    engine::Ref<engine::LineRenderer> LaserChargerRenderer;
    float defaultMaxLen = 0.0f;  // the charger beam's authored reach
    float defaultWidth = 0.0f;   // the charger line's authored width

    // Draws the speed, follows level-ups (not in boss mode), shows the hint, starts the charger.
    void OnStart() override;
    // Press detection through the first touch, then the patrol step unless held still.
    void OnUpdate() override;
    // A "Border" trigger sets the patrol direction from its isLeftBorder.
    void OnTriggerEnter(engine::Collider& other) override;
    // Drag events on the hero's collider: begin (unless in boss mode), move, end.
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;
    // The pointer left the hero: it is no longer pressed.
    void OnPointerExit(const engine::PointerEvent& event) override;

    // Puts the hero in boss mode; call before its first frame.
    void SetBoss() { bossMode = true; }
    // The damage of one hit on `target` (crit ×GetLaserCritX); shows the number when it is a crit,
    // when `showDamage`, in boss mode, and for every splash hit.
    BigInteger GetLaserDmg(engine::GameObject& target, bool showDamage) override;
    // LaserOwner: this hero's LaserName and colour.
    [[nodiscard]] const std::string& LaserKind() const override { return LaserName; }
    [[nodiscard]] const engine::Gradient& BeamColor() const override { return color; }
    // True for a critical hit: only the crit hero rolls, with probability `chance`.
    bool IsCritDamage();
    // Creates the number `text` showing `dmg` near `target`, under the target's parent.
    void SpawnDMGText(const BigInteger& dmg, engine::GameObject& target, const engine::Template* text);
    // Bus handler (and start step): refreshes `chance` from the crit level; the name is ignored.
    void OnLevelUpLaser(const std::string& name);
    // Follows the pointer's x on the play plane (unless in boss mode); ends the swipe hint.
    void Drag(const engine::PointerEvent& event);
    // Press (true) or release (false) from a scene binding; ends the swipe hint.
    void onRay(bool isStart);
    // Ends the swipe hint for good (hides it, sets Global::SwipeLaserGuide) if it still shows.
    void CheckGuide();
    // Starts a charger cycle: charge, shot, then the next cycle.
    void PlayCharger();
    // Charger tween step: the beam's reach.
    void UpdateMaxLen(float len);
    // Charger tween step: the line's width multiplier.
    void UpdateWidthRenderer(float width);

private:
    engine::Routine LaserChargerShot();
    void DetectPress();
};
