#pragma once
// The play field of the "Idle" scene: camera, walls, the ball floor, the coin funnel into the
// collector, the destroyer zones, the hero line with its borders and laser manager, the spawner
// with its guard zone, and the templates of balls, coins, numbers, heroes and projectiles.
// docs/field-layout.md gives the measures and the reasons for them.

namespace engine {
class Engine;
}

namespace scenes {

// Physics layers of the field besides "Enemies" (8), where the balls live.
inline constexpr int kCoinLayer = 10;
inline constexpr int kHeroLayer = 11;
inline constexpr int kBallFloorLayer = 12;
inline constexpr int kProjectileLayer = 13;
inline constexpr int kSpawnGuardLayer = 14;

// Builds the field into the scene being built.
void BuildIdleField(engine::Engine& engine);

}  // namespace scenes
