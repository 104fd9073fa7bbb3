#include "boss/global_boss_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/services/analytics.h"
#include "engine/services/clock.h"
#include "engine/store/key_value_store.h"
#include "engine/store/save_request.h"

GlobalBossManager* GlobalBossManager::instance = nullptr;

void GlobalBossManager::OnCreate() {
    if (!ClaimInstance(instance)) return;
    Load();
    if (GameEvent* bus = GameEvent::current) bus->onStartBossFight.Subscribe(this, &GlobalBossManager::onStartBossFight);
}

void GlobalBossManager::OnDestroy() { ReleaseInstance(instance); }

void GlobalBossManager::OnSave() { Save(); }

int GlobalBossManager::GetBossLevel(const std::string& name) {
    // An existing level is left alone; a missing name is inserted at 1, so asking for a level can
    // add an entry to bossData.
    const auto [it, added] = bossData.try_emplace(name, 1);
    return it->second;
}

void GlobalBossManager::IncreaseBossLevel(const std::string& name) {
    // Paid before the level rises, because the reward is computed from the current level. With
    // baseHp 100, reqLevel 2 and level 3 the hit points are 600, so 60 is paid and the level
    // becomes 4. At the cap the reward is still paid.
    GetBossReward(name);
    int& level = bossData.try_emplace(name, 1).first->second;
    level = std::min(level + 1, kMaxBossLevel);
}

BigInteger GlobalBossManager::GetBossHp(const std::string& name) {
    const BossBoxSO* record = Find(name);
    if (record == nullptr) {
        spdlog::warn("[boss] no boss named \"{}\" in the roster; it has no hit points", name);
        return 0;
    }
    // The factors become BigInteger before they are multiplied, so a high level cannot overflow an
    // int product.
    return BigInteger(record->baseHp) * (BigInteger(record->reqLevel) * GetBossLevel(name));
}

void GlobalBossManager::GetBossReward(const std::string& name) {
    if (Global* global = Global::instance) global->AddMoney(GetBossHp(name) / 10);
}

int GlobalBossManager::WholeSecondsLeft(double secondsLeft) {
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(secondsLeft)) return 0;
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // Clamping comes before the cast because converting an out-of-range double to int is undefined
    // as well.
    return static_cast<int>(std::clamp(std::trunc(secondsLeft), kLowest, kHighest));
}

int GlobalBossManager::GetBossTimer(const std::string& bossName) const {
    const Cooldown* cooldown = CurrentCooldown(bossName);
    if (cooldown == nullptr) return 0;
    return WholeSecondsLeft(static_cast<double>(cooldown->end.SecondsSince(Now())));
}

const GlobalBossManager::Cooldown* GlobalBossManager::CurrentCooldown(const std::string& name) const {
    const auto stored = bossTimers.find(name);
    if (stored == bossTimers.end()) return nullptr;
    // Every card asks every frame: the text is parsed again only when it changed.
    Cooldown& cooldown = cooldowns_[name];
    // The seen flag tells a fresh cache entry from one already read. An unreadable text is cached
    // too, so its warning appears once per text and not on every call.
    if (!cooldown.seen || cooldown.text != stored->second) {
        cooldown = Cooldown{};
        cooldown.text = stored->second;
        cooldown.seen = true;
        if (const auto end = engine::ParseDateTime(stored->second)) {
            cooldown.readable = true;
            cooldown.end = *end;
        } else {
            spdlog::warn("[save] key '{}{}' holds \"{}\", not a date-time; the boss is ready", kTimerPrefix, name,
                         stored->second);
        }
    }
    if (!cooldown.readable) return nullptr;
    // A cooldown never runs longer than its record says, whatever the clock did since it began:
    // an end further away than that starts over from the full timer, now, and counts down.
    if (const BossBoxSO* record = Find(name)) {
        const engine::DateTime now = Now();
        // Checked on every call and not just after parsing, since the clock can be set back while
        // a cached end is in use.
        if (cooldown.end.SecondsSince(now) > record->timer) {
            spdlog::warn("[boss] the cooldown of \"{}\" ends {} s from now, more than its {} s (the clock went back?); "
                         "it counts {} s",
                         name, cooldown.end.SecondsSince(now), record->timer, record->timer);
            // The new end lives in the cache while bossTimers keeps the old text. As that text has
            // not changed, later calls do not parse it again and the count goes on: with a timer
            // of 60, an end 500 s away becomes 60 s away, and ten seconds later it reads 50.
            cooldown.end = now.AddSeconds(record->timer);
            cooldown.moved = true;
        }
    }
    // The end may already have passed; callers then get a count of zero or less. The pointer leads
    // into the cache, and adding other names to the map does not invalidate it.
    return &cooldown;
}

