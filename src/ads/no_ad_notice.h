#pragma once
// The short notice that no rewarded ad is ready: "No ad is ready yet. Try again in a moment." It
// shows for kSeconds of real time after a press on a gated ad button (ads/ad_button_gate.h), over
// every popup, and hides by itself; a second press shows it for kSeconds again from then. Real
// time, so it also goes away over a fight paused by its popup (time scale 0).
//
// One lives on the popups' canvas (built with the popups, so it is there in every scene); the
// scene sets `panel`, the part that shows and hides, and `message`, the text it writes.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

class NoAdNotice : public engine::Component {
public:
    static constexpr const char* kMessage = "No ad is ready yet.\nTry again in a moment.";
    static constexpr double kSeconds = 2.0;

    // ---- authored ----
    engine::ObjectHandle panel;       // shown while the notice is up
    engine::Ref<engine::Text> message;  // given kMessage at the start

    // The notice of `engine`'s scene, or nullptr when none is built.
    [[nodiscard]] static NoAdNotice* Of(const engine::Engine& engine);

    // Writes the message and hides the panel.
    void OnStart() override;
    // Hides the panel once its time is up.
    void OnUpdate() override;

    // Shows the panel for kSeconds from now.
    void Show();
    // True while the panel shows.
    [[nodiscard]] bool IsShown() const;

private:
    double hideAt_ = 0.0;  // unscaled seconds since the start
};
