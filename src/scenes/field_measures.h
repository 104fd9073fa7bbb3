#pragma once
// The measures of the idle field that its templates and its layout share (world units; the play
// plane is z = 0), its physics layers and the drawing order of its things. docs/field-layout.md
// gives the reasons for them.

#include "engine/core/layers.h"

namespace scenes {

// ---- physics layers besides "Enemies" (8), where the balls live ----
inline constexpr int kCoinLayer = 10;
inline constexpr int kHeroLayer = 11;
inline constexpr int kBallFloorLayer = 12;
inline constexpr int kProjectileLayer = 13;
inline constexpr int kSpawnGuardLayer = 14;
inline constexpr int kMiniBossWallLayer = 15;  // the mini-boss's entry wall: meets only "Enemies"

// ---- the field ----
inline constexpr float kHalfWidth = 4.5f;    // the field is 9 wide: the camera keeps this width
inline constexpr float kHalfHeight = 8.0f;   // and 16 tall on a 9:16 screen
inline constexpr float kSpawnY = 6.0f;
inline constexpr float kBallFloorY = -4.3f;  // balls bounce here, above the heroes
inline constexpr float kHeroY = -5.4f;
inline constexpr float kFunnelTopY = -6.2f;  // coins roll down the funnel into the collector
inline constexpr float kFunnelBottomY = -7.2f;
inline constexpr float kCollectorHalfWidth = 1.0f;

// ---- the mini-boss fight (it lives on "Enemies", in the box of walls, ball floor and entry wall) ----
inline constexpr float kMiniBossSpawnY = kSpawnY;  // a mini-boss is made here, inside the entry wall
inline constexpr float kArenaTopY = 4.0f;          // the entry wall's lower edge: the ceiling once it closes
inline constexpr float kEntryWallTopY = 9.0f;      // its upper edge, over the whole of a new mini-boss
// A mini-boss weighs as much as ten big balls, so the last balls of the stage before, dying round
// the drop point as it comes in, barely move it; the spawner's push (its `force`) grows with it:
// (0.3, -0.5) x force / mass sends it off at (3, -5).
inline constexpr float kMiniBossMass = 30.0f;
inline constexpr float kMiniBossPush = 10.0f * kMiniBossMass;

// ---- the boss arena (the same camera, width, walls and destroyers as the idle field) ----
inline constexpr int kBossHeroLayer = 16;       // the fight's hero: meets only "Enemies" (the boss and its balls)
inline constexpr int kBossDragAreaLayer = 17;   // the hero's drag area: meets nothing
inline constexpr float kBossHeroY = -5.4f;      // the hero starts on the idle field's hero line
inline constexpr float kBossDragTopY = -1.4f;   // the drag area: the lower part of the arena
inline constexpr float kBossDragBottomY = -7.0f;
inline constexpr float kBossDragHalfWidth = 4.2f;
inline constexpr float kBossGameAreaY = 3.0f;   // a boss is placed here and wanders between its waypoints
inline constexpr float kBossRadius = 1.15f;
inline constexpr float kBossBallScale = 84.0f;  // a thrown ball: the ball's local radius at this scale is 0.42
inline constexpr int kOrderBossHalo = 7;
inline constexpr int kOrderBoss = 8;            // under the balls it throws

// ---- the things on it ----
inline constexpr float kBallBaseScale = 85.0f;  // under the unit-scale spawner; sizes make it 127.5 to 212.5
inline constexpr float kBallLocalRadius = 0.005f;
inline constexpr float kCoinRadius = 0.2f;

// ---- drawing order (higher draws over lower) ----
inline constexpr int kOrderField = 0;
inline constexpr int kOrderBeam = 5;
inline constexpr int kOrderBall = 10;
inline constexpr int kOrderBallText = 12;
inline constexpr int kOrderMiniBoss = 10;  // no balls fall while it fights
inline constexpr int kOrderCoin = 14;
inline constexpr int kOrderProjectile = 15;
inline constexpr int kOrderHero = 16;
inline constexpr int kOrderEffect = 20;
inline constexpr int kOrderNumber = 40;

}  // namespace scenes
