/*
 * Fills the upgrade panel by copying a row template once per laser kind and once per idle upgrade
 * key. Both passes read the shared Global, place each copy through MakeRow, then hand the row's
 * box its key and picture. Neither pass clears earlier rows, so running one again would lay
 * duplicates over the first set.
 */
#include "economy/upgrades_laser.h"

#include "core/global.h"
#include "economy/laser_upgrade_box.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"
#include "field/laser_manager.h"
#include "income/idle_upgrade_box.h"

void UpgradesLaser::OnStart() {
    ShowLasersList();
    ShowIdleList();
}

void UpgradesLaser::ShowLasersList() {
    const Global* global = Global::instance;
    if (global == nullptr || laserUpgradeBox == nullptr) return;
    int index = 0;
    for (const std::string& kind : global->lasers) {
        engine::GameObject& row = MakeRow(*laserUpgradeBox, lasersList, index++);
        row.SetName(kind);
        LaserManager* heroes = manager.Get();
        if (LaserUpgradeBox* box = row.GetComponent<LaserUpgradeBox>())
            box->Setup(kind, heroes != nullptr ? heroes->getLaserImage(kind) : nullptr);
    }
}

void UpgradesLaser::ShowIdleList() {
    const Global* global = Global::instance;
    if (global == nullptr || idleUpgradeBox == nullptr) return;
    std::size_t index = 0;
    for (const auto& [key, level] : global->upgradeData) {
        engine::GameObject& row = MakeRow(*idleUpgradeBox, idleList, static_cast<int>(index));
        row.SetName(key);
        if (IdleUpgradeBox* box = row.GetComponent<IdleUpgradeBox>()) {
            // Icons pair with keys by position alone, so a key added ahead of others shifts their
            // icons unless idleIcons gains an entry at the same place.
            box->Setup(key, index < idleIcons.size() ? idleIcons[index] : engine::Sprite{});
            for (const UpgradeBoxSO& record : idleRecords) box->ShowRecord(record);
        }
        ++index;
    }
}

engine::GameObject& UpgradesLaser::MakeRow(const engine::Template& row, const engine::ObjectHandle& list, int index) {
    engine::GameObject* parent = list.Get();
    if (parent == nullptr) parent = &Object();
    engine::GameObject& made = Instantiate(row, parent, parent->Position());
    // The offset adds to the template's own y: at the default spacing of 180, rows 0, 1 and 2
    // shift by 0, 180 and 360.
    if (auto* rect = made.GetComponent<engine::RectTransform>())
        rect->anchoredPosition.y += static_cast<float>(index) * rowSpacing;
    return made;
}
