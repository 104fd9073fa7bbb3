#pragma once
// The mini-boss fight of the idle field. On every stage change (and once when it starts) the
// spawner removes the mini-boss it made, shows the HP display exactly on an unbeaten mini-boss
// stage, and there makes a fresh mini-boss: one of `miniBosses`, picked at random, under itself
// at its own position, pushed into the field by an impulse of (0.3, -0.5) x `force`, and handed
// the display, the diamonds and the effects.
//
// The time limit runs every frame while the stage is a mini-boss stage: the counter (TimerText)
// reads "<mspace=20>SS.hh sec</mspace>" (whole seconds and hundredths of the time left, each at
// least two digits, in fixed-width cells); it holds at 30.00 for the first 2 s, then counts the
// 30 s down. When they are gone the game goes one stage back (leaving it: Global's
// SetGlobalStage with `leave`, whose stage change removes the mini-boss and hides the display),
// then raises miniBossTimeOut (the banner) and a forced interstitialCall. The highest stage and
// the beaten mini-boss stage stay as they were, so the player can come back for a new fight.
//
// Time is kept in the engine's integer ticks (1/300,000 s), so the fight ends on exactly the
// frame its 32 s have passed, however long it runs; the counter shows the time left rounded to
// the nearest hundredth (ties to even).
//
// Listens to onStageLevelUp from its start step to its destruction step.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/time.h"

namespace engine {
struct Template;
class Image;
class Text;
}  // namespace engine

class MiniBossSpawner : public engine::Component {
public:
    static constexpr float kFightMilliseconds = 30000.0f;  // the counter's start

    // ---- authored ----
    engine::Ref<engine::Image> BossHp;            // the HP bar (an Image with a horizontal fill)
    engine::Ref<engine::Text> BossHpText;         // current hit points
    engine::Ref<engine::Text> BossHpAllText;      // full hit points
    engine::ObjectHandle MiniBossHpContainer;     // holds the bar, the texts and the counter
    std::vector<const engine::Template*> diamond;     // the diamond drops
    std::vector<const engine::Template*> miniBosses;  // the variants; one is picked per fight
    const engine::Template* effectOnContact = nullptr;  // where the mini-boss strikes a wall
    const engine::Template* effectOnDeath = nullptr;    // where it dies
    engine::Ref<engine::Text> TimerText;          // the time counter
    float force = 3.0f;                           // strength of the push into the field

    // Subscribes onStageUp and handles the current stage.
    void OnStart() override;
    // On a mini-boss stage: the counter, and the time-out when the time is gone.
    void OnUpdate() override;

    // Bus handler of onStageLevelUp (the stage does not matter; Global decides): see the top.
    void onStageUp(int stage);

    // The current mini-boss, or nullptr when there is none (or it is being removed).
    [[nodiscard]] engine::GameObject* MiniBoss() const;
    // Milliseconds left of the fight, and of the hold at its start.
    [[nodiscard]] double MillisecondsLeft() const;
    [[nodiscard]] double HoldMillisecondsLeft() const;
    // The counter's text for `timeLeft` (in ticks): "<mspace=20>29.98 sec</mspace>".
    [[nodiscard]] static std::string CounterText(engine::Ticks timeLeft);

private:
    void ShowTime();
    void TimeOut();

    static constexpr float invinsibleTime = 2000.0f;  // the counter's hold at the start, in milliseconds
    // Time left of the fight and of its hold, in ticks. A stage without a mini-boss template
    // keeps what it had; from the start that is a full fight's time.
    engine::Ticks timeLeft_ = engine::SecondsToTicks(kFightMilliseconds / 1000.0);
    engine::Ticks holdLeft_ = engine::SecondsToTicks(invinsibleTime / 1000.0);
    engine::ObjectHandle mBoss;
    engine::Ticks shownHundredths_ = -1;  // what the counter shows, so its text is rebuilt only on change
};
