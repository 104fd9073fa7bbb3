// The laser progression of the game state: levels, resets, unlocking and the damage cache.

#include <algorithm>

#include "core/game_event.h"
#include "core/global.h"
#include "core/laser_damage.h"

// A name missing from the table reads as level 0, the same as a known kind not yet bought.
int Global::GetLaserLevel(const std::string& laserName) const {
    const int* level = laserData.Find(laserName);
    return level ? *level : 0;
}

int Global::GetLaserReset(const std::string& laserName) const {
    // The guard tests the level entry but the value sits under the "_reset" key, so both entries
    // have to exist together for a kind.
    if (!laserData.contains(laserName)) return 0;
    return laserData.at(laserName + "_reset");
}

bool Global::IsLaserOpened(const std::string& laserName) const {
    const int* open = laserData.Find(laserName + "_open");
    return open != nullptr && *open == 1;
}

void Global::SetLaserOpened(const std::string& laser) {
    laserData.at(laser + "_open") = 1;
    if (GameEvent* bus = GameEvent::current) bus->OpenLaser(laser);
}

// Walks the kinds in list order and goes by level, not by the "_open" flag; empty once every kind
// has a level.
std::string Global::GetLaserToUnlock() const {
    for (const std::string& kind : lasers)
        if (GetLaserLevel(kind) == 0) return kind;
    return "";
}

void Global::AddLaserLevel(const std::string& laserName) {
    laserData.at(laserName) += 1;
    // Must follow the increment, because it reads the level back from the table, and precede the
    // events, so that subscribers find the new damage in the cache.
    RecalcLaserDamage(laserName);
    GameEvent* bus = GameEvent::current;
    // Reaching level 1 after a reset is not a new laser: the reset count is then at least 1, so
    // only the level-up event goes out.
    if (bus && GetLaserLevel(laserName) == 1 && GetLaserReset(laserName) == 0) bus->AddNewLaser(laserName);
    if (bus) bus->LevelUpLaser(laserName);
}

void Global::AddLaserReset(const std::string& laserName) {
    // The reset count rises first and the level drops to 0, so the single recalculation inside
    // AddLaserLevel sees both new values. A "regular" laser at level 30 with no resets ends at
    // level 1, reset 1: 5 × 5 × 1 = 25 before the multiplier.
    laserData.at(laserName + "_reset") += 1;
    laserData.at(laserName) = 0;
    AddLaserLevel(laserName);
}

// The cached value includes the multiplier of this moment, so a change of GetDamageMul shows only
// after another call.
void Global::RecalcLaserDamage(const std::string& laserName) {
    laserDamage.at(laserName) = LaserDamage::Get(laserName, GetLaserLevel(laserName), GetLaserReset(laserName), GetDamageMul());
}

BigInteger Global::GetLaserDamage(const std::string& laserName) const {
    const BigInteger* damage = laserDamage.Find(laserName);
    return damage ? *damage : BigInteger(0);
}

BigInteger Global::GetLaserCritX(const std::string&) const { return 2; }

float Global::getSplashRadius() const { return 0.6f + 0.025f * static_cast<float>(GetLaserLevel("splash")); }

bool Global::IsLaserChestLevel(bool noFix) const {
    // Without `noFix` the stage below the highest is tested: a chest level of 20 matches when
    // globalMaxStage is 21.
    const int stage = noFix ? globalMaxStage : globalMaxStage - 1;
    return std::find(laserLevels.begin(), laserLevels.end(), stage) != laserLevels.end();
}

std::string Global::GetLaserOpenLevel(const std::string& name) const {
    const auto at = std::find(lasers.begin(), lasers.end(), name);
    // Only the kinds after the first are ever locked; the first and any other name have no chest level.
    if (at == lasers.end() || at == lasers.begin()) return "";
    // The list of levels starts at the second kind, hence the minus 1: the kind at index 1 reads
    // laserLevels[0].
    return "Available after level: " + std::to_string(laserLevels[static_cast<std::size_t>(at - lasers.begin()) - 1]);
}
