#pragma once
// The timed boosts: the gold boost "boost_x2", started by a rewarded ad, multiplies the value of
// gold until its end moment. End moments are absolute (date-time text), so a running boost keeps
// running across restarts. Whatever the clock does, a boost's time left stays within its
// duration: a saved end further away than that counts as the duration, and a clock set back
// (during a run or between two) moves the end back with it, so no boost is ever stretched. One BoostManager lives for the whole run (BoostManager::instance); it
// registers itself with the game state as the source of the boost factors (it must be created
// after Global, as the scene builder does, and before the rewarded-ad controller, whose first
// loaded signal it listens for).

#include <string>
#include <vector>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "base/ordered_map.h"
#include "core/boost_multipliers.h"
#include "engine/services/datetime.h"
#include "income/boost_box_so.h"

class BoostManager : public LongLived, public BoostMultipliers {
public:
    static BoostManager* instance;

    // ---- state, in declaration order ----
    std::vector<BoostBoxSO> boostsSO;                      // authored: the known boost kinds
    OrderedMap<std::string, std::string> activeBoosts;     // type -> end moment (date-time text)
    OrderedMap<std::string, bool> activeBoostsBool;        // type -> started this run, end not yet seen
    std::vector<std::string> DamageBoostKeys = {"boost_x2"};
    OrderedMap<std::string, int> offlineBoosts;            // type -> seconds left at the last save

    // ---- engine steps ----
    // Takes the instance, registers with Global as its boost factors and loads the boosts.
    void OnCreate() override;
    // Drops its registration with Global.
    void OnDestroy() override;
    // The save step (the pause, the quit, the autosave): saves the boosts.
    void OnSave() override;

    // Asks for a rewarded ad ("boost_x2" placement, core/rewarded_ad.h); the boost of `type`
    // starts if it pays.
    void ActivateBoost(const std::string& type);
    // The ad's answer: a paid ad starts (or restarts) the boost of the type waiting for it.
    void onAdAnswered(bool rewarded);
    // Whole seconds left of the boost of `type`: 0 or less when it is not running, 0 when never
    // started. The first call that sees a boost of this run end recomputes the laser damages; a
    // call that sees the clock set back moves the boost's end in activeBoosts back with it.
    int GetBoostTime(const std::string& type);
    [[nodiscard]] BigInteger GetGoldMul() const override;
    [[nodiscard]] BigInteger GetDamageMul() const override { return 1; }
    [[nodiscard]] int GetGoldBoostTime() const { return 0; }
    [[nodiscard]] BigInteger GetDamageBoostTime() const;
    // "MM:SS" of the minutes within the hour and the seconds of `sec` (whole hours are dropped).
    static std::string MillisToStringTime(int sec);
    // True while a rewarded ad has loaded and no request has taken it since, as the bus tells it:
    // loadedRewardedAd sets it, every showRewardedAd clears it (whoever asked; not the authoring
    // tools' isRecord requests, which are paid without the ad). Kept here for the whole run, so a
    // boost button that a later load of "Idle" builds knows of an ad loaded before.
    [[nodiscard]] bool IsRewardedAdLoaded() const { return rewardedAdLoaded; }
    // Bus handler of onLoadedRewardedAd: an ad is ready to show.
    void onLoadedAd();
    // Bus handler of onShowRewardedAd: the request takes the loaded ad (or finds none).
    void onShowAd(const std::string& placement);
    void Save();
    void Load();

private:
    [[nodiscard]] const BoostBoxSO* Record(const std::string& type) const;
    [[nodiscard]] int Multiplier(const std::string& type) const;
    // Seconds from now to the boost's end, moving the end back (in parsedEnds_) when the clock
    // went back since the last look.
    [[nodiscard]] std::int64_t SecondsLeft(const std::string& type) const;
    // Sets the end of the boost of `type` to `endText`, watched for clock moves from `now` on.
    void SetEnd(const std::string& type, const std::string& endText, const engine::DateTime& now);
    // Writes the ends that SecondsLeft moved back into activeBoosts.
    void KeepMovedEnds();
    void RecalcAllLaserDamage();

    std::string currentType;
    bool rewardedAdLoaded = false;
    struct ParsedEnd {
        std::string text;         // an end moment's text as last parsed
        engine::DateTime moment;  // the end it counts to: the text's, or earlier if the clock went back
        std::int64_t seenAt = 0;  // the clock's instant (unix seconds) at the last look
        bool moved = false;       // moment moved back since the text was last written
    };
    mutable OrderedMap<std::string, ParsedEnd> parsedEnds_;  // type -> its end as last parsed
};
