#pragma once
// The keeper of every popup: one long-lived object (PopupManager::instance) made with the first
// "Idle" and kept across scene loads, with its popups as children, so any scene can ask for a
// popup by name through the bus (GameEvent::showPopup).
//
// A copy made by a later load of "Idle" destroys itself with its popups; requests keep reaching
// the first one. Every scene load closes every popup (each is Init again with the new scene's
// camera).

#include <string>
#include <string_view>
#include <vector>

#include "base/long_lived.h"
#include "engine/core/handle.h"

class Popup;

class PopupManager : public LongLived {
public:
    static PopupManager* instance;

    // ---- authored ----
    std::vector<engine::Ref<Popup>> popups;  // the popups, children of this object; the first of a name wins

    // Opens the first popup named exactly `name` (subscribed to the bus's onShowPopup); an unknown
    // name does nothing.
    void OpenPopup(const std::string& name);
    // Closes the first popup named exactly `name`; an unknown name does nothing.
    void ClosePopup(const std::string& name);
    // Scene-loaded step: Inits every popup with the new scene's main camera, which closes them all.
    void onSceneLoaded(const std::string& scene, engine::SceneLoadMode mode);

    // The first popup named exactly `name`, or nullptr (for the components that fill a popup's
    // content and must close it themselves).
    [[nodiscard]] Popup* Find(std::string_view name) const;

    // Takes the instance (a later copy destroys itself) and Inits every popup with the camera
    // found now (none is fine: the popups are closed either way).
    void OnCreate() override;
    // Subscribes OpenPopup to the bus and onSceneLoaded to the engine's scene loads.
    void OnStart() override;
    // Frees the instance when this copy holds it.
    void OnDestroy() override;
};
