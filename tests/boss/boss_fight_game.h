#pragma once
// A boss fight in the assembled "Boss" scene (the game's own arena, templates and interface), on
// a planted save, started the way a roster card starts one: the bus's startBossFight, then the
// scene. For the tests of the arena, the patterns and their pictures.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boss/boss_box_so.h"
#include "boss/boss_general.h"
#include "boss/boss_manager.h"
#include "boss/global_boss_manager.h"
#include "boss/player_for_boss.h"
#include "boss/rock_for_boss.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/services/random.h"
#include "engine/visual/camera.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"
#include "scenes/templates.h"
#include "support/game_fixture.h"

namespace boss_fight {

// Keeps the fixture's fake clock on the frames played, as the headless program's clock is: its
// whole seconds of frames, whatever the time scale.
class FrameClock final : public engine::EngineSystem {
public:
    explicit FrameClock(engine::FakeClock& clock) : clock_(clock), start_(clock.Now()) {}
    void OnFrameBegin(engine::Engine& engine) override {
        clock_.Set(start_.AddSeconds(engine.GetTime().UnscaledTicks() / engine::kTicksPerSecond));
    }

private:
    engine::FakeClock& clock_;
    engine::DateTime start_;
};

// Hears the thrown balls' two events.
class BallEvents final : public engine::Component {
public:
    int kills = 0;
    int escapes = 0;
    void OnCreate() override {
        GameEvent::current->onRockForBossKill.Subscribe(this, &BallEvents::Kill);
        GameEvent::current->onRockForBossDestr.Subscribe(this, &BallEvents::Escape);
    }
    void OnDestroy() override {
        if (GameEvent::current == nullptr) return;
        GameEvent::current->onRockForBossKill.Unsubscribe(this, &BallEvents::Kill);
        GameEvent::current->onRockForBossDestr.Unsubscribe(this, &BallEvents::Escape);
    }
    void Kill() { ++kills; }
    void Escape() { ++escapes; }
};

struct FightSetup {
    std::string boss = "Orange";
    std::string laser = "regular";
    int laserLevel = 1;
    int level = 1;                      // the boss's saved level
    std::optional<BossBoxSO> record = std::nullopt;  // replaces the roster's record of `boss` (hit points to order)
};

class BossFight {
public:
    explicit BossFight(std::uint64_t seed = 1) : random(seed), frameClock(game.clock) {
        game.engine.GetServices().random = &random;
        game.engine.AddSystem(&frameClock);
        game.engine.AddSystem(&input);
    }
    ~BossFight() {
        game.engine.RemoveSystem(&input);
        game.engine.RemoveSystem(&frameClock);
    }
    BossFight(const BossFight&) = delete;
    BossFight& operator=(const BossFight&) = delete;

    // Plants the save (highest stage 40, the laser at its level, the boss at its level), loads
    // "Idle" with its long-lived objects, starts the fight and loads "Boss"; runs its first frame.
    void Start(const FightSetup& setup = {}) {
        game.store.SetInt("globalMaxStage", 40);
        game.store.SetInt("globalStage", 40);
        game.store.SetInt(setup.laser, setup.laserLevel);
        game.store.SetInt("SwipeLaserGuide", 1);
        game.store.SetInt(std::string(GlobalBossManager::kLevelPrefix) + setup.boss, setup.level);
        game.store.Flush();
        game.StartIdle();
        if (setup.record) {
            for (BossBoxSO& record : Roster().bosses)
                if (record.name == setup.boss) record = *setup.record;
        }
        Global::instance->activeLaser = setup.laser;
        events = &game.engine.CreateObject("BallEvents").AddComponent<BallEvents>();
        game.engine.Find("BallEvents")->MarkSurviveSceneLoads();
        GameEvent::current->startBossFight(setup.boss);
        game.engine.LoadScene("Boss");
        game.engine.RunFrame();
    }

    [[nodiscard]] engine::Engine& Engine() { return game.engine; }
    [[nodiscard]] GlobalBossManager& Roster() const { return *GlobalBossManager::instance; }
    [[nodiscard]] BossManager& Manager() const { return *game.engine.FindObjectOfType<BossManager>(); }
    [[nodiscard]] BossGeneral* General() const { return game.engine.FindObjectOfType<BossGeneral>(); }
    [[nodiscard]] PlayerForBoss& Hero() const { return *game.engine.FindObjectOfType<PlayerForBoss>(); }
    [[nodiscard]] std::vector<RockForBoss*> Balls() const { return game.engine.FindObjectsOfType<RockForBoss>(); }
    [[nodiscard]] bool PopupOpen(const std::string& name) const {
        const Popup* popup = PopupManager::instance->Find(name);
        return popup != nullptr && popup->IsOpen();
    }
    [[nodiscard]] float TimeScale() { return game.engine.GetTime().TimeScale(); }

