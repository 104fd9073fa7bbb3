#pragma once
// The templates the scenes are built from, one function each, so the scene, its tests and its
// benchmarks build exactly the same things. Each returns a template that lives for the whole
// program (objects made from a template may outlive any scene).
//
// Field templates (field_templates.cpp):
//   Ball            a ball on "Enemies": body, bouncing circle (radius 0.005 under a base scale of
//                   85), its sprite and hit-point text, and its kind marks (key, boom, diamond,
//                   the hint hand), all hidden until the spawner picks a kind;
//   GoldCoin,       a coin: a trigger circle of radius 0.2 on the coin layer, tagged "Gold" or
//   DiamondCoin     "Diamond", that turns solid on the funnel;
//   IncomeNumber,   floating numbers: the banked gold, the banked diamonds, an ordinary hit and a
//   DiamondNumber,  critical hit;
//   DamageNumber,
//   CritNumber
//   Explosion,      the one-shot effects of a ball's death and of a boom ball's blast;
//   BoomExplosion
//   Nuke, Bullet    the splash hero's and the blaster hero's projectiles.
// Hero templates (hero_templates.cpp):
//   Hero(kind)      the hero of a laser kind ("regular", "crit", "splash", "blaster", "charger")
//                   with its beam, its charger glow or its launcher; the regular hero, the one a
//                   new game has, also carries the swipe hint ("SwipeHand", "SwipeText").
// Mini-boss templates (miniboss_templates.cpp):
//   MiniBossBrute,  the two mini-boss variants: one large body on "Enemies" tagged "Boss" with
//   MiniBossWarden  its MiniBossGeneral, frictionless and fully elastic (a spiked ball falling
//                   under gravity; a wide saucer drifting in straight lines, upright);
//   MiniBossStrike, the spark where a mini-boss strikes a wall (MiniBossCollisionEffect) and the
//   MiniBossDeath   burst where one dies.

#include <string_view>
#include <vector>

#include "engine/core/template.h"

namespace scenes::templates {

const engine::Template& Ball();
const engine::Template& GoldCoin();
const engine::Template& DiamondCoin();
const engine::Template& IncomeNumber();
const engine::Template& DiamondNumber();
const engine::Template& DamageNumber();
const engine::Template& CritNumber();
const engine::Template& Explosion();
const engine::Template& BoomExplosion();
const engine::Template& Nuke();
const engine::Template& Bullet();
// The hero of laser kind `kind`; a name that is no laser kind is a programming error (throws
// std::out_of_range).
const engine::Template& Hero(std::string_view kind);
const engine::Template& MiniBossBrute();
const engine::Template& MiniBossWarden();
const engine::Template& MiniBossStrike();
const engine::Template& MiniBossDeath();
// The upgrade panel's rows (upgrade_panel.cpp): a laser row (LaserUpgradeBox) and an idle row
// (IdleUpgradeBox), each the full width of its list and 180 tall, with its icon, title, figures,
// price and buttons ("Upgrade"; a laser row also "Unlock" and "Reset").
const engine::Template& LaserUpgradeRow();
const engine::Template& IdleUpgradeRow();
// The mini-boss chest's effect (chest_templates.cpp):
//   ChestBurst      the light of an opened money chest, for the popups' canvas: rays, a flash and
//                   a ring of coins growing in around the middle of the screen (where the chest
//                   stands), gone after 1 s, as the amount comes; it never catches the pointer.
const engine::Template& ChestBurst();

// The boss fight's templates (boss_templates.cpp):
//   Boss(name)      the boss of the roster name `name` ("Orange", "Green", "Purple", "Red",
//                   "Blue", "Black"): a still root with its BossPrefab, holding the boss (on
//                   "Enemies", a trigger circle tagged "Boss", its BossGeneral and pattern, its
//                   halo and its face) and, for a wave pattern, the wave's spawn area; a name
//                   that is no roster boss is a programming error (throws std::out_of_range);
//   Bosses()        every one of them, in roster order (the arena's BossManager picks by name);
//   BossBall        the thrown ball: tag "Rock", a falling body on "Enemies", its RockForBoss;
//   BossHealNumber  the floating amount of a boss's heal (or its pattern's damage);
//   BossDefeat      the burst where a boss is beaten.
const engine::Template& Boss(std::string_view name);
const std::vector<const engine::Template*>& Bosses();
const engine::Template& BossBall();
const engine::Template& BossHealNumber();
const engine::Template& BossDefeat();

}  // namespace scenes::templates

namespace engine {
class Engine;
}

namespace scenes {

// Builds the "Boss" scene, one fight of Global::activeBoss, into the scene being built
// (boss_arena.cpp; docs/boss-fight.md gives its layout).
void BuildBossArena(engine::Engine& engine);

}  // namespace scenes
