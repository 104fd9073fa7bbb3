#pragma once
// The boss roster's keeper: for every boss of the authored roster its level and the moment its
// cooldown ends, saved under "boss_" + name (int, default 1) and "boss_timer_" + name (date-time
// text, default now: no cooldown). It computes a boss's hit points and win reward from its level
// and starts fights (the bus's startBossFight). One lives for the whole run
// (GlobalBossManager::instance), made with the other long-lived objects after Global.
//
// It saves with the game's save step (app quit, going to the background, the autosave), and
// every fight start asks for one at once (engine::SaveRequest), so the cooldown is kept.
//
// What it makes of a save it cannot trust (each with a warning naming the key):
//   a level outside 1..kMaxBossLevel (or not an int)  level 1
//   a cooldown end that is not a date-time text        no cooldown: the boss is ready, and the
//                                                      next save writes a valid text (now)
//   a cooldown end more than the record's timer away   the timer: the cooldown ends `timer`
//   (the clock was set back, or a planted far date)    seconds from the moment it is seen, and
//                                                      the next save writes that end
// The same two cooldown rules hold for a text put in bossTimers while the game runs.

#include <map>
#include <string>
#include <vector>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "boss/boss_box_so.h"
#include "engine/services/datetime.h"

class GlobalBossManager : public LongLived {
public:
    static GlobalBossManager* instance;
    static constexpr const char* kLevelPrefix = "boss_";
    static constexpr const char* kTimerPrefix = "boss_timer_";
    // The highest level a boss reaches: a win there leaves it there, and a save holding more is
    // refused, so nothing the game writes is ever refused when read back.
    static constexpr int kMaxBossLevel = 1'000'000;

    // ---- authored ----
    std::vector<BossBoxSO> bosses;  // the roster, in display order

    // ---- state ----
    std::map<std::string, int> bossData;            // name -> level
    std::map<std::string, std::string> bossTimers;  // name -> date-time text of the cooldown's end
    engine::DateTime startBossFightTime;            // the latest fight start (not saved)

    // Takes the instance (a later copy destroys itself), loads the levels and timers, subscribes
    // onStartBossFight to the bus.
    void OnCreate() override;
    void OnDestroy() override;
    // The save step (the pause, the quit, the autosave): saves the roster.
    void OnSave() override;

    // The boss's level; a name without an entry gets level 1.
    int GetBossLevel(const std::string& name);
    // Pays GetBossReward, then raises the level by one (a won fight).
    void IncreaseBossLevel(const std::string& name);
    // baseHp x (reqLevel x level) of the first roster record of that name, computed on every call.
    BigInteger GetBossHp(const std::string& name);
    // Adds GetBossHp / 10 (truncating) to the money.
    void GetBossReward(const std::string& name);
    // Whole seconds until the boss's cooldown ends (truncated toward zero), at most the record's
    // timer; 0 or less: none runs (also for a name without a cooldown, or one that cannot be read).
    int GetBossTimer(const std::string& bossName) const;
    // A remaining time counted in whole seconds, truncated toward zero: 0.6 s left counts 0 (the
    // boss is ready), -1.5 s counts -1; clamped to the int range.
    static int WholeSecondsLeft(double secondsLeft);
    // "HH:MM:SS" of a count of seconds; the hours do not wrap at 24 and grow past two digits.
    static std::string MillisToStringTime(int sec);
    // The first roster record named `name`, or nullptr.
    [[nodiscard]] const BossBoxSO* Find(const std::string& name) const;

    // Bus handler of onStartBossFight: starts the cooldown, makes the boss Global's activeBoss,
    // clears the extra life, reports "level_start", notes the start time and asks for a save after
    // the frame (engine::SaveRequest, "a boss fight"). A name outside
    // the roster starts no cooldown (warned); the rest happens as for any boss.
    void onStartBossFight(const std::string& bossName);

    // Writes every level and timer into the save step's transaction; an unreadable or too far
    // cooldown end is written as what it counts as (see above).
    void Save();
    // Reads every roster record's level and cooldown end from the store (defaults: level 1, no
    // cooldown), replacing what bossData and bossTimers hold for those names.
    void Load();

private:
    // A cooldown end as last read from bossTimers: its text, and the moment it counts as.
    struct Cooldown {
        std::string text;
        bool seen = false;      // `text` has been read
        bool readable = false;  // ... and is a date-time
        bool moved = false;  // the moment was brought nearer than the text says (the far rule)
        engine::DateTime end;
    };
    // The cooldown of `name` as it counts now (parsed again only when its text changed), or
    // nullptr when there is none or it cannot be read.
    const Cooldown* CurrentCooldown(const std::string& name) const;
    [[nodiscard]] engine::DateTime Now() const;

    mutable std::map<std::string, Cooldown> cooldowns_;  // name -> its end, as last read
};
