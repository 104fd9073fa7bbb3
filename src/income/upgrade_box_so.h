#pragma once
// The authored record that describes an idle upgrade in the authoring tools: its title, its key
// (one of Global::upgradeData's) and a line under the title. The idle rows do not read it: each
// row shows its upgrade's key as its title.

#include <string>

struct UpgradeBoxSO {
    std::string title;
    std::string type;
    std::string subTitle;
};
