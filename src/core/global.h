#pragma once
// The game state: money, the current and highest stage, the laser and idle-upgrade levels and a
// few flags; the per-stage numbers the field runs on (ball hit points, gold per ball); stage
// changes with their analytics reports; and the laser progression (levels, resets, unlocking,
// the cached damage per kind).
//
// One Global lives for the whole run (Global::instance). It loads the save when it is created,
// starts the ad SDK, and writes the save back when the app is paused or quits; nothing else
// saves its state. Every other component reads and changes the public fields directly and learns
// of changes through the bus.

#include <array>
#include <string>
#include <string_view>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "base/ordered_map.h"
#include "core/boost_multipliers.h"
#include "engine/services/analytics.h"
#include "engine/services/datetime.h"

class Global : public LongLived {
public:
    static Global* instance;

    // ---- state, in declaration order ----
    bool SwipeLaserGuide = false;        // the player has dragged the hero; the swipe hint is done
    bool BoomGuide = false;              // the first exploding ball has shown its pointing hand
    int UpgradeGuide = 0;                // the upgrade hints shown: 1 after the first stage-up, 2 after the first time-out too
    BigInteger money = 0;                // never negative
    int globalStage = 1;                 // the stage being played
    int globalMaxStage = 1;              // the highest stage reached
    bool vibrationEnabled = true;        // haptic pulses on or off
    bool soundEnabled = true;            // the game's sounds on or off (the settings' sound switch)
    bool isRecord = false;               // only set inside the authoring tools; never by the game
    bool extraLife = false;              // the current boss fight's extra life has been taken
    std::string activeLaser = "regular"; // the laser kind the hero uses in boss fights
    std::string activeBoss = "Orange";   // the boss of the current or next boss fight
    int lastMiniBossStage = 0;           // the stage on which the last mini-boss was beaten
    bool IsChestPopupEnabled = false;    // the mini-boss chest popup is showing
    const float chargeTime = 5.0f;       // seconds the charger laser charges before it fires
    const float chargeShotTime = 10.0f;  // seconds the charger's shot lasts
    std::array<int, 7> laserLevels = {7, 15, 25, 35, 45, 55, 65};  // the laser chest levels
    engine::DateTime startStageTime;     // when the current stage started
    OrderedMap<std::string, int> upgradeData = {
        {"crystal_drop_chance", 0}, {"offline_time", 1}, {"offline_productivity", 1}};
    const std::array<std::string, 4> lasers = {"regular", "blaster", "charger", "splash"};  // unlock order
    OrderedMap<std::string, int> laserData = {
        {"regular", 1}, {"regular_reset", 0}, {"crit", 0},         {"crit_reset", 0},   {"splash", 0},
        {"splash_reset", 0}, {"splash_open", 0}, {"blaster", 0},   {"blaster_reset", 0}, {"blaster_open", 0},
        {"charger", 0},      {"charger_reset", 0}, {"charger_open", 0}};
    OrderedMap<std::string, BigInteger> laserDamage = {
        {"regular", 0}, {"crit", 0}, {"splash", 0}, {"blaster", 0}, {"charger", 0}};
    BigInteger rockHp = 1;               // hit points of a ball on the current stage

    // Stages beyond this are refused when loading (a ball's hit points there would not fit in memory).
    static constexpr int kMaxStage = 1'000'000;
    // The last value of UpgradeGuide: both upgrade hints have shown.
    static constexpr int kUpgradeGuideDone = 2;

    // ---- engine steps ----
    // Takes the instance (a later copy destroys itself), starts the ad SDK with the configured
    // key, loads the save and sets the target frame rate to 60.
    void OnCreate() override;
    // Runs Init and follows scene loads (onSceneLoaded).
    void OnStart() override;
    // Frees the instance when this copy holds it.
    void OnDestroy() override;
    // The save step (the pause, the quit, the autosave): saves the game state.
    void OnSave() override;
    // Scene-loaded notification: "Idle" runs Init again; other scenes are ignored.
    void onSceneLoaded(const std::string& scene, engine::SceneLoadMode mode);

