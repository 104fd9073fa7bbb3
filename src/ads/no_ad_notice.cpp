/*
 * Shows a panel briefly by polling the unscaled clock: Show sets the deadline hideAt_, and
 * OnUpdate hides the panel once it has passed.
 */
#include "ads/no_ad_notice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

NoAdNotice* NoAdNotice::Of(const engine::Engine& engine) { return engine.FindObjectOfType<NoAdNotice>(); }

void NoAdNotice::OnStart() {
    if (engine::Text* text = message.Get()) text->text = kMessage;
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
}

void NoAdNotice::OnUpdate() {
    engine::GameObject* shown = panel.Get();
    if (shown != nullptr && shown->ActiveSelf() && GetTime().UnscaledTimeSinceStart() >= hideAt_) shown->SetActive(false);
}

void NoAdNotice::Show() {
    // Presses move the deadline rather than add up: at 10.0 s it becomes 12.0, and a press at 11.5
    // makes it 13.5.
    hideAt_ = GetTime().UnscaledTimeSinceStart() + kSeconds;
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
}

bool NoAdNotice::IsShown() const {
    const engine::GameObject* shown = panel.Get();
    return shown != nullptr && shown->ActiveInHierarchy();
}
