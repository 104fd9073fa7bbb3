#include "scenes/scenes.h"

#include "engine/core/engine.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    // The scenes' content arrives with the game's subsystems; until then they load empty.
    engine.RegisterScene(kIdle, [](engine::Engine&) {});
    engine.RegisterScene(kBoss, [](engine::Engine&) {});
}

}  // namespace scenes
