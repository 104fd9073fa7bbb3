#pragma once
// The laser chooser: the laser kind the hero takes into boss fights (Global::activeLaser). When it
// starts it makes one entry (ChooseLaserBox) per kind of Global::lasers, in that order, each with
// its kind's hero look as the icon (LaserManager::getLaserImage); an entry of a kind not owned yet
// shows as such and becomes choosable when the kind is bought.
//
// An entry is a copy of `chooseLaserBox` named after its kind (so a script presses
// ".../Lasers/blaster"), stacked down from the chooser's top `rowSpacing` apart.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
struct Template;
}
class LaserManager;

class BossLaser : public engine::Component {
public:
    // ---- authored ----
    const engine::Template* chooseLaserBox = nullptr;  // an entry (its root carries ChooseLaserBox)
    engine::Ref<LaserManager> manager;                 // the heroes, whose looks are the icons
    float rowSpacing = 196.0f;                         // canvas units from one entry's top to the next

    // Makes the entries (none without the game state or a template; no icons without heroes).
    void OnStart() override;
};
