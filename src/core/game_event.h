#pragma once
// The game's event bus: one long-lived object, GameEvent::current, carrying twenty-nine events.
//
// A component subscribes a handler (one of its own methods) to an event's list when it starts and
// unsubscribes it when it is destroyed:
//     GameEvent::current->onMoneyIncrease.Subscribe(this, &StageManager::onMoneyIncrease);
// and the component where the thing happens raises the event by its name:
//     GameEvent::current->MoneyIncrease();
// Subscribing appends (the same handler may be in a list twice and then runs twice);
// unsubscribing removes the last equal entry (same receiver, same method) and ignores a handler
// that is not there; raising calls a snapshot of the list taken when the raise starts, in
// subscription order, so handlers may subscribe and unsubscribe during a raise without changing
// who that raise reaches. A handler whose component has been destroyed is never called.

#include <string>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "engine/core/bound_method.h"

// One event's subscriber list: others may subscribe and unsubscribe; only the bus raises.
template <class... Args>
class BusList {
public:
    template <class T>
    void Subscribe(T* receiver, void (T::*method)(Args...)) { signal_.Subscribe(receiver, method); }
    template <class T>
    void Unsubscribe(T* receiver, void (T::*method)(Args...)) { signal_.Unsubscribe(receiver, method); }
    // Entries in the list (a handler subscribed twice counts twice).
    [[nodiscard]] std::size_t Count() const { return signal_.Count(); }

private:
    friend class GameEvent;
    void Raise(Args... args) const { signal_.Raise(args...); }
    engine::Signal<Args...> signal_;
};

class GameEvent : public LongLived {
public:
    static GameEvent* current;

    // ---- subscriber lists, in declaration order ----
    BusList<> onInitLasers;
    BusList<> onRestorePause;
    BusList<> onMiniBossTimeOut;
    BusList<> onReturnToIdle;
    BusList<const std::string&> onAddNewLaser;    // laser kind
    BusList<const std::string&> onLaserOpened;    // laser kind
    BusList<const std::string&> onLevelUpLaser;   // laser kind
    BusList<const std::string&> onSetActiveLaser; // laser kind
    BusList<int> onStageLevelUp;                  // the new stage
    BusList<int> onMaxStageLevelUp;               // the new highest stage
    BusList<bool> onInterstitialCall;             // force
    BusList<> onMoneyIncrease;
    BusList<> onSceneChange;
    BusList<const std::string&> onShowPopup;      // popup name
    BusList<const std::string&> onStartBossFight; // boss name
    BusList<> onRockForBossKill;
    BusList<> onRockForBossDestr;
    BusList<> onExtraLife;
    BusList<const std::string&> onShowRewardedAd; // placement
    BusList<> onRewardRewardedAd;
    BusList<> onErrorRewardedAd;
    BusList<> onLoadedRewardedAd;
    BusList<> onBallDestroyed;                    // a ball of the field died (not one that vanished)
    BusList<bool> onCoinBanked;                   // the collector paid for a coin; true for a diamond
    BusList<const BigInteger&> onMoneyEarned;     // the amount Global added (above 0; spending is not earning)
    BusList<> onMiniBossBeaten;
    BusList<const std::string&> onBossBeaten;     // boss name
    BusList<const std::string&> onAdWatched;      // placement: a rewarded ad paid, or an interstitial closed
    BusList<> onNotationChanged;                  // the number display's notation changed

    // ---- raise operations, named after their events ----
    void InitLasers() { onInitLasers.Raise(); }
    void restorePause() { onRestorePause.Raise(); }
    void miniBossTimeOut() { onMiniBossTimeOut.Raise(); }
    void returnToIdle() { onReturnToIdle.Raise(); }
    void AddNewLaser(const std::string& laser) { onAddNewLaser.Raise(laser); }
    void OpenLaser(const std::string& laser) { onLaserOpened.Raise(laser); }
    void LevelUpLaser(const std::string& laser) { onLevelUpLaser.Raise(laser); }
    void SetActiveLaser(const std::string& laser) { onSetActiveLaser.Raise(laser); }
    void LevelUpStage(int stage) { onStageLevelUp.Raise(stage); }
    void LevelUpMaxStage(int stage) { onMaxStageLevelUp.Raise(stage); }
    void interstitialCall(bool force) { onInterstitialCall.Raise(force); }
    void MoneyIncrease() { onMoneyIncrease.Raise(); }
    void SceneChange() { onSceneChange.Raise(); }
    void showPopup(const std::string& name) { onShowPopup.Raise(name); }
    void startBossFight(const std::string& boss) { onStartBossFight.Raise(boss); }
    void rockForBossKill() { onRockForBossKill.Raise(); }
    void rockForBossDestr() { onRockForBossDestr.Raise(); }
    void extraLife() { onExtraLife.Raise(); }
    void showRewardedAd(const std::string& placement) { onShowRewardedAd.Raise(placement); }
    void rewardRewardedAd() { onRewardRewardedAd.Raise(); }
    void errorRewardedAd() { onErrorRewardedAd.Raise(); }
    void loadedRewardedAd() { onLoadedRewardedAd.Raise(); }
    void BallDestroyed() { onBallDestroyed.Raise(); }
    void CoinBanked(bool diamond) { onCoinBanked.Raise(diamond); }
    void MoneyEarned(const BigInteger& amount) { onMoneyEarned.Raise(amount); }
    void MiniBossBeaten() { onMiniBossBeaten.Raise(); }
    void BossBeaten(const std::string& boss) { onBossBeaten.Raise(boss); }
    void AdWatched(const std::string& placement) { onAdWatched.Raise(placement); }
    void NotationChanged() { onNotationChanged.Raise(); }

    void OnCreate() override { ClaimInstance(current); }
    void OnDestroy() override { ReleaseInstance(current); }
};
