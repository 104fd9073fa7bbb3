#pragma once
// The authored record that describes an idle upgrade: its title, its key (one of
// Global::upgradeData's) and a line under the title. The idle rows keep their upgrade's key as
// their title; each row shows its record's `subTitle` under it, the upgrade said in a player's
// words (IdleUpgradeBox::ShowRecord). The records are the upgrade panel's (scenes/upgrade_panel.cpp).

#include <string>

struct UpgradeBoxSO {
    std::string title;     // the upgrade's name in a player's words
    std::string type;      // its key: "crystal_drop_chance", "offline_time" or "offline_productivity"
    std::string subTitle;  // what it does, one line
};
