/*
 * Keeps a button's look, and an invisible catcher over it, in step with whether a rewarded ad is
 * ready. Frame updates and bus events all lead to Refresh, which compares readiness with closed_,
 * recolours the button on a change and switches the catcher on or off. A press on the catcher asks
 * about readiness again and either clicks the button or shows the notice. Attach has to run first,
 * since it supplies the button, its saved colours and the catcher.
 */
#include "ads/ad_button_gate.h"

#include "ads/no_ad_notice.h"
#include "ads/rewarded_ad_readiness.h"
#include "core/game_event.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

AdButtonGate& AdButtonGate::Attach(engine::Button& button) {
    engine::GameObject& object = button.Object();
    // No graphic of its own: it draws nothing, and its Button makes it take the press.
    engine::GameObject& catcher = engine::CreateElement(object, kCatcherName, engine::RectDef::Fill());
    catcher.SetActive(false);
    AdButtonGate& gate = object.AddComponent<AdButtonGate>();
    gate.button_ = engine::RefTo(button);
    // Saved while the button still wears its own colours. Refresh and OnDestroy write this copy
    // back, so colours the owner sets later are lost when the gate next opens or closes.
    gate.own_ = button.colors;
    gate.catcher_ = catcher.Handle();
    catcher.AddComponent<engine::Button>().AddListener(&gate, &AdButtonGate::OnHeldBackPress);
    return gate;
}

// Asks for readiness directly rather than reading closed_, which lags until the next Refresh.
bool AdButtonGate::HoldsBack(const engine::GameObject& object) {
    const AdButtonGate* gate = object.GetComponent<AdButtonGate>();
    return gate != nullptr && !AdReady();
}

bool AdButtonGate::AdReady() { return RewardedAdReadiness::AdReady(); }

void AdButtonGate::OnEnabled() { Refresh(); }

void AdButtonGate::OnStart() {
    if (GameEvent* bus = GameEvent::current) {
        bus->onLoadedRewardedAd.Subscribe(this, &AdButtonGate::onAdLoaded);
        bus->onShowRewardedAd.Subscribe(this, &AdButtonGate::onAdAsked);
    }
    Refresh();
}

void AdButtonGate::onAdLoaded() { Refresh(); }

void AdButtonGate::onAdAsked(const std::string& /*placement*/) { Refresh(); }

void AdButtonGate::OnUpdate() { Refresh(); }

void AdButtonGate::OnDestroy() {
    if (engine::Button* button = button_.Get(); button != nullptr && closed_) {
        button->colors = own_;
        button->SetInteractable(button->IsInteractable());
    }
}

void AdButtonGate::Refresh() {
    engine::Button* button = button_.Get();
    if (button == nullptr) return;
    const bool closed = !AdReady();
    if (closed != closed_) {
        closed_ = closed;
        button->colors = own_;
        if (closed) button->colors.normal = button->colors.pressed = own_.disabled;
        button->SetInteractable(button->IsInteractable());  // shows the colours now
    }
    // Only a press the button would take is held back: one its owner refuses stays silent.
    const bool catching = closed && button->IsInteractable();
    if (engine::GameObject* catcher = catcher_.Get(); catcher != nullptr && catcher->ActiveSelf() != catching)
        catcher->SetActive(catching);
}

void AdButtonGate::OnHeldBackPress() {
    engine::Button* button = button_.Get();
    // The owner may have changed the flag since the last Refresh put the catcher up, so it is read
    // again.
    if (button == nullptr || !button->IsInteractable()) return;
    if (AdReady()) {
        button->Click();
    } else if (NoAdNotice* notice = NoAdNotice::Of(GetEngine())) {
        notice->Show();
    }
    Refresh();
}
