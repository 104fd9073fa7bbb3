#pragma once
// A started "Idle" game with small hero, target and damage-number templates, for the tests of
// heroes, beams and projectiles.
//
// A target is an object on the "Enemies" layer with a dynamic body (gravity scale 0) and a circle
// collider, carrying a RecordingTarget that keeps every hit it takes. Heroes stand on the bottom
// line (y = -5) and their beam points up the field.

#include <gtest/gtest.h>

#include <map>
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

inline const engine::Template kCritNumber{"CritNumber", [](engine::GameObject&) {}};
inline const engine::Template kNormalNumber{"NormalNumber", [](engine::GameObject&) {}};

inline void BuildTarget(engine::GameObject& root, float radius) {
    root.SetLayer(engine::kEnemiesLayer);
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    root.AddComponent<engine::Rigidbody2D>(body);
    root.AddComponent<engine::CircleCollider2D>(radius);
    root.AddComponent<RecordingTarget>();
}

inline const engine::Template kTarget{"Target", [](engine::GameObject& root) { BuildTarget(root, 0.5f); }};

// A hero of `kind`: the "Player"-tagged collider on a dynamic body with gravity scale 0, and a beam
// child ("Beam", reach 20) pointing up the field; the charger's beam is its LaserCharger, with a
// "Charge" glow beside it.
inline void BuildHero(engine::GameObject& root, const std::string& kind) {
    root.SetTag("Player");
    engine::Rigidbody2DDef body;
    body.gravityScale = 0.0f;
    body.locks = engine::AxisLocks::FreezeRotation | engine::AxisLocks::FreezePositionY;
    root.AddComponent<engine::Rigidbody2D>(body);
    root.AddComponent<engine::CircleCollider2D>(0.4f);
    Player& player = root.AddComponent<Player>();
    player.LaserName = kind;
    player.critText = &kCritNumber;
    player.normalText = &kNormalNumber;

    engine::GameObject& beamObject = root.GetEngine().CreateObject("Beam", &root);
    beamObject.SetLocalRotation(engine::EulerDegrees(engine::Vec3{-90.0f, 0.0f, 0.0f}));
    engine::LineRenderer& line = beamObject.AddComponent<engine::LineRenderer>();
    line.widthMultiplier = 0.1f;
    line.materials = {engine::Material("laser")};
    LaserBeam& beam = beamObject.AddComponent<LaserBeam>();
    beam.player = engine::RefTo(player);
    beam.MaxLength = 20.0f;
    if (kind == "charger") {
        player.LaserCharger = beamObject.Handle();
        engine::GameObject& glow = root.GetEngine().CreateObject("Charge", &root);
        glow.SetLocalScale(50.0f);
        player.LaserChargerCharge = glow.Handle();
    }
}

// One hero template per kind, alive for the whole test run.
inline const engine::Template& HeroTemplate(const std::string& kind) {
    static std::map<std::string, engine::Template> templates;
    auto it = templates.find(kind);
    if (it == templates.end()) {
        it = templates
                 .emplace(kind, engine::Template{kind + "Hero",
                                                 [kind](engine::GameObject& root) { BuildHero(root, kind); }})
                 .first;
    }
    return it->second;
}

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
        engine::GameObject& hero = engine().Instantiate(HeroTemplate(kind), nullptr, position);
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
