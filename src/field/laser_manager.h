#pragma once
// The heroes of the play field: one per owned laser kind, children of the manager's object.
//
// When the scene starts the manager creates a hero for every kind in Global::lasers (in that
// order) whose level is above 0, then follows the bus: onInitLasers builds the owned heroes again,
// onAddNewLaser adds the hero of a kind that has just been bought. The hero templates are authored
// and must outlive the scene.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace engine {
class SpriteRenderer;
}

class LaserManager : public engine::Component {
public:
    // ---- authored hero templates (nullptr: that kind has no hero) ----
    const engine::Template* laserRegularPrefab = nullptr;
    const engine::Template* laserCritPrefab = nullptr;
    const engine::Template* laserSplashPrefab = nullptr;
    const engine::Template* laserBlasterPrefab = nullptr;
    const engine::Template* laserChargerPrefab = nullptr;

    // Builds the owned heroes, then follows onInitLasers and onAddNewLaser.
    void OnStart() override;

    // Creates a hero for every kind of Global::lasers, in list order, whose level is above 0.
    void initLasers();
    // Bus handler: adds the hero of `laser` (a kind that has just reached level 1).
    void AddNewLaser(const std::string& laser);
    // The hero template of `laser`, or nullptr for an unknown kind or a kind without one.
    [[nodiscard]] const engine::Template* getLaserPrefab(const std::string& laser) const;
    // Creates a hero from `prefab` at the manager's position under the manager; every hero but the
    // regular one is moved by up to ±1.5 in x so the heroes do not stack. Returns the hero.
    engine::GameObject& spawnLaser(const engine::Template& prefab, bool isRegular);
    // The look of `laser` for icons: the first sprite in its hero template's tree (the hero's
    // body), or nullptr without a template or a sprite. It lives on a hidden, never-started copy
    // owned by the manager, valid while the manager lives.
    [[nodiscard]] engine::SpriteRenderer* getLaserImage(const std::string& laser);

private:
    engine::ObjectHandle previews_;  // hidden holder of the template copies getLaserImage reads
};
