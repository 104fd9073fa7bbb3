#include "stages/mini_boss_border.h"

#include <spdlog/spdlog.h>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

void MiniBossBorder::OnStart() {
    if (auto* own = Object().GetComponent<engine::Collider>()) col = engine::RefTo(*own);
    GameEvent::current->onStageLevelUp.Subscribe(this, &MiniBossBorder::onStageChange);
    onStageChange(Global::instance->globalStage);
}

void MiniBossBorder::onStageChange(int /*stage*/) {
    engine::Collider* own = col.Get();
    if (own == nullptr) {
        spdlog::warn("[stages] MiniBossBorder no collider ({})", Object().Path());
        return;
    }
    own->SetTrigger(true);
}

void MiniBossBorder::OnTriggerExit(engine::Collider& other) {
    engine::Collider* own = col.Get();
    if (own == nullptr || !own->IsTrigger()) return;
    if (!Global::instance->IsMiniBossStage()) return;
    engine::GameObject& leaving = other.Object();
    if (!leaving.CompareTag("Boss") || leaving.IsDestroying()) return;
    // It must have gone below the wall, into the field: a wall closed over anything else would
    // stand in the way of the mini-boss still to come through it.
    if (const auto bounds = own->Bounds(); bounds && leaving.Position().y >= bounds->min.y) return;
    own->SetTrigger(false);
}

engine::Collider* MiniBossBorder::Col() const { return col.Get(); }
