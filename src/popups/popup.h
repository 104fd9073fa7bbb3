#pragma once
// One modal window of the game, opened by name through the popup manager (popup_manager.h): the
// mini-boss chest, the boss fight's win and lose screens, the pause menu, the offline earnings,
// the settings.
//
// The popup's own object stays switched on for the whole run; what shows is `panel` (the dim
// layer that takes the pointer, with the window on it). Opening may first play a one-shot
// particle effect (`openEffect`), and the panel may wait for it (`waitOpenEffect`) or, without an
// effect, for `delay` seconds. All waits are in game time.
//
// A closed popup stays closed: Close and Init cancel a show still waiting for its effect or its
// delay, and remove the effect, so a popup closed early (or by a scene load) never springs open
// afterwards in a scene that did not ask for it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Camera;
struct Template;
}  // namespace engine

class Popup : public engine::Component {
public:
    // ---- authored ----
    std::string name;                              // the name the game asks for it by
    const engine::Template* openEffect = nullptr;  // one-shot particle effect on opening (may be absent; outlives the popup)
    engine::ObjectHandle panel;                    // what shows while the popup is open
    engine::ObjectHandle content;                  // the content area (its own components use it; the popup does not)
    engine::Ref<engine::Button> close;             // its close control, which Escape presses (may be empty: Escape just closes)
    bool waitOpenEffect = false;                   // the panel waits for the effect's particle duration
    float delay = 0.0f;                            // seconds before the panel shows when there is no effect

    // Prepares the popup for a newly loaded scene: switches its own object on, closes it (see
    // Close) and keeps `camera` (may be null) to place its open effect where the popup is seen.
    void Init(engine::Camera* camera);
    // Opens the popup. With an effect: makes it at the popup and shows the panel now, or after the
    // effect's particle duration d when `waitOpenEffect`; the effect is removed after d (d + 1
    // when waiting). Without one: shows the panel after `delay`, or now when `delay` <= 0. An
    // opening still waiting, or an effect still playing, from an earlier Open is dropped first.
    void Open();
    // Shows the panel: the second half of Open once its wait is over.
    void OpenDelay();
    // Removes the running open effect, if there is one.
    void DestroyEffect();
    // Hides the panel, cancels an opening still waiting and removes the open effect.
    void Close();

    // True while the panel shows.
    [[nodiscard]] bool IsOpen() const;
    // True while an opening waits for its effect or its delay.
    [[nodiscard]] bool IsOpening() const;
    // The running instance of `openEffect`, or nullptr.
    [[nodiscard]] engine::GameObject* CurrentEffect() const { return currentEffect_.Get(); }

private:
    // Where the effect is made: the world point under the popup's centre on screen, seen through
    // the kept camera (or the main one); the popup object's own position without a camera.
    [[nodiscard]] engine::Vec3 EffectPosition() const;
    void SetPanelShown(bool shown);

    engine::ObjectHandle currentEffect_;
    engine::Ref<engine::Camera> camera_;
};
