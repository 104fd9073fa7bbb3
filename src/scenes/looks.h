#pragma once
// The game's looks: the pictures of every sprite name the field, the heroes and the interface
// use beyond the engine's generic ones, painted at start (docs/rendering.md lists them all).

namespace engine {
class LookRegistry;
}

namespace scenes {

// Adds the game's looks to `looks` (replacing any of the same name): "ball", "coin", "diamond",
// "hero_<kind>" for each hero kind ("regular", "crit", "splash", "blaster", "charger"), "nuke",
// "bullet", "wall", "collector", "funnel", "key", "boom", "hand", "lock", "skull" and "star".
void RegisterLooks(engine::LookRegistry& looks);

}  // namespace scenes
