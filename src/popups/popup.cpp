/*
 * Shows and hides one panel, optionally with a particle effect first. Open shows the panel at once
 * or leaves it to a timed OpenDelay, while a timed DestroyEffect clears the effect away. Open and
 * Close both cancel these two timers, and Init reaches the closed state through Close.
 */
#include "popups/popup.h"

#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/camera.h"
#include "engine/visual/particle_system.h"

void Popup::Init(engine::Camera* camera) {
    Object().SetActive(true);
    camera_ = camera != nullptr ? engine::RefTo(*camera) : engine::Ref<engine::Camera>();
    Close();
}

void Popup::Open() {
    // A second Open while the first still waits would otherwise leave the first one's pending
    // removal to cut the new effect short.
    CancelInvoke(&Popup::OpenDelay);
    CancelInvoke(&Popup::DestroyEffect);
    // Its timer is cancelled, so the old effect has to go here, before currentEffect_ is
    // overwritten.
    DestroyEffect();

    if (openEffect == nullptr) {
        if (delay > 0.0f) {
            Invoke(&Popup::OpenDelay, delay);
        } else {
            OpenDelay();
        }
        return;
    }

    engine::GameObject& effect = Instantiate(*openEffect, &Object(), EffectPosition());
    currentEffect_ = effect.Handle();
    float duration = 0.0f;
    const auto systems = engine::ParticleSystem::InChildren(effect, true);
    if (systems.empty()) {
        spdlog::warn("[ui] popup \"{}\": its open effect \"{}\" has no particle system; it ends at once", name,
                     openEffect->name);
    } else {
        // Only the first system sets the time; a longer one after it is cut short.
        duration = systems.front()->settings.duration;
    }
    if (waitOpenEffect) {
        // With a duration of 2, the panel shows at 2 seconds and the effect goes at 3, so the two
        // overlap for a second.
        Invoke(&Popup::DestroyEffect, duration + 1.0f);
        Invoke(&Popup::OpenDelay, duration);
    } else {
        Invoke(&Popup::DestroyEffect, duration);
        OpenDelay();
    }
}

void Popup::OpenDelay() { SetPanelShown(true); }

void Popup::DestroyEffect() {
    if (engine::GameObject* effect = currentEffect_.Get()) Destroy(*effect);
    currentEffect_ = {};
}

void Popup::Close() {
    SetPanelShown(false);
    CancelInvoke(&Popup::OpenDelay);
    CancelInvoke(&Popup::DestroyEffect);
    DestroyEffect();
}

bool Popup::IsOpen() const {
    const engine::GameObject* shown = panel.Get();
    // Read from the panel itself, so switching it elsewhere counts too; no panel means closed.
    return shown != nullptr && shown->ActiveSelf();
}

bool Popup::IsOpening() const { return IsInvoking(&Popup::OpenDelay); }

engine::Vec3 Popup::EffectPosition() const {
    const engine::Camera* camera = camera_.Get();
    // Covers a null camera given to Init as well as a kept one that is gone.
    if (camera == nullptr) camera = engine::Camera::Main(GetEngine());
    const auto rect = engine::ScreenRectOf(Object());
    if (camera == nullptr || !rect) return Object().Position();
    return camera->ScreenToWorldPoint(rect->Center());
}

void Popup::SetPanelShown(bool shown) {
    engine::GameObject* window = panel.Get();
    if (window == nullptr) {
        spdlog::warn("[ui] popup \"{}\" has no panel to {}", name, shown ? "show" : "hide");
        return;
    }
    window->SetActive(shown);
}
