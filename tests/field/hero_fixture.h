#pragma once
// A started "Idle" game without the authored field, for the tests of heroes, beams and
// projectiles: heroes come from the game's own templates (scenes/templates.h), targets are test
// doubles that record their hits.
//
// A target is an object on the "Enemies" layer with a dynamic body (gravity scale 0) and a circle
// collider, carrying a RecordingTarget that keeps every hit it takes. Heroes stand on the bottom
// line (y = -5); the beam of a regular, crit or splash hero is its child "Beam", the charger's its
// LaserCharger, and the blaster has none (it launches bullets). Their damage numbers are the
// templates "DamageNumber" and "CritNumber".

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/camera.h"
#include "engine/visual/line_renderer.h"
#include "field/laser_beam.h"
#include "field/laser_target.h"
#include "field/player.h"
#include "scenes/templates.h"
#include "support/game_fixture.h"

namespace hero_test {

// A target that records its hits; its cooldown and its ShowsDamage answer are set by the test.
class RecordingTarget : public engine::Component, public LaserTarget {
public:
    bool cooldown = false;
    bool showsDamage = false;
    int cooldownQueries = 0;
    std::vector<std::pair<BigInteger, std::string>> hits;

    [[nodiscard]] bool OnCooldown(const std::string& /*laserName*/) const override {
        ++const_cast<RecordingTarget*>(this)->cooldownQueries;
        return cooldown;
    }
    [[nodiscard]] bool ShowsDamage() const override { return showsDamage; }
    void TakeHit(const BigInteger& dmg, const std::string& laserName) override { hits.emplace_back(dmg, laserName); }
};

inline void BuildTarget(engine::GameObject& root, float radius) {
    root.SetLayer(engine::kEnemiesLayer);
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    root.AddComponent<engine::Rigidbody2D>(body);
    root.AddComponent<engine::CircleCollider2D>(radius);
    root.AddComponent<RecordingTarget>();
}

inline const engine::Template kTarget{"Target", [](engine::GameObject& root) { BuildTarget(root, 0.5f); }};

class HeroFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game.StartIdle();
        engine::GameObject& cam = engine().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.SetPosition(engine::Vec3{0.0f, 0.0f, -10.0f});
        cam.AddComponent<engine::Camera>();
    }

    engine::Engine& engine() { return game.engine; }
    Global& global() { return *Global::instance; }

    // A hero of `kind` standing at `position` (its start runs with the next frame).
    Player& SpawnHero(const std::string& kind, engine::Vec3 position = {0.0f, -5.0f, 0.0f}) {
        engine::GameObject& hero = engine().Instantiate(scenes::templates::Hero(kind), nullptr, position);
        return *hero.GetComponent<Player>();
    }
    RecordingTarget& SpawnTarget(engine::Vec2 at) {
        return *engine().Instantiate(kTarget, nullptr, engine::Vec3{at, 0.0f}).GetComponent<RecordingTarget>();
    }
    // Objects named `name` that are alive and not being destroyed.
    int CountNamed(const std::string& name) {
        int count = 0;
        for (engine::GameObject* o : engine().AllObjects())
            if (o->Name() == name && !o->IsDestroying()) ++count;
        return count;
    }
    // Sets the level of a laser kind and refreshes its cached damage.
    void SetLaserLevel(const std::string& kind, int level) {
        global().laserData[kind] = level;
        global().RecalcLaserDamage(kind);
    }

    test_support::GameFixture game;
};

}  // namespace hero_test
