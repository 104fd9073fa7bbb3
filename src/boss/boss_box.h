#pragma once
// One card of the boss roster, for one roster record (Setup). What it shows:
//
//   coming soon  (record disabled)         the `soon` overlay; no button, no timer; fixed for good
//   locked       (highest stage < reqLevel) "Req N stage" on the battle button, not pressable, over
//                                          a grey picture with the lock mark
//   ready        (unlocked, no cooldown)   "battle" on the pressable battle button, "level: N", the
//                                          picture in its own colours
//   cooling down (seconds left > 0)        the `freeze` overlay and the countdown "HH:MM:SS" over a
//                                          grey picture; the video button (a rewarded ad
//                                          "boss_start_fight" starts the fight at once) in place
//                                          of the battle button
//
// An enabled card reads the cooldown every frame while it shows, and follows the highest stage
// reached (the bus's onStageLevelUp, and every frame), so it moves from cooling down to ready or
// locked on the first frame with no time left, and from locked to ready as the stage is reached.
//
// The battle button calls StartBossFight: the bus's startBossFight (the roster keeper starts the
// cooldown and reports the fight), then the "Boss" scene loads at the end of the frame. A card
// starts one fight: a second press before the scene changes does nothing.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/visual/sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
struct BossBoxSO;

class BossBox : public engine::Component {
public:
    static constexpr const char* kVideoPlacement = "boss_start_fight";
    static constexpr const char* kFightScene = "Boss";

    // ---- authored, in declaration order ----
    std::string BossName;                 // set by Setup
    engine::Ref<engine::Image> Image;     // the card picture
    engine::Ref<engine::Button> button;   // the battle button
    engine::Ref<engine::Text> nameText;   // the boss's name
    engine::Ref<engine::Text> buttonText; // "battle" or "Req N stage"
    engine::Ref<engine::Text> timerText;  // the countdown, shown while the cooldown runs
    engine::Ref<engine::Text> levelText;  // "level: N"
    engine::ObjectHandle freeze;          // shown while the cooldown runs
    engine::ObjectHandle soon;            // shown on a disabled record's card
    engine::ObjectHandle videoButton;     // shown while the cooldown runs; its press is StartWithVideo
    engine::ObjectHandle lockMark;        // shown while the card is locked (and not cooling down)

    // Takes the record: its name (shown in nameText), enabled flag, stage requirement and picture
    // (shown in Image). Call before the card starts.
    void Setup(const BossBoxSO& boss);
    // Enabled: follows the bus's onStageLevelUp, shows the state of the highest stage reached and
    // hides `soon`. Disabled: shows `soon` and nothing else, for good.
    void OnStart() override;
    // Enabled: reads the cooldown and shows the card's state (see above).
    void OnUpdate() override;

    // Bus handler of onStageLevelUp, also run every frame without a cooldown: the locked or ready
    // state for `stage`, or for the highest stage reached when that is higher (going back to an
    // earlier stage locks nothing). Does nothing while the cooldown runs.
    void onStageLevelUp(int stage);
    // The battle button: raises startBossFight with the card's boss, then loads "Boss". It checks
    // neither the stage nor the cooldown (the buttons' states do); one fight per card.
    void StartBossFight();
    // The video button: asks for a rewarded ad "boss_start_fight"; its reward runs StartBossFight.
    // A press while an ad is asked for replaces the handlers, so one ad starts one fight.
    void StartWithVideo();
    // The ad's answer (core/rewarded_ad.h, which drops the offer first: the fight's scene load
    // may remove this card before StartBossFight returns): a paid ad runs StartBossFight; an ad
    // that did not pay starts nothing.
    void onAdAnswered(bool rewarded);

    // ---- what the card holds ----
    [[nodiscard]] bool IsEnabled() const { return enabled; }
    [[nodiscard]] bool IsCoolingDown() const { return timer; }
    [[nodiscard]] int Level() const { return level; }
    [[nodiscard]] int ReqLevel() const { return reqLevel; }

private:
    void ShowCooldown(bool running);
    void Tint(bool grey);

    int level = 0;
    int reqLevel = 1;
    bool timer = false;
    engine::Sprite image;
    bool enabled = true;
    bool subscribed_ = false;
    bool starting_ = false;
    int shownSeconds_ = -1;  // the countdown's text is written again only when the second changes
};
