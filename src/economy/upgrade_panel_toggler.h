#pragma once
// The upgrade panel's two tabs: the laser list and the idle list, one shown at a time. The tab
// of the shown list takes `activeColor`, the other `defaultColor`. The laser tab shows first.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Image;
}

class UpgradePanelToggler : public engine::Component {
public:
    // ---- authored ----
    engine::ObjectHandle lasers;               // the laser list
    engine::ObjectHandle idle;                 // the idle list
    engine::Ref<engine::Image> lasersButton;   // the laser tab
    engine::Ref<engine::Image> idleButton;     // the idle tab
    engine::Color activeColor{1, 1, 1, 1};
    engine::Color defaultColor{0.5f, 0.5f, 0.5f, 1};

    // Shows the laser list and colours the tabs.
    void OnStart() override;

    // A tab's press: `showLasers` true for the laser tab. Pressing the shown tab changes nothing.
    void onTabClick(bool showLasers);
    // The two tab buttons' listeners: onTabClick(true) and onTabClick(false).
    void onLasersTabClick() { onTabClick(true); }
    void onIdleTabClick() { onTabClick(false); }

    // True while the laser list shows.
    [[nodiscard]] bool ShowsLasers() const { return current; }

private:
    void Show();

    bool current = true;
};
