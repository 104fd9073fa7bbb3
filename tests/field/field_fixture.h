#pragma once
// A headless "Idle" game without the authored field, for the tests of balls, coins, zones and the
// spawner: a test places the game's own templates (scenes/templates.h) where it needs them.
// Gravity is off unless a test turns it on, so objects stay where they are put. The field's layer
// rules are not set up, so every layer meets every other.
//
// Sizes: the ball's circle has a local radius of 0.005 and a base scale of 85 (world radius 0.425),
// as authored under a unit-scale spawner, whose size table then makes it 127.5, 170 or 212.5
// (radius 0.64, 0.85, 1.06); a split child is set to 130 or 170, the scales of the two smaller
// classes. Coins are circles of radius 0.2 in trigger mode.
#include <gtest/gtest.h>

#include <string_view>

#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/services/haptics.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "field/gold.h"
#include "field/gold_text.h"
#include "field/rock.h"
#include "scenes/field_measures.h"
#include "scenes/templates.h"
#include "support/game_fixture.h"

namespace field_test {

using scenes::kBallBaseScale;

enum class Kind { Normal, Key, Diamond, Boom };

class FieldTest : public ::testing::Test, protected test_support::GameFixture {
protected:
    void SetUp() override {
        engine.GetServices().haptics = &haptics;
        StartIdle();
        engine::PhysicsWorld::Of(engine).SetGravity({0.0f, 0.0f});
    }

    Global& G() { return *Global::instance; }

    // A ball of `kind` and size class `sizeClass` at `position`, before its first frame.
    Rock& MakeBall(engine::Vec2 position, int sizeClass = 0, Kind kind = Kind::Normal) {
        engine::GameObject& ball = engine.Instantiate(scenes::templates::Ball(), nullptr, engine::Vec3{position.x, position.y, 0.0f});
        Rock& rock = *ball.GetComponent<Rock>();
        rock.setSize(sizeClass);
        if (kind == Kind::Key) rock.SetKey();
        if (kind == Kind::Diamond) rock.SetDiamonds();
        if (kind == Kind::Boom) rock.SetBoom();
        return rock;
    }

    // A static trigger box with `T` on it.
    template <class T>
    T& MakeZone(std::string name, engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject& zone = engine.CreateObject(std::move(name));
        zone.SetPosition(engine::Vec3{position.x, position.y, 0.0f});
        zone.AddComponent<engine::BoxCollider2D>(size).SetTrigger(true);
        return zone.AddComponent<T>();
    }

    std::size_t Count(std::string_view tag) const {
        std::size_t n = 0;
        for (engine::GameObject* object : engine.FindObjectsWithTag(tag))
            if (!object->IsDestroying()) ++n;
        return n;
    }
    std::size_t Balls() const { return engine.FindObjectsOfType<Rock>().size(); }

    void Frames(int n) { engine.RunFrames(n); }

    engine::RecordingHaptics haptics;
};

}  // namespace field_test
