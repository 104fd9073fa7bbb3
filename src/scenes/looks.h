#pragma once
// The game's looks: the pictures of every sprite name the field, the heroes and the interface
// use beyond the engine's generic ones, painted at start (docs/rendering.md lists them all).

namespace engine {
class LookRegistry;
}

namespace scenes {

// Adds the game's looks to `looks` (replacing any of the same name): the field's ("ball", "coin",
// "diamond", "hero_<kind>" for each hero kind, "nuke", "bullet", "wall", "collector", "funnel",
// "key", "boom", "hand", "lock", "skull", "star"), the upgrade panel's icons ("clock", "chart"),
// the mini-boss's and its chest's ("miniboss_*", "chest_*"), and boss mode's ("boss_<name>" for
// each roster boss, the cooldown's frost, the chooser's icons, the arena's); docs/rendering.md
// lists them all.
void RegisterLooks(engine::LookRegistry& looks);

}  // namespace scenes
