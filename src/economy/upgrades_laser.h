#pragma once
// The upgrade panel's content: when the panel starts it makes one laser row (LaserUpgradeBox) per
// kind of Global::lasers, in that order, under `lasersList`, then one idle row (IdleUpgradeBox)
// per key of Global::upgradeData, in map order, under `idleList`. Rows are made once and live as
// long as the panel; each follows the game state through the bus.
//
// Each row is a copy of its template named after its kind or key (so a script presses
// ".../Lasers/regular/Upgrade"), stacked down its list `rowSpacing` apart from the top.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/visual/sprite.h"
#include "income/upgrade_box_so.h"

namespace engine {
struct Template;
}
class LaserManager;

class UpgradesLaser : public engine::Component {
public:
    // ---- authored ----
    const engine::Template* laserUpgradeBox = nullptr;  // a laser row (its root carries LaserUpgradeBox)
    const engine::Template* idleUpgradeBox = nullptr;   // an idle row (its root carries IdleUpgradeBox)
    engine::Ref<LaserManager> manager;                  // the heroes: each laser row's icon is its kind's hero
    std::vector<engine::Sprite> idleIcons;              // one per idle upgrade, in map order
    std::vector<UpgradeBoxSO> idleRecords;              // the idle upgrades' records: each row shows its own
    engine::ObjectHandle lasersList;                    // the laser rows' parent (empty: this object)
    engine::ObjectHandle idleList;                      // the idle rows' parent (empty: this object)
    float rowSpacing = 180.0f;                          // canvas units from one row's top to the next

    // ShowLasersList, then ShowIdleList.
    void OnStart() override;
    // Makes the laser rows.
    void ShowLasersList();
    // Makes the idle rows; a row beyond the icons has none.
    void ShowIdleList();

private:
    engine::GameObject& MakeRow(const engine::Template& row, const engine::ObjectHandle& list, int index);
};
