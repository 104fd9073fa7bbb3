/*
 * Passes unscaled frame time to the ads and the game clock, and ties the systems' registration to
 * the life of AppSystems, which hands the engine pointers to its own members.
 */
#include "engine/app/app_systems.h"

#include "engine/ads/ad_network.h"
#include "engine/input/world_picker.h"
#include "engine/services/clock.h"

namespace engine {

void AdTicker::OnFrameBegin(Engine& engine) { ads_.Tick(engine.GetTime().UnscaledDeltaTime()); }

void GameClockTicker::OnFrameBegin(Engine& engine) {
    clock_.SetPlayedSeconds(engine.GetTime().UnscaledTicks() / kTicksPerSecond);
}

// Spelled engine::Script because, in this class's scope, Script names the member function.
AppSystems::AppSystems(Engine& engine, GameClock* gameClock, AdNetwork& ads, std::optional<engine::Script> script)
    : engine_(engine), adTicker_(ads) {
    if (gameClock) {
        clockTicker_.emplace(*gameClock);
        engine.AddSystem(&*clockTicker_);
    }
    engine.AddSystem(&adTicker_);
    if (script) {
        script_.emplace(std::move(*script), input_);
        engine.AddSystem(&*script_);
    }
    input_.SetWorldPicker(CameraWorldPicker(engine));
    engine.AddSystem(&input_);
}

// Runs before the members are destroyed, so each pointer given to RemoveSystem is still valid.
AppSystems::~AppSystems() {
    engine_.RemoveSystem(&input_);
    if (script_) engine_.RemoveSystem(&*script_);
    engine_.RemoveSystem(&adTicker_);
    if (clockTicker_) engine_.RemoveSystem(&*clockTicker_);
}

}  // namespace engine
