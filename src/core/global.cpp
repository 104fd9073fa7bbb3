#include "core/global.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/killable_ball.h"
#include "core/boost_multipliers.h"
#include "core/laser_damage.h"
#include "engine/ads/ad_network.h"
#include "engine/config/settings.h"
#include "engine/services/clock.h"
#include "engine/store/key_value_store.h"
#include "engine/store/save_request.h"

Global* Global::instance = nullptr;

namespace {

// Longest money text we accept from a save; a real balance has a few tens of thousands of digits.
constexpr std::size_t kMaxMoneyDigits = 1'000'000;
constexpr int kMaxLevel = 1'000'000;
constexpr int kMaxResets = 100'000;
constexpr int kMaxUpgradeLevel = 1'000'000;

struct IntRange {
    int min;
    int max;
};

// The int the store reads under `key`: nothing when the key is absent or holds a value the store
// refused (it has warned and kept the value then); a value of another kind that means one int is
// that int.
std::optional<int> StoredInt(engine::KeyValueStore& store, std::string_view key) {
    if (!store.HasKey(key)) return std::nullopt;
    const int value = store.GetInt(key, 0);
    // A refused value reads as whichever default is asked for; a stored 0 reads as 0 both times.
    if (value != 0 || store.GetInt(key, 1) == 0) return value;
    return std::nullopt;
}

// The stored int under `key` when it lies within `range`. A value outside is refused (kept in the
// save's table of refused values, as the next save writes over it) with a warning ending in
// `instead`, what the game uses in its place.
std::optional<int> ReadInRange(engine::KeyValueStore& store, std::string_view key, IntRange range,
                               std::string_view instead) {
    const std::optional<int> value = StoredInt(store, key);
    if (value && (*value < range.min || *value > range.max)) {
        spdlog::warn("[save] key '{}' holds {}, outside {}..{}; {}", key, *value, range.min, range.max, instead);
        store.Refuse(key, fmt::format("outside {}..{}", range.min, range.max));
        return std::nullopt;
    }
    return value;
}

// The stored int under `key`, or `fallback` when it is absent, refused or outside `range`.
int ReadInt(engine::KeyValueStore& store, std::string_view key, int fallback, IntRange range) {
    return ReadInRange(store, key, range, fmt::format("using {}", fallback)).value_or(fallback);
}

IntRange LaserDataRange(const std::string& key) {
    if (key.ends_with("_open")) return {0, 1};
    if (key.ends_with("_reset")) return {0, kMaxResets};
    if (key == "regular") return {1, kMaxLevel};  // the first laser is owned from the start
    return {0, kMaxLevel};
}

IntRange UpgradeRange(const std::string& key) { return {key == "crystal_drop_chance" ? 0 : 1, kMaxUpgradeLevel}; }

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine steps

void Global::OnCreate() {
    // Every copy runs the whole creation step; only the first one stays and takes part afterwards.
    ClaimInstance(instance);
    engine::Services& services = GetServices();
    if (services.ads != nullptr) {
        services.ads->SetInitializedCallback([] {});
        if (services.settings != nullptr) services.ads->SetSdkKey(services.settings->ads.sdkKey);
        services.ads->Initialize();
    }
    LoadGame();
    GetEngine().GetTime().SetTargetFrameRate(60);
}

void Global::OnStart() {
    Init();
    GetEngine().SceneLoaded().Subscribe(this, &Global::onSceneLoaded);
}

void Global::OnDestroy() {
    ReleaseInstance(instance);
}

void Global::OnSave() { SaveGame(); }

void Global::onSceneLoaded(const std::string& scene, engine::SceneLoadMode) {
    if (scene == "Idle") Init();
}

// ---------------------------------------------------------------------------------------------
// State

void Global::Init() {
    if (GameEvent* bus = GameEvent::current) bus->MoneyIncrease();
    for (const std::string& kind : lasers) RecalcLaserDamage(kind);
    rockHp = GetBallHpByLevel(globalStage);
    startStageTime = Now();
    Report("level_start", StageParams(globalStage), true);
}

void Global::LoadGame() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    // Each stage key is kept when it is valid on its own. Where they disagree the reading that
    // loses least wins: the highest stage reached is at least the one being played.
    globalStage = ReadInRange(*store, "globalStage", {1, kMaxStage}, "playing stage 1").value_or(globalStage);
    const std::optional<int> maxStage = ReadInRange(*store, "globalMaxStage", {1, kMaxStage},
                                                    "the highest stage reached is taken from key 'globalStage'");
    globalMaxStage = maxStage.value_or(globalMaxStage);
    if (globalStage > globalMaxStage) {
        if (maxStage) {
            spdlog::warn("[save] key 'globalMaxStage' holds {}, below key 'globalStage' ({}); the highest stage reached is {}",
                         globalMaxStage, globalStage, globalStage);
            store->Refuse("globalMaxStage", "below globalStage");
        }
        globalMaxStage = globalStage;
    }
    lastMiniBossStage = ReadInt(*store, "lastMiniBossStage", 0, {0, kMaxStage});
    if (lastMiniBossStage > globalMaxStage) {
        // Play cannot make this (a mini-boss is beaten on the stage it guards), but each value is
        // valid on its own and keeping both loses nothing: only the stages up to it bring no
        // mini-boss. Told, as every doubtful value is.
        spdlog::warn("[save] key 'lastMiniBossStage' holds {}, past key 'globalMaxStage' ({}); kept: stages up to {} "
                     "bring no mini-boss",
                     lastMiniBossStage, globalMaxStage, lastMiniBossStage);
    }
    vibrationEnabled = store->GetInt("vibration", 1) > 0;
    soundEnabled = store->GetInt("sound", 1) > 0;
    SwipeLaserGuide = store->GetInt("SwipeLaserGuide", 0) > 0;
    BoomGuide = store->GetInt("BoomGuide", 0) > 0;
    UpgradeGuide = ReadInt(*store, "UpgradeGuide", 0, {0, kUpgradeGuideDone});

