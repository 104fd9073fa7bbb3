#pragma once
// The player's statistics: what a whole game has seen, for the STATS panel. It only follows the
// bus (nothing in the game calls it), so whatever raises the events is what it counts:
//   play time           the game time of every frame, idle and fights (a paused fight counts nothing)
//   balls destroyed     onBallDestroyed: a field ball died (one removed without payout is not counted)
//   coins, diamonds     onCoinBanked: the collector paid for a gold coin or a diamond
//   money earned        onMoneyEarned: every amount Global added, spending left out
//   mini-bosses         onMiniBossBeaten, onMiniBossTimeOut
//   bosses beaten       onBossBeaten
//   ads watched         onAdWatched: a rewarded ad that paid, an interstitial that closed
//   first reached       onMaxStageLevelUp of exactly 10, 100 or 1,000: the clock's moment, set once
// The highest stage is Global's globalMaxStage, which the save already keeps.
//
// One lives for the whole run (Statistics::instance), made with the other long-lived objects
// after GameEvent and Global. It saves its "stats_" keys when the app goes to the background, at
// every autosave and when it quits, as Global does. What it makes of a save it cannot use (each
// with a warning naming the key, the value kept in the save's table of refused values): a count
// that is not a whole number from 0 up (or too big to hold) is 0, a moment that is not a
// date-time is "not yet reached".

#include <array>
#include <cstdint>
#include <string>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "engine/core/time.h"

class Statistics : public LongLived {
public:
    static Statistics* instance;

    // The stages whose first reaching is kept, in order.
    static constexpr std::array<int, 3> kMilestones = {10, 100, 1000};

    // ---- engine steps ----
    // Takes the instance (a later copy destroys itself and does nothing else), loads the save and
    // follows the bus.
    void OnCreate() override;
    // Frees the instance when this copy holds it.
    void OnDestroy() override;
    // Adds the frame's game time to the play time.
    void OnUpdate() override;
    // The save step (the pause, the quit, the autosave): saves the statistics.
    void OnSave() override;

    // ---- reading (valid at any time) ----
    // Whole seconds of play.
    [[nodiscard]] std::int64_t PlaySeconds() const { return playTicks_ / engine::kTicksPerSecond; }
    [[nodiscard]] std::int64_t BallsDestroyed() const { return ballsDestroyed_; }
    [[nodiscard]] std::int64_t CoinsBanked() const { return coinsBanked_; }      // gold coins only
    [[nodiscard]] std::int64_t DiamondsBanked() const { return diamondsBanked_; }
    [[nodiscard]] const BigInteger& MoneyEarned() const { return moneyEarned_; }
    // Global's highest stage reached; 1 while there is no Global.
    [[nodiscard]] int HighestStage() const;
    [[nodiscard]] int MiniBossesBeaten() const { return miniBossesBeaten_; }
    [[nodiscard]] int MiniBossesTimedOut() const { return miniBossesTimedOut_; }
    [[nodiscard]] int BossesBeaten() const { return bossesBeaten_; }
    [[nodiscard]] int AdsWatched() const { return adsWatched_; }
    // The date-time text (engine/services/datetime.h) of the moment `stage` (one of kMilestones)
    // was first reached; "" when it has not been, or `stage` is no milestone.
    [[nodiscard]] const std::string& FirstReached(int stage) const;

    // ---- the save ----
    // Writes every "stats_" key (a milestone only once reached) into the save step's transaction.
    void Save();
    // Reads every "stats_" key; an absent key keeps what is counted, a bad one is refused (above).
    void Load();

    // The save key of each statistic, and of the moment a milestone was reached.
    static constexpr const char* kPlaySecondsKey = "stats_play_seconds";
    static constexpr const char* kBallsKey = "stats_balls_destroyed";
    static constexpr const char* kCoinsKey = "stats_coins_banked";
    static constexpr const char* kDiamondsKey = "stats_diamonds_banked";
    static constexpr const char* kMoneyKey = "stats_money_earned";
    static constexpr const char* kMiniBeatenKey = "stats_minibosses_beaten";
    static constexpr const char* kMiniTimedOutKey = "stats_minibosses_timed_out";
    static constexpr const char* kBossesKey = "stats_bosses_beaten";
    static constexpr const char* kAdsKey = "stats_ads_watched";
    // "stats_first_stage_10", "stats_first_stage_100", "stats_first_stage_1000".
    static std::string FirstReachedKey(int stage);

    // ---- bus handlers ----
    void onBallDestroyed();
    void onCoinBanked(bool diamond);
    void onMoneyEarned(const BigInteger& amount);
    void onMiniBossBeaten();
    void onMiniBossTimeOut();
    void onBossBeaten(const std::string& boss);
    void onAdWatched(const std::string& placement);
    void onMaxStageLevelUp(int stage);

private:
    // Subscribes every bus handler above (they end with this component).
    void Follow();

    engine::Ticks playTicks_ = 0;
    std::int64_t ballsDestroyed_ = 0;
    std::int64_t coinsBanked_ = 0;
    std::int64_t diamondsBanked_ = 0;
    BigInteger moneyEarned_ = 0;
    int miniBossesBeaten_ = 0;
    int miniBossesTimedOut_ = 0;
    int bossesBeaten_ = 0;
    int adsWatched_ = 0;
    std::array<std::string, kMilestones.size()> firstReached_;  // "" until reached
};