std::string GlobalBossManager::MillisToStringTime(int sec) {
    // Negative counts never reach a card (it shows the time only while sec > 0); they read 0.
    const std::int64_t s = std::max(sec, 0);
    // 3725 seconds gives 01:02:05, and 360000 gives 100:00:00.
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s % 3600) / 60, s % 60);
}

const BossBoxSO* GlobalBossManager::Find(const std::string& name) const {
    for (const BossBoxSO& record : bosses)
        if (record.name == name) return &record;
    return nullptr;
}

void GlobalBossManager::onStartBossFight(const std::string& bossName) {
    const engine::DateTime now = Now();
    if (const BossBoxSO* record = Find(bossName)) {
        bossTimers[bossName] = engine::FormatDateTime(now.AddSeconds(record->timer));
    } else {
        spdlog::warn("[boss] a fight with \"{}\", who is not in the roster: no cooldown", bossName);
    }
    if (Global* global = Global::instance) {
        global->activeBoss = bossName;
        global->extraLife = false;
    }
    const int level = GetBossLevel(bossName);
    if (engine::Analytics* analytics = GetServices().analytics) {
        analytics->Report("level_start", {{"level_number", static_cast<std::int32_t>(level)},
                                          {"level_name", bossName + "_boss"},
                                          {"level_type", std::string("boss")}});
        analytics->SendNow();
    }
    startBossFightTime = now;
    // The cooldown must outlive a quit or a crash in the fight: the whole game is saved at once,
    // after this frame, in one save step (the roster's rows alone beside an older state would not
    // be one save).
    GetEngine().Extension<engine::SaveRequest>().Ask("a boss fight");
}

void GlobalBossManager::Save() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    for (const BossBoxSO& record : bosses) store->SetInt(kLevelPrefix + record.name, GetBossLevel(record.name));
    for (auto& [name, text] : bossTimers) {
        // What the cooldown counts as goes to the save, so a text that could not be read, or an
        // end too far away, is not read (and warned about) again at the next start.
        const Cooldown* cooldown = CurrentCooldown(name);
        if (cooldown == nullptr) {
            text = engine::FormatDateTime(Now());
        } else if (cooldown->moved) {
            text = engine::FormatDateTime(cooldown->end);
        }
        store->SetString(kTimerPrefix + name, text);
    }
}

void GlobalBossManager::Load() {
    engine::KeyValueStore* store = GetServices().store;
    // A single default for the whole roster: a cooldown that ends now has nothing left to count.
    const std::string nowText = engine::FormatDateTime(Now());
    for (const BossBoxSO& record : bosses) {
        const std::string levelKey = kLevelPrefix + record.name;
        int level = store != nullptr ? store->GetInt(levelKey, 1) : 1;
        if (level < 1 || level > kMaxBossLevel) {
            spdlog::warn("[save] key '{}' holds {}, outside 1..{}; using 1", levelKey, level, kMaxBossLevel);
            level = 1;
        }
        bossData[record.name] = level;
        bossTimers[record.name] = store != nullptr ? store->GetString(kTimerPrefix + record.name, nowText) : nowText;
        CurrentCooldown(record.name);  // warns now about a text it cannot read or an end too far
    }
}

engine::DateTime GlobalBossManager::Now() const {
    // The clock service is preferred when there is one, so all cooldown arithmetic follows it; the
    // system clock is the fallback.
    if (const engine::WallClock* clock = GetServices().clock) return clock->Now();
    return engine::SystemClock().Now();
}