    activeLaser = store->GetString("activeLaser", "regular");
    if (activeLaser.empty()) activeLaser = "regular";
    if (std::find(lasers.begin(), lasers.end(), activeLaser) == lasers.end()) {
        spdlog::warn("[save] key 'activeLaser' holds a text that names no laser kind; using \"regular\"");
        store->Refuse("activeLaser", "names no laser kind");
        activeLaser = "regular";
    }

    const std::string notationText = store->GetString("notation", "suffix");
    const auto notation = BigIntegerFormatter::ParseNotation(notationText);
    if (!notation) {
        spdlog::warn("[save] key 'notation' holds a text that names no notation; using \"suffix\"");
        store->Refuse("notation", "names no notation");
    }
    BigIntegerFormatter::SetNotation(notation.value_or(BigIntegerFormatter::Notation::kSuffix));

    const std::string moneyText = store->GetString("money", "");
    if (moneyText.empty()) {
        money = 0;
    } else if (const auto parsed = moneyText.size() <= kMaxMoneyDigits ? ParseDecimal(moneyText) : std::nullopt;
               parsed && *parsed >= 0) {
        money = *parsed;
    } else {
        spdlog::warn("[save] key 'money' does not hold a whole number of 0 or more ({} characters); using 0",
                     moneyText.size());
        store->Refuse("money", "not a whole number of 0 or more");
        money = 0;
    }

    for (const std::string& key : upgradeData.Keys())
        upgradeData.at(key) = ReadInt(*store, key, upgradeData.at(key), UpgradeRange(key));
    for (const std::string& key : laserData.Keys())
        laserData.at(key) = ReadInt(*store, key, laserData.at(key), LaserDataRange(key));
}

void Global::SaveGame() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    store->SetInt("globalStage", globalStage);
    store->SetInt("globalMaxStage", globalMaxStage);
    store->SetInt("lastMiniBossStage", lastMiniBossStage);
    store->SetString("time", engine::FormatDateTime(Now()));
    store->SetString("money", ToDecimal(money));
    store->SetString("activeLaser", activeLaser);
    store->SetString("notation", BigIntegerFormatter::NotationName(BigIntegerFormatter::CurrentNotation()));
    for (const auto& [key, value] : upgradeData) store->SetInt(key, value);
    for (const auto& [key, value] : laserData) store->SetInt(key, value);
    store->SetInt("vibration", vibrationEnabled ? 1 : 0);
    store->SetInt("sound", soundEnabled ? 1 : 0);
    store->SetInt("SwipeLaserGuide", SwipeLaserGuide ? 1 : 0);
    store->SetInt("BoomGuide", BoomGuide ? 1 : 0);
    // Written only once a hint has shown (or over a row the save held, a refused one too): the
    // saves of a game that never needed a hint stay as they were.
    if (UpgradeGuide > 0 || store->HasKey("UpgradeGuide")) store->SetInt("UpgradeGuide", UpgradeGuide);
}

void Global::SetGlobalStage(int stage, bool leave) {
    const engine::DateTime now = Now();
    const std::int64_t elapsed = now.SecondsSince(startStageTime);
    engine::AnalyticsParams finish = StageParams(stage - 1);
    finish.push_back({"result", std::string(leave ? "leave" : "win")});
    finish.push_back({"time", ClampToInt32(elapsed)});
    Report("level_finish", std::move(finish), false);
    startStageTime = now;
    Report("level_start", StageParams(stage), true);
    globalStage = stage;
    rockHp = GetBallHpByLevel(stage);
    if (leave) KillEveryBall(false);
    if (GameEvent* bus = GameEvent::current) bus->LevelUpStage(globalStage);
}

