#include "income/boost_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/dict_util.h"
#include "core/game_event.h"
#include "core/rewarded_ad.h"
#include "core/global.h"
#include "engine/services/clock.h"
#include "engine/services/datetime.h"
#include "engine/store/key_value_store.h"

BoostManager* BoostManager::instance = nullptr;

namespace {
// Without a clock service the system clock is used, so time still runs when only part of the
// services is set up.
engine::DateTime NowOf(const engine::Services& services) {
    return services.clock ? services.clock->Now() : engine::SystemClock().Now();
}
}  // namespace

void BoostManager::OnCreate() {
    // An object that fails to claim the instance stops here, before it registers with Global,
    // subscribes or loads anything.
    if (!ClaimInstance(instance)) return;
    if (Global* global = Global::instance) global->SetBoostMultipliers(this);
    // Created before the ad controller, so the first load's signal is heard.
    if (GameEvent* bus = GameEvent::current) {
        bus->onLoadedRewardedAd.Subscribe(this, &BoostManager::onLoadedAd);
        bus->onShowRewardedAd.Subscribe(this, &BoostManager::onShowAd);
    }
    Load();
}

void BoostManager::OnDestroy() {
    if (instance == this)
        if (Global* global = Global::instance) global->SetBoostMultipliers(nullptr);
    ReleaseInstance(instance);
}

void BoostManager::OnSave() { Save(); }

void BoostManager::ActivateBoost(const std::string& type) {
    currentType = type;
    OfferRewardedAd(*this, "boost_x2", &BoostManager::onAdAnswered);
}

void BoostManager::onAdAnswered(bool rewarded) {
    if (!rewarded) return;
    const BoostBoxSO* record = Record(currentType);
    if (record == nullptr) {
        spdlog::warn("[boost] no boost record of type \"{}\"; nothing started", currentType);
        return;
    }
    const engine::DateTime now = NowOf(GetServices());
    SetEnd(currentType, engine::FormatDateTime(now.AddSeconds(record->duration)), now);
    DictUtil::AddOrUpdate(activeBoostsBool, currentType, true);
    RecalcAllLaserDamage();
}

// Returns a negative number once the end has passed. If the clock goes back, the end moves by the
// same amount: with an end at 1000 last looked at when the clock read 800, a clock now at 700
// gives an end of 900, so 200 seconds are still left. The cache is mutable so that const callers
// such as GetGoldMul can do this too.
std::int64_t BoostManager::SecondsLeft(const std::string& type) const {
    const std::string* endText = activeBoosts.Find(type);
    if (endText == nullptr) return 0;
    const engine::DateTime now = NowOf(GetServices());
    // Asked every frame (the button's countdown) and for every coin banked: the end text is
    // parsed again only when it changed.
    ParsedEnd& parsed = parsedEnds_[type];
    // A new cache entry has an empty text, so it differs from a stored end and is parsed on first
    // use.
    if (parsed.text != *endText) {
        const auto end = engine::ParseDateTime(*endText);
        if (!end) return 0;  // only valid texts get in (Load checks them), so this is never taken
        parsed = ParsedEnd{*endText, *end, now.unixSeconds, false};
    } else if (now.unixSeconds < parsed.seenAt) {
        // The clock was set back: the end goes back with it, so the boost keeps only the time it
        // had left and a player cannot wind the clock to stretch it.
        parsed.moment.unixSeconds -= parsed.seenAt - now.unixSeconds;
        // The text in activeBoosts is still the old one and still matches the cached text, so the
        // shift survives further looks until KeepMovedEnds writes it out.
        parsed.moved = true;
    }
    parsed.seenAt = now.unixSeconds;
    return parsed.moment.SecondsSince(now);
}

// Replacing the whole cache entry also discards a shift still pending for the previous end, so it
// cannot be written over the new one.
void BoostManager::SetEnd(const std::string& type, const std::string& endText, const engine::DateTime& now) {
    DictUtil::AddOrUpdate(activeBoosts, type, endText);
    // Watched from this moment on, so a clock set back before the first look cannot stretch it.
    if (const auto end = engine::ParseDateTime(endText)) parsedEnds_[type] = ParsedEnd{endText, *end, now.unixSeconds, false};
}

void BoostManager::KeepMovedEnds() {
    for (auto& [type, parsed] : parsedEnds_) {
        if (!parsed.moved) continue;
        parsed.moved = false;
        // The cached text and the stored text must change together; if they differed, the next
        // SecondsLeft would parse the end again.
        parsed.text = engine::FormatDateTime(engine::LocalDateTimeAt(parsed.moment.unixSeconds));
        if (activeBoosts.contains(type)) activeBoosts[type] = parsed.text;
    }
}

int BoostManager::GetBoostTime(const std::string& type) {
    if (!activeBoosts.contains(type)) return 0;
    // The difference is 64-bit, so an end very far from now is pinned to the int limits instead of
    // wrapping to the other sign.
    const auto seconds = static_cast<int>(std::clamp<std::int64_t>(SecondsLeft(type), INT32_MIN, INT32_MAX));
    KeepMovedEnds();
    if (seconds > 0 || !DictUtil::HasKey(activeBoostsBool, type)) return seconds;
    // The flag is lowered before the recompute, which runs when the time left is already 0 or
    // less.
    activeBoostsBool[type] = false;
    RecalcAllLaserDamage();
    return seconds;
}