    // ---- state and stages ----
    // Refreshes every money display, recomputes the laser damages and the ball hit points, restarts
    // the stage clock and reports "level_start" (sent at once).
    void Init();
    // Reads the saved state; a missing key keeps the field's value, a bad one too (with a warning,
    // the bad value kept in the save's table of refused values). A highest stage that is bad or
    // below the current stage becomes the current stage; a last mini-boss stage past the highest
    // stage is kept, with a warning. The display's notation is set from "notation"
    // (BigIntegerFormatter::SetNotation); a missing or bad one is the suffix form.
    void LoadGame();
    // Writes the whole state, with the moment of saving under "time", into the save step's
    // transaction (the step's one flush writes it with every other component's rows).
    void SaveGame();
    // Moves play to `stage`, reporting the finish of stage − 1 and the start of `stage`; with
    // `leave` every ball vanishes without payout. Raises LevelUpStage.
    void SetGlobalStage(int stage, bool leave);
    // Raises the highest stage by one, moves to the next stage, kills every ball with payout,
    // raises LevelUpMaxStage, reports "level_up" and asks for a save after the frame
    // (engine::SaveRequest: the app's autosave).
    void AddGlobalMaxStage();
    // Adds `addMoney` (negative to spend); the balance never goes below 0. Raises MoneyEarned with
    // the amount when it is above 0, then MoneyIncrease.
    void AddMoney(const BigInteger& addMoney);
    // Adds 999,999,999,999 (a developer's shortcut; no player control reaches it).
    void AddDebugMoney();
    // Raise one idle-upgrade level by `count` ("crystal_drop_chance", "offline_time",
    // "offline_productivity"); nothing is announced or saved until the next save.
    void AddDiamondChance(int count);
    void AddOfflineTime(int count);
    void AddOfflineProductivity(int count);
    // The idle-upgrade level under `type` (one of the three upgrade keys; others throw).
    int GetDataValue(const std::string& type) const;
    // The "offline_time" and "offline_productivity" levels.
    int GetOfflineTime() const;
    int GetOfflineProductivity() const;
    // Ball hit points on stage `stageLevel` (35 on stage 1; grows about 1.3 per stage, 1.4 from 20).
    static BigInteger GetBallHpByLevel(int stageLevel);
    // Recomputes the ball hit points of the current stage (rockHp).
    void UpdateBallHp();
    // The hit points of a ball on the current stage.
    [[nodiscard]] const BigInteger& GetBallHp() const { return rockHp; }
    // Gold one ball is worth on the current stage, times the gold multiplier.
    [[nodiscard]] BigInteger GetGoldPrice() const;
    // The gold of one ball on stage `stage` without any boost.
    static BigInteger GetBaseGoldPrice(int stage);
    // The sum of the cached damage of all five kinds.
    [[nodiscard]] BigInteger GetLaserDmg() const;
    // Whether the current stage is a mini-boss stage (IsStageMiniBossStage of globalStage).
    [[nodiscard]] bool IsMiniBossStage() const;
    // True on 3, 7 and multiples of 5 from 10 on, unless a mini-boss was beaten there or later.
    [[nodiscard]] bool IsStageMiniBossStage(int stage) const;
    // Records that the mini-boss of `stage` was beaten (it and earlier stages bring none again).
    void SetLastMiniBossStage(int stage);
    // Asks for the mini-boss chest popup ("miniboss").
    void GetMiniBossReward();

    // ---- boost factors ----
    // Registers where the boost factors come from (the boost manager); nullptr removes it. The
    // source must outlive its registration; the caller recomputes the damages when it matters.
    void SetBoostMultipliers(const BoostMultipliers* source);
    // The gold factor and the damage factor of the registered source, 1 with none.
    [[nodiscard]] BigInteger GetGoldMul() const;
    [[nodiscard]] BigInteger GetDamageMul() const;

    // ---- laser progression ----
    // The level of a kind; 0 for a kind not owned and for a name that is no kind.
    [[nodiscard]] int GetLaserLevel(const std::string& laserName) const;
    // The reset count of a kind; 0 for a name that is no kind.
    [[nodiscard]] int GetLaserReset(const std::string& laserName) const;
    // True once a kind has been opened by a chest ("regular" and "crit" never are).
    [[nodiscard]] bool IsLaserOpened(const std::string& laserName) const;
    // Opens a kind that has an "_open" entry (any other name throws); raises OpenLaser.
    void SetLaserOpened(const std::string& laser);
    // The first offered kind still at level 0, or "" when every one is owned.
    [[nodiscard]] std::string GetLaserToUnlock() const;
    // One level more for a kind (a name that is no kind throws) and its damage recomputed; raises
    // AddNewLaser when that made a never-reset kind owned (level 1), then LevelUpLaser.
    void AddLaserLevel(const std::string& laserName);
    // The next reset of a kind: reset count + 1, level back to 0, then AddLaserLevel (level 1).
    void AddLaserReset(const std::string& laserName);
    // Recomputes the cached damage of a kind from its level, resets and the damage factor.
    void RecalcLaserDamage(const std::string& laserName);
    // The cached damage of one hit of a kind; 0 for a name that is no kind.
    [[nodiscard]] BigInteger GetLaserDamage(const std::string& laserName) const;
    // The critical-hit multiplier: 2 for every name.
    [[nodiscard]] BigInteger GetLaserCritX(const std::string& laserName) const;
    // The blast radius of the splash projectile: 0.6 + 0.025 per "splash" level.
    [[nodiscard]] float getSplashRadius() const;
    // Whether a laser chest stage is reached: with `noFix` true, whether globalMaxStage is one of
    // laserLevels (asked by the mini-boss before the highest stage grows); with `noFix` false,
    // whether globalMaxStage − 1 is (asked by the chest popup after it grew: the stage just won).
    [[nodiscard]] bool IsLaserChestLevel(bool noFix) const;
    // "Available after level: N" with the kind's chest level; "" for a kind with none (see docs).
    [[nodiscard]] std::string GetLaserOpenLevel(const std::string& name) const;

    // The six parameters every stage report starts with.
    static engine::AnalyticsParams StageParams(int stage);

private:
    void Report(std::string event, engine::AnalyticsParams params, bool sendNow);
    void KillEveryBall(bool withReward);
    [[nodiscard]] engine::DateTime Now() const;

    const BoostMultipliers* boosts_ = nullptr;  // registered by the boost manager; not owned
    mutable BigInteger goldBase_ = 0;  // GetBaseGoldPrice of goldBaseStage_
    mutable int goldBaseStage_ = 0;
};
