/*
 * Routes requests by name to the listed popups: OnCreate claims the shared instance and closes
 * them all, then OnStart subscribes the handlers that serve later requests and scene loads.
 */
#include "popups/popup_manager.h"

#include "core/game_event.h"
#include "engine/core/engine.h"
#include "engine/visual/camera.h"
#include "popups/popup.h"

PopupManager* PopupManager::instance = nullptr;

void PopupManager::OpenPopup(const std::string& name) {
    if (Popup* popup = Find(name)) popup->Open();
}

void PopupManager::ClosePopup(const std::string& name) {
    if (Popup* popup = Find(name)) popup->Close();
}

void PopupManager::onSceneLoaded(const std::string& /*scene*/, engine::SceneLoadMode /*mode*/) {
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    for (const engine::Ref<Popup>& popup : popups)
        if (Popup* p = popup.Get()) p->Init(camera);
}

Popup* PopupManager::Find(std::string_view name) const {
    for (const engine::Ref<Popup>& popup : popups)
        if (Popup* p = popup.Get(); p != nullptr && p->name == name) return p;
    return nullptr;
}

void PopupManager::OnCreate() {
    if (!ClaimInstance(instance)) return;
    // Scene loads are subscribed to only in OnStart, so this first pass is made by hand; the
    // handler ignores both arguments.
    onSceneLoaded(GetEngine().ActiveSceneName(), engine::SceneLoadMode::Single);
}

void PopupManager::OnStart() {
    // The bus is looked up once, here, so it must exist by now for its requests to arrive.
    if (GameEvent* bus = GameEvent::current) bus->onShowPopup.Subscribe(this, &PopupManager::OpenPopup);
    GetEngine().SceneLoaded().Subscribe(this, &PopupManager::onSceneLoaded);
}

void PopupManager::OnDestroy() {
    ReleaseInstance(instance);
}