    // Keeps the boss where it is: no travel, no spin.
    void HoldBoss() {
        BossGeneral& boss = *General();
        boss.speed = 0.0f;
        boss.rotateSpeed = 0.0f;
        boss.spots.clear();
    }
    // Puts the boss (its moving object) at `at`.
    void PlaceBoss(engine::Vec2 at) { General()->Object().SetPosition(engine::Vec3{at, 0.0f}); }
    // Puts the hero at `at` and stops it.
    void PlaceHero(engine::Vec2 at) { Hero().Object().SetPosition(engine::Vec3{at, 0.0f}); }
    // A thrown ball made at `at` by the test (under the boss's root, as a pattern makes them), held
    // still in the air.
    RockForBoss& DropBall(engine::Vec2 at, bool floating = true);

    // The screen pixel over the world point `at` (z 0).
    [[nodiscard]] engine::Vec2 Pixel(engine::Vec2 at) {
        const engine::Camera* camera = engine::Camera::Main(game.engine);
        return camera->WorldToScreenPoint(engine::Vec3{at, 0.0f});
    }
    // A finger goes down, moves, lifts (at the next frame) over the world point `at`.
    void FingerDown(engine::Vec2 at) { input.PointerDown(kFinger, Pixel(at)); }
    void FingerMove(engine::Vec2 at) { input.PointerMove(kFinger, Pixel(at)); }
    void FingerUp(engine::Vec2 at) { input.PointerUp(kFinger, Pixel(at)); }

    // What the lose popup's extra life does: the bus's extraLife, the flag, time back.
    void TakeExtraLife() {
        GameEvent::current->extraLife();
        Global::instance->extraLife = true;
        GameEvent::current->restorePause();
    }

    // One frame of a player who keeps a finger down low in the drag area and slides it under the
    // lowest ball above the hero (every ball on the beam's line is hit first), else under the boss.
    // With `onlyThreats` it leaves alone the balls that would fall past it (more than a hero and a
    // ball apart), so they fall out at the bottom.
    void FightFrame(bool onlyThreats = false) {
        const engine::Vec3 hero = Hero().Object().Position();
        const RockForBoss* lowest = nullptr;
        for (const RockForBoss* ball : Balls()) {
            const engine::Vec3 at = ball->Object().Position();
            if (onlyThreats && std::abs(at.x - hero.x) > 1.0f) continue;
            if (at.y > hero.y + 0.9f && (lowest == nullptr || at.y < lowest->Object().Position().y)) lowest = ball;
        }
        float x = 0.0f;
        if (lowest != nullptr) {
            x = lowest->Object().Position().x;
        } else if (const BossGeneral* boss = General()) {
            x = boss->Object().Position().x;
        }
        const engine::Vec2 finger{x, kFightY};
        if (!input.IsDown(kFinger)) {
            FingerDown(finger);
        } else {
            FingerMove(finger);
        }
        game.engine.RunFrame();
    }
    // Fights (FightFrame) until `done` holds or `seconds` of frames have gone; true when it held.
    template <class Done>
    bool FightUntil(Done done, double seconds, bool onlyThreats = false) {
        const auto frames = static_cast<std::int64_t>(std::llround(seconds * 60.0));
        for (std::int64_t i = 0; i < frames; ++i) {
            if (done()) return true;
            FightFrame(onlyThreats);
        }
        return done();
    }

    void RunFrames(int frames) { game.engine.RunFrames(frames); }
    void RunSeconds(double seconds) { game.engine.RunFrames(static_cast<std::int64_t>(std::llround(seconds * 60.0))); }

    static constexpr int kFinger = 7;
    static constexpr float kFightY = -6.5f;  // the fighting finger keeps low in the drag area
    test_support::GameFixture game{scenes::IdleContent::LongLivedOnly};
    engine::SeededRandom random;
    FrameClock frameClock;
    engine::InputSystem input;
    BallEvents* events = nullptr;
};

inline RockForBoss& BossFight::DropBall(engine::Vec2 at, bool floating) {
    engine::GameObject* root = General() != nullptr ? General()->Object().Parent() : nullptr;
    engine::GameObject& ball = game.engine.Instantiate(scenes::templates::BossBall(), root, engine::Vec3{at, 0.0f});
    if (floating) ball.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    return *ball.GetComponent<RockForBoss>();
}

}  // namespace boss_fight
