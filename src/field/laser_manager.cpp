/*
 * Turns the owned laser kinds into hero objects under the manager's own object, once at start and
 * again when the bus asks. Spawning and the icon lookup both resolve a kind's name to its authored
 * template through the same function. The icon lookup reads from its own hidden copies, so it
 * never touches the heroes on the field.
 */
#include "field/laser_manager.h"

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/services/random.h"
#include "engine/visual/sprite_renderer.h"

void LaserManager::OnStart() {
    initLasers();
    GameEvent::current->onInitLasers.Subscribe(this, &LaserManager::initLasers);
    GameEvent::current->onAddNewLaser.Subscribe(this, &LaserManager::AddNewLaser);
}

void LaserManager::initLasers() {
    for (const std::string& name : Global::instance->lasers) {
        if (Global::instance->GetLaserLevel(name) <= 0) continue;
        // A kind without a template is skipped quietly, and the rest of the list is still spawned.
        if (const engine::Template* prefab = getLaserPrefab(name)) spawnLaser(*prefab, name == "regular");
    }
}

void LaserManager::AddNewLaser(const std::string& laser) {
    if (const engine::Template* prefab = getLaserPrefab(laser)) spawnLaser(*prefab, laser == "regular");
}

const engine::Template* LaserManager::getLaserPrefab(const std::string& laser) const {
    if (laser == "regular") return laserRegularPrefab;
    if (laser == "crit") return laserCritPrefab;
    if (laser == "splash") return laserSplashPrefab;
    if (laser == "blaster") return laserBlasterPrefab;
    if (laser == "charger") return laserChargerPrefab;
    return nullptr;
}

engine::GameObject& LaserManager::spawnLaser(const engine::Template& prefab, bool isRegular) {
    engine::GameObject& hero = Instantiate(prefab, &Object(), Object().Position());
    if (!isRegular) {
        // The x of a point in the unit circle lies between -1 and 1, so an x of -0.4 moves the
        // hero by -0.6.
        const float shift = 1.5f * GetServices().random->InsideUnitCircle().x;
        hero.Translate(engine::Vec3{shift, 0.0f, 0.0f});
    }
    return hero;
}

engine::SpriteRenderer* LaserManager::getLaserImage(const std::string& laser) {
    const engine::Template* prefab = getLaserPrefab(laser);
    if (prefab == nullptr) return nullptr;
    // The handle gives null before the first request, so the holder is built only once an icon is
    // wanted.
    engine::GameObject* holder = previews_.Get();
    if (holder == nullptr) {
        // Under an inactive holder the copies are never created, so no hero behaviour ever runs.
        holder = &GetEngine().CreateObject("LaserPreviews", &Object());
        holder->SetActive(false);
        previews_ = holder->Handle();
    }
    // Copies are matched by the template they came from, so asking again for a kind reuses its
    // copy instead of adding another.
    for (engine::GameObject* copy : holder->Children())
        if (copy->SourceTemplate() == prefab) return copy->GetComponentInChildren<engine::SpriteRenderer>();
    engine::GameObject& copy = Instantiate(*prefab, holder, holder->Position());
    return copy.GetComponentInChildren<engine::SpriteRenderer>();
}