BigInteger BoostManager::GetGoldMul() const {
    return SecondsLeft("boost_x2") > 0 ? BigInteger(Multiplier("boost_x2")) : BigInteger(1);
}

// Works on the seconds that Load recorded, not on the live countdown. Each boost adds its seconds
// times half its multiplier in whole division: 300 seconds at multiplier 2 add 300, at 4 they add
// 600, and at 1 nothing.
BigInteger BoostManager::GetDamageBoostTime() const {
    BigInteger total = 0;
    for (const auto& [type, seconds] : offlineBoosts) {
        if (seconds <= 0) continue;
        if (std::find(DamageBoostKeys.begin(), DamageBoostKeys.end(), type) == DamageBoostKeys.end()) continue;
        total += BigInteger(seconds) * (Multiplier(type) / 2);
    }
    return total;
}

void BoostManager::onLoadedAd() { rewardedAdLoaded = true; }

void BoostManager::onShowAd(const std::string&) {
    // The authoring tools' requests are paid at once and leave the loaded ad where it is.
    if (Global::instance != nullptr && Global::instance->isRecord) return;
    rewardedAdLoaded = false;
}

// The argument is in seconds: 299 gives "04:59", and 3725 gives "02:05" because the full hour is
// cut off.
std::string BoostManager::MillisToStringTime(int sec) { return fmt::format("{:02}:{:02}", (sec % 3600) / 60, sec % 60); }

void BoostManager::Save() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    // The looks are made for their side effect on the cached ends. Only after KeepMovedEnds has
    // copied any shift into activeBoosts are the texts written, so the store gets the corrected
    // ends.
    for (const auto& [type, endText] : activeBoosts) (void)SecondsLeft(type);  // a clock set back since the last look
    KeepMovedEnds();
    for (const auto& [type, endText] : activeBoosts) store->SetString("boost_" + type, endText);
}

// Needs boostsSO filled beforehand, since only types with a record are looked up. It also depends
// on the "time" key, which Save here does not write; without it no boost is restored.
void BoostManager::Load() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    const std::string savedAt = store->GetString("time", "");
    if (savedAt.empty()) return;
    const auto lastSave = engine::ParseDateTime(savedAt);
    if (!lastSave) {
        spdlog::warn("[save] key 'time' does not hold a date-time; boosts start fresh");
        store->Refuse("time", "not a date-time");
        return;
    }
    const engine::DateTime now = NowOf(GetServices());
    const std::string nowText = engine::FormatDateTime(now);
    for (const BoostBoxSO& record : boostsSO) {
        // The prefix must stay the same as in Save, or running boosts would not be found again.
        const std::string key = "boost_" + record.type;
        std::string endText = store->GetString(key, nowText);
        auto end = engine::ParseDateTime(endText);
        if (!end) {
            spdlog::warn("[save] key '{}' does not hold a date-time; the boost is over", key);
            store->Refuse(key, "not a date-time");
            endText = nowText;
            end = engine::ParseDateTime(endText);
        }
        // A boost never has more left than its duration, and never more than it had when the game
        // saved: an end planted far away, or a clock set back since the save, cannot stretch it.
        const std::int64_t leftAtSave = std::min<std::int64_t>(end->SecondsSince(*lastSave), record.duration);
        // Example with a duration of 300 and 200 seconds left at the save: if the clock is now 50
        // seconds earlier, left is 250 but kept is 200, so the end is rewritten. If 120 seconds
        // have passed, left and kept are both 80 and the saved text stands.
        const std::int64_t left = end->SecondsSince(now);
        if (const std::int64_t kept = std::min(left, leftAtSave); kept < left) {
            if (left > record.duration)
                spdlog::warn("[save] key '{}' ends {} s from now, more than the boost's {} s; it runs {} s", key, left,
                             record.duration, std::max<std::int64_t>(kept, 0));
            else
                spdlog::info("[boost] the clock is earlier than at the last save; '{}' keeps the {} s it had left",
                             key, std::max<std::int64_t>(kept, 0));
            endText = engine::FormatDateTime(now.AddSeconds(kept));
        }
        SetEnd(record.type, endText, now);
        if (leftAtSave > 0) offlineBoosts[record.type] = static_cast<int>(std::min<std::int64_t>(leftAtSave, INT32_MAX));
    }
}

// The first record of a type wins. The pointer leads into boostsSO, so it must not be held across
// a change to that vector.
const BoostBoxSO* BoostManager::Record(const std::string& type) const {
    for (const BoostBoxSO& record : boostsSO)
        if (record.type == type) return &record;
    return nullptr;
}

// A type without a record gets 1, which leaves a product unchanged.
int BoostManager::Multiplier(const std::string& type) const {
    const BoostBoxSO* record = Record(type);
    return record ? record->multiplier : 1;
}

void BoostManager::RecalcAllLaserDamage() {
    Global* global = Global::instance;
    if (global == nullptr) return;
    for (const std::string& kind : global->lasers) global->RecalcLaserDamage(kind);
}
