#include "stages/stage_manager.h"

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "stages/stage_box.h"

void StageManager::OnStart() {
    for (const engine::Ref<StageBox>* box : {&prevStage, &currentStage, &nextStage}) {
        if (StageBox* b = box->Get()) {
            b->SetManager(this);
        } else {
            spdlog::warn("[stages] StageManager on '{}' misses a box; set prevStage, currentStage and nextStage",
                         Object().Path());
        }
    }
    GameEvent& bus = *GameEvent::current;
    bus.onStageLevelUp.Subscribe(this, &StageManager::SetStage);
    bus.onMaxStageLevelUp.Subscribe(this, &StageManager::SetMaxStage);
    bus.onMoneyIncrease.Subscribe(this, &StageManager::onMoneyIncrease);
    // A notation change alters how the same amount is written, so the same handler serves both
    // events.
    bus.onNotationChanged.Subscribe(this, &StageManager::onMoneyIncrease);
    // Events raised before this step were not heard, so the first values are read directly from
    // Global.
    globalCurrentStage = Global::instance->globalStage;
    globalMaxStage = Global::instance->globalMaxStage;
    Render();
    onMoneyIncrease();
}

void StageManager::SetStage(int stage) {
    globalCurrentStage = stage;
    Render();
}

void StageManager::SetMaxStage(int maxStage) {
    globalMaxStage = maxStage;
    Render();
}

void StageManager::onMoneyIncrease() {
    engine::Text* t = moneyText.Get();
    if (t == nullptr) return;
    // Coins bank many times a second: refill the kept text instead of building a new one.
    t->text.clear();
    BigIntegerFormatter::AppendWithSuffix(t->text, Global::instance->money);
}

void StageManager::Render() {
    if (StageBox* prev = prevStage.Get()) {
        // Stage 1 would give a previous stage of 0, so the box is hidden and keeps its old number
        // until Show is needed again.
        if (globalCurrentStage < 2) {
            prev->Hide();
        } else {
            prev->Show();
            prev->SetStage(globalCurrentStage - 1);
        }
    }
    if (StageBox* current = currentStage.Get()) current->SetStage(globalCurrentStage);
    if (StageBox* next = nextStage.Get()) {
        next->SetStage(globalCurrentStage + 1);
        // ">=", not "==": while Global raises a new highest stage, the new current stage arrives
        // one event before the new highest one, and the box past the highest must never open.
        if (globalCurrentStage >= globalMaxStage) {
            next->Lock();
        } else {
            next->UnLock();
        }
    }
}

void StageManager::SetGlobalStage(int stage) { Global::instance->SetGlobalStage(stage, true); }
