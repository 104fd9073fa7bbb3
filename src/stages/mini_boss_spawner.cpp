/*
 * Drives the fight from two sides: a stage change clears the old mini-boss and, on a mini-boss
 * stage, resets the clock and makes a new one, while OnUpdate runs the clock down, first the hold
 * and then the fight. Running out lowers the stage through Global, and that change comes back to
 * onStageUp, which clears the fight away.
 */
#include "stages/mini_boss_spawner.h"

#include <algorithm>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/services/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "stages/mini_boss_general.h"

namespace {

constexpr engine::Ticks kTicksPerHundredth = engine::kTicksPerSecond / 100;

// The time left in whole hundredths, to the nearest one with ties to even.
engine::Ticks Hundredths(engine::Ticks ticks) {
    if (ticks <= 0) return 0;
    const engine::Ticks whole = ticks / kTicksPerHundredth;
    const engine::Ticks rest = ticks % kTicksPerHundredth;
    // Doubling the rest compares it with half a hundredth without fractions. With 3000 ticks to a
    // hundredth, 4500 ticks give whole 1 and a tie, so the odd 1 goes up to 2; 7500 give whole 2
    // and a tie, and stay at 2.
    if (2 * rest > kTicksPerHundredth) return whole + 1;
    if (2 * rest == kTicksPerHundredth) return whole + (whole % 2);
    return whole;
}

}  // namespace

void MiniBossSpawner::OnStart() {
    GameEvent::current->onStageLevelUp.Subscribe(this, &MiniBossSpawner::onStageUp);
    onStageUp(Global::instance->globalStage);
}

void MiniBossSpawner::onStageUp(int /*stage*/) {
    const bool miniBossStage = Global::instance->IsMiniBossStage();
    if (engine::GameObject* container = MiniBossHpContainer.Get()) container->SetActive(miniBossStage);
    if (engine::GameObject* old = mBoss.Get()) Destroy(*old);
    // Cleared before the early return, so a stage without a fight keeps no handle to the removed
    // mini-boss.
    mBoss = {};
    if (!miniBossStage || miniBosses.empty()) return;

    timeLeft_ = engine::SecondsToTicks(kFightMilliseconds / 1000.0);
    holdLeft_ = engine::SecondsToTicks(invinsibleTime / 1000.0);
    // No rounded time is negative, so -1 makes the next ShowTime write the counter even if the
    // value matches the last fight's.
    shownHundredths_ = -1;

    const int which = GetServices().random->Range(0, static_cast<int>(miniBosses.size()));
    const engine::Template* chosen = miniBosses[static_cast<std::size_t>(which)];
    if (chosen == nullptr) {
        spdlog::warn("[stages] MiniBossSpawner on '{}' picked an empty template; no mini-boss this time", Object().Path());
        return;
    }
    engine::GameObject& boss = Instantiate(*chosen, &Object(), Object().Position());
    mBoss = boss.Handle();
    // With the default force of 3 the impulse is (0.9, -1.5).
    if (auto* body = boss.GetComponent<engine::Rigidbody2D>()) body->AddImpulse(engine::Vec2{0.3f * force, -0.5f * force});

    MiniBossGeneral* general = boss.GetComponent<MiniBossGeneral>();
    if (general == nullptr) {
        spdlog::warn("[stages] mini-boss '{}' has no MiniBossGeneral; it cannot be fought", boss.Path());
        return;
    }
    general->BossHp = BossHp;
    general->BossHpText = BossHpText;
    general->BossHpAllText = BossHpAllText;
    general->diamond = diamond;
    general->effectOnContact = effectOnContact;
    general->effectOnDeath = effectOnDeath;

    // The display shows the new fight from its first frame, before the mini-boss has started and
    // taken its hit points: a full bar and the full hit points, not the last fight's leftovers.
    const BigInteger full = MiniBossGeneral::HpForStage(*Global::instance);
    if (engine::Image* bar = BossHp.Get()) bar->SetFillAmount(1.0f);
    for (const engine::Ref<engine::Text>* text : {&BossHpText, &BossHpAllText})
        if (engine::Text* t = text->Get()) t->text = BigIntegerFormatter::FormatWithSuffix(full, false);
    ShowTime();
}

void MiniBossSpawner::OnUpdate() {
    if (!Global::instance->IsMiniBossStage()) return;
    // Drawn before the frame is subtracted, so the counter shows the time left as the frame began.
    ShowTime();
    const engine::Ticks frame = GetTime().FrameTicks();
    if (holdLeft_ > 0) {
        // The frame that ends the hold takes nothing from the fight. At 5000 ticks a frame, the
        // hold's 600000 ticks last 120 frames and the fight's 9000000 last 1800.
        holdLeft_ -= frame;
        return;
    }
    timeLeft_ -= frame;
    if (timeLeft_ <= 0) TimeOut();
}

void MiniBossSpawner::ShowTime() {
    engine::Text* timer = TimerText.Get();
    if (timer == nullptr) return;
    const engine::Ticks shown = Hundredths(timeLeft_);
    if (shown == shownHundredths_) return;
    shownHundredths_ = shown;
    timer->text = CounterText(timeLeft_);
}

void MiniBossSpawner::TimeOut() {
    Global& global = *Global::instance;
    global.SetGlobalStage(std::max(1, global.globalStage - 1), true);
    if (GameEvent* bus = GameEvent::current) {
        bus->miniBossTimeOut();
        bus->interstitialCall(true);
    }
}

std::string MiniBossSpawner::CounterText(engine::Ticks timeLeft) {
    const engine::Ticks v = Hundredths(timeLeft);
    char digits[32];
    // 2998 hundredths split into 29 and 98; 5 hundredths become 00.05.
    std::snprintf(digits, sizeof digits, "%02lld.%02lld", static_cast<long long>(v / 100), static_cast<long long>(v % 100));
    return std::string("<mspace=20>") + digits + " sec</mspace>";
}

engine::GameObject* MiniBossSpawner::MiniBoss() const {
    engine::GameObject* boss = mBoss.Get();
    // A handle can still resolve while its object awaits removal, so that case is filtered out.
    return boss != nullptr && !boss->IsDestroying() ? boss : nullptr;
}

double MiniBossSpawner::MillisecondsLeft() const { return static_cast<double>(timeLeft_) * 1000.0 / engine::kTicksPerSecond; }

double MiniBossSpawner::HoldMillisecondsLeft() const {
    return static_cast<double>(holdLeft_) * 1000.0 / engine::kTicksPerSecond;
}
