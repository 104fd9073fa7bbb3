#pragma once
// The app's systems of one run, added to the engine in the order they see a frame and removed
// when the AppSystems go: the game clock (first, so the whole frame reads its moment), the ads'
// clock, the script (before the input system, so an action's events are routed in the frame it
// runs), the input system.

#include <optional>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"

namespace engine {

class AdNetwork;
class GameClock;

// Ads run on real time: they go on playing while the game's time scale is 0.
class AdTicker final : public EngineSystem {
public:
    // Ticks `ads`, which must outlive this.
    explicit AdTicker(AdNetwork& ads) : ads_(ads) {}
    // Moves the ad network on by the frame's unscaled time.
    void OnFrameBegin(Engine& engine) override;

private:
    AdNetwork& ads_;
};

// Moves a headless run's clock to the frame's time before anything of the frame runs. Unscaled
// time: a fight paused at time scale 0 still spends the player's wall time.
class GameClockTicker final : public EngineSystem {
public:
    // Moves `clock`, which must outlive this.
    explicit GameClockTicker(GameClock& clock) : clock_(clock) {}
    // Sets the clock to the seconds of frames played.
    void OnFrameBegin(Engine& engine) override;

private:
    GameClock& clock_;
};

class AppSystems {
public:
    // Adds the systems to `engine` (a game clock only when `gameClock` is given; the script's
    // runner only with a script); `engine`, `gameClock` and `ads` must outlive this.
    AppSystems(Engine& engine, GameClock* gameClock, AdNetwork& ads, std::optional<Script> script);
    // Takes every system out of the engine, the last added first.
    ~AppSystems();
    AppSystems(const AppSystems&) = delete;
    AppSystems& operator=(const AppSystems&) = delete;

    // The run's input system: pointers and keys go in here.
    [[nodiscard]] InputSystem& Input() { return input_; }
    // The script's runner, or nullptr for a run without a script.
    [[nodiscard]] ScriptRunner* Script() { return script_ ? &*script_ : nullptr; }

private:
    Engine& engine_;
    std::optional<GameClockTicker> clockTicker_;
    AdTicker adTicker_;
    InputSystem input_;
    std::optional<ScriptRunner> script_;
};

}  // namespace engine