void Global::AddGlobalMaxStage() {
    globalMaxStage += 1;
    SetGlobalStage(globalStage + 1, false);
    if (GameEvent* bus = GameEvent::current) bus->LevelUpMaxStage(globalMaxStage);
    Report("level_up", {{"level", static_cast<std::int32_t>(globalMaxStage)}}, false);
    KillEveryBall(true);
    // The furthest the player has come is what a crash must not take: saved once the frame is over.
    GetEngine().Extension<engine::SaveRequest>().Ask("a new highest stage");
}

void Global::AddMoney(const BigInteger& addMoney) {
    money += addMoney;
    if (money < 0) money = 0;
    if (GameEvent* bus = GameEvent::current) {
        if (addMoney > 0) bus->MoneyEarned(addMoney);
        bus->MoneyIncrease();
    }
}

void Global::AddDebugMoney() { AddMoney(BigInteger("999999999999")); }

void Global::AddDiamondChance(int count) { upgradeData.at("crystal_drop_chance") += count; }

void Global::AddOfflineTime(int count) { upgradeData.at("offline_time") += count; }

void Global::AddOfflineProductivity(int count) { upgradeData.at("offline_productivity") += count; }

int Global::GetDataValue(const std::string& type) const { return upgradeData.at(type); }

int Global::GetOfflineTime() const { return GetDataValue("offline_time"); }

int Global::GetOfflineProductivity() const { return GetDataValue("offline_productivity"); }

BigInteger Global::GetBallHpByLevel(int stageLevel) {
    if (stageLevel <= 1) return 35;
    const int n = stageLevel - 1;
    // Every product first, the one truncating division last.
    if (stageLevel <= 19) return 170 * (n + Power(13, n)) / Power(10, n);
    return 140 * (n + Power(14, n)) / Power(10, n);
}

void Global::UpdateBallHp() { rockHp = GetBallHpByLevel(globalStage); }

BigInteger Global::GetBaseGoldPrice(int stage) {
    if (stage <= 1) return 5;
    return (stage + 5) + (2 * Power(13, stage)) / Power(10, stage);
}

BigInteger Global::GetGoldPrice() const {
    // Coins bank many times a second; the stage's base only changes with the stage.
    if (goldBaseStage_ != globalStage) {
        goldBase_ = GetBaseGoldPrice(globalStage);
        goldBaseStage_ = globalStage;
    }
    return goldBase_ * GetGoldMul();
}

void Global::SetBoostMultipliers(const BoostMultipliers* source) { boosts_ = source; }

BigInteger Global::GetGoldMul() const { return boosts_ ? boosts_->GetGoldMul() : BigInteger(1); }

BigInteger Global::GetDamageMul() const { return boosts_ ? boosts_->GetDamageMul() : BigInteger(1); }

BigInteger Global::GetLaserDmg() const {
    BigInteger sum = 0;
    for (const auto& [kind, damage] : laserDamage) sum += damage;
    return sum;
}

bool Global::IsMiniBossStage() const { return IsStageMiniBossStage(globalStage); }

bool Global::IsStageMiniBossStage(int stage) const {
    return lastMiniBossStage < stage && (stage == 3 || stage == 7 || (stage >= 8 && stage % 5 == 0));
}

void Global::SetLastMiniBossStage(int stage) { lastMiniBossStage = stage; }

void Global::GetMiniBossReward() {
    if (GameEvent* bus = GameEvent::current) bus->showPopup("miniboss");
}

engine::AnalyticsParams Global::StageParams(int stage) {
    return {
        {"level_number", static_cast<std::int32_t>(stage)},
        {"level_name", std::to_string(stage) + "_stage"},
        {"level_diff", std::string(stage > 20 ? "hard" : "easy")},
        {"level_loop", std::int32_t{0}},
        {"level_random", std::int32_t{0}},
        {"level_type", std::string("normal")},
    };
}

void Global::Report(std::string event, engine::AnalyticsParams params, bool sendNow) {
    engine::Analytics* analytics = GetServices().analytics;
    if (analytics == nullptr) return;
    analytics->Report(std::move(event), std::move(params));
    if (sendNow) analytics->SendNow();
}

void Global::KillEveryBall(bool withReward) {
    for (KillableBall* ball : GetEngine().FindObjectsOfType<KillableBall>()) {
        if (withReward) {
            ball->InstantDeath();
        } else {
            ball->InstantDeathWithoutReward();
        }
    }
}

engine::DateTime Global::Now() const {
    if (const engine::WallClock* clock = GetServices().clock) return clock->Now();
    return engine::SystemClock().Now();
}
