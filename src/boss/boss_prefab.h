#pragma once
// The name tag of a boss template: which roster boss (GlobalBossManager, by BossBoxSO::name) the
// template is the fight of. The arena places the first template whose name is Global::activeBoss.
// It sits on the template's root and does nothing itself.

#include <string>

#include "engine/core/component.h"

class BossPrefab : public engine::Component {
public:
    std::string name;  // authored: the roster name this template fights as
};
