#pragma once
// A headless "Idle" game with small play-field templates, for the tests of balls, coins, zones
// and the spawner. Gravity is off unless a test turns it on, so objects stay where they are put.
//
// Sizes: the ball's circle has a local radius of 0.005 and a base scale of 85 (world radius 0.425),
// as authored under a unit-scale spawner, whose size table then makes it 127.5, 170 or 212.5
// (radius 0.64, 0.85, 1.06); a split child is set to 130 or 170, the scales of the two smaller
// classes. Coins are circles of radius 0.2 in trigger mode. Nothing here renders.
#include <gtest/gtest.h>

#include <string_view>

#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/services/haptics.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "field/gold.h"
#include "field/gold_text.h"
#include "field/rock.h"
#include "support/game_fixture.h"

namespace field_test {

inline constexpr float kBallBaseScale = 85.0f;
inline constexpr float kBallLocalRadius = 0.005f;
inline constexpr float kCoinRadius = 0.2f;
inline const engine::Color kKeyColor{0.9f, 0.8f, 0.1f, 1.0f};
inline const engine::Color kBallColor{0.2f, 0.6f, 1.0f, 1.0f};

inline engine::GameObject& Child(engine::GameObject& root, std::string name, bool active) {
    engine::GameObject& child = root.GetEngine().CreateObject(std::move(name), &root);
    child.SetActive(active);
    return child;
}

inline void BuildCoin(engine::GameObject& root, const char* tag) {
    root.SetTag(tag);
    root.AddComponent<engine::Rigidbody2D>();
    root.AddComponent<engine::CircleCollider2D>(kCoinRadius).SetTrigger(true);
    root.AddComponent<Gold>();
}

inline const engine::Template kExplosion{"Explosion", [](engine::GameObject&) {}};
inline const engine::Template kBoomExplosion{"BoomExplosion", [](engine::GameObject&) {}};
inline const engine::Template kGoldCoin{"GoldCoin", [](engine::GameObject& root) { BuildCoin(root, "Gold"); }};
inline const engine::Template kDiamondCoin{"DiamondCoin", [](engine::GameObject& root) { BuildCoin(root, "Diamond"); }};

inline void BuildNumber(engine::GameObject& root, bool crit) {
    root.AddComponent<engine::TextMesh>().color = engine::Color{1.0f, 0.9f, 0.2f, 1.0f};
    root.AddComponent<GoldText>().isCrit = crit;
}
inline const engine::Template kGoldNumber{"GoldNumber", [](engine::GameObject& root) { BuildNumber(root, false); }};
inline const engine::Template kCritNumber{"CritNumber", [](engine::GameObject& root) { BuildNumber(root, true); }};

inline const engine::Template kBall{"Ball", [](engine::GameObject& root) {
    root.SetLayer(engine::kEnemiesLayer);
    root.SetLocalScale(kBallBaseScale);
    root.AddComponent<engine::Rigidbody2D>();
    root.AddComponent<engine::CircleCollider2D>(kBallLocalRadius).SetBounciness(0.5f);
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    auto& text = root.AddComponent<engine::TextMesh>();
    Rock& rock = root.AddComponent<Rock>();
    rock.explosion = &kExplosion;
    rock.boomExplosion = &kBoomExplosion;
    rock.gold = &kGoldCoin;
    rock.diamond = {&kDiamondCoin};
    rock.sprite = &sprite;
    rock.textHp = &text;
    rock.colors = {kBallColor};
    rock.keyColor = kKeyColor;
    rock.keyEffect = &Child(root, "KeyEffect", false);
    rock.boomEffect = &Child(root, "BoomEffect", false);
    rock.diamondEffect = &Child(root, "DiamondEffect", false);
    rock.hand = &Child(root, "Hand", false);
}};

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
        engine::GameObject& ball = engine.Instantiate(kBall, nullptr, engine::Vec3{position.x, position.y, 0.0f});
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
