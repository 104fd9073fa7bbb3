#pragma once
// The game's event bus: one long-lived object, GameEvent::current, carrying thirty-two events.
// docs/events.md lists every event with its payload, who raises it and who listens.
//
// A component subscribes a handler (one of its own methods) to an event's list, usually when it
// starts:
//     GameEvent::current->onMoneyIncrease.Subscribe(this, &StageManager::onMoneyIncrease);
// and the component where the thing happens raises the event by its name:
//     GameEvent::current->MoneyIncrease();
// Subscribing appends (the same handler may be in a list twice and then runs twice);
// unsubscribing removes the last equal entry (same receiver, same method) and ignores a handler
// that is not there; raising calls a snapshot of the list taken when the raise starts, in
// subscription order, so handlers may subscribe and unsubscribe during a raise without changing
// who that raise reaches. A component's subscriptions end with it: its destruction step takes
// its entries out of every list, so nothing unsubscribes just because it is going away.
//
// While the run traces events (--trace-events FILE), every raise is written to the engine's
// event trace first: game time, the raise's name, the payload and how many entries it reaches.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "engine/core/bound_method.h"
#include "engine/services/event_trace.h"

// What the bus knows of one of its events, for the trace and for docs/events.md.
struct BusEventInfo {
    const char* list;     // the subscriber list, e.g. "onStageLevelUp"
    const char* raise;    // the raise operation, e.g. "LevelUpStage"
    const char* payload;  // what a handler is given, in a designer's words ("" for nothing)
};

// One event's subscriber list: others may subscribe and unsubscribe; only the bus raises.
template <class... Args>
class BusList {
public:
    using Callback = engine::BoundMethod<Args...>;

    // Names the list and enters it in `events`, the bus's table of its events (in declaration order).
    BusList(std::vector<const BusEventInfo*>& events, BusEventInfo info) : info_(info) { events.push_back(&info_); }
    BusList(const BusList&) = delete;
    BusList& operator=(const BusList&) = delete;

    template <class T>
    void Subscribe(T* receiver, void (T::*method)(Args...)) { signal_.Subscribe(receiver, method); }
    template <class T>
    void Unsubscribe(T* receiver, void (T::*method)(Args...)) { signal_.Unsubscribe(receiver, method); }
    // The same for an entry a helper makes on a component's behalf (core/rewarded_ad.h).
    void Subscribe(Callback callback) { signal_.Subscribe(std::move(callback)); }
    void Unsubscribe(const Callback& callback) { signal_.Unsubscribe(callback); }
    // Entries in the list (a handler subscribed twice counts twice).
    [[nodiscard]] std::size_t Count() const { return signal_.Count(); }
    // The list's names and payload.
    [[nodiscard]] const BusEventInfo& Info() const { return info_; }

private:
    friend class GameEvent;
    void Raise(Args... args) const { signal_.Raise(args...); }
    BusEventInfo info_;
    engine::Signal<Args...> signal_;
};

class GameEvent : public LongLived {
    // First of the members: every list enters itself here as it is built.
    std::vector<const BusEventInfo*> events_;

public:
    static GameEvent* current;

    // ---- subscriber lists, in declaration order ----
    BusList<> onInitLasers{events_, {"onInitLasers", "InitLasers", ""}};
    BusList<> onRestorePause{events_, {"onRestorePause", "restorePause", ""}};
    BusList<> onMiniBossTimeOut{events_, {"onMiniBossTimeOut", "miniBossTimeOut", ""}};
    BusList<> onReturnToIdle{events_, {"onReturnToIdle", "returnToIdle", ""}};
    BusList<const std::string&> onAddNewLaser{events_, {"onAddNewLaser", "AddNewLaser", "text: laser kind"}};
    BusList<const std::string&> onLaserOpened{events_, {"onLaserOpened", "OpenLaser", "text: laser kind"}};
    BusList<const std::string&> onLevelUpLaser{events_, {"onLevelUpLaser", "LevelUpLaser", "text: laser kind"}};
    BusList<const std::string&> onSetActiveLaser{events_, {"onSetActiveLaser", "SetActiveLaser", "text: laser kind"}};
    BusList<int> onStageLevelUp{events_, {"onStageLevelUp", "LevelUpStage", "int: the new stage"}};
    BusList<int> onMaxStageLevelUp{events_, {"onMaxStageLevelUp", "LevelUpMaxStage", "int: the new highest stage"}};
    BusList<bool> onInterstitialCall{events_, {"onInterstitialCall", "interstitialCall", "bool: force"}};
    BusList<> onMoneyIncrease{events_, {"onMoneyIncrease", "MoneyIncrease", ""}};
    BusList<> onSceneChange{events_, {"onSceneChange", "SceneChange", ""}};
    BusList<const std::string&> onShowPopup{events_, {"onShowPopup", "showPopup", "text: popup name"}};
    BusList<const std::string&> onStartBossFight{events_, {"onStartBossFight", "startBossFight", "text: boss name"}};
    BusList<> onRockForBossKill{events_, {"onRockForBossKill", "rockForBossKill", ""}};
    BusList<> onRockForBossDestr{events_, {"onRockForBossDestr", "rockForBossDestr", ""}};
    BusList<> onExtraLife{events_, {"onExtraLife", "extraLife", ""}};
    BusList<const std::string&> onShowRewardedAd{events_, {"onShowRewardedAd", "showRewardedAd", "text: placement"}};
    BusList<> onRewardRewardedAd{events_, {"onRewardRewardedAd", "rewardRewardedAd", ""}};
    BusList<> onErrorRewardedAd{events_, {"onErrorRewardedAd", "errorRewardedAd", ""}};
    BusList<> onLoadedRewardedAd{events_, {"onLoadedRewardedAd", "loadedRewardedAd", ""}};
    // a ball of the field died (not one that vanished)
    BusList<> onBallDestroyed{events_, {"onBallDestroyed", "BallDestroyed", ""}};
    BusList<bool> onCoinBanked{events_, {"onCoinBanked", "CoinBanked", "bool: a diamond (else gold)"}};
    // spending is not earning: only amounts above 0
    BusList<const BigInteger&> onMoneyEarned{events_, {"onMoneyEarned", "MoneyEarned", "big integer: the amount Global added"}};
    BusList<> onMiniBossBeaten{events_, {"onMiniBossBeaten", "MiniBossBeaten", ""}};
    BusList<const std::string&> onBossBeaten{events_, {"onBossBeaten", "BossBeaten", "text: boss name"}};
    // a hit landed on the mini-boss (one a laser kind's cooldown let through)
    BusList<> onMiniBossHit{events_, {"onMiniBossHit", "MiniBossHit", ""}};
    // a hit landed on the boss, or its pattern's damage
    BusList<> onBossHit{events_, {"onBossHit", "BossHit", ""}};
    // something of the boss's touched the hero: the fight is lost (the lose popup follows)
    BusList<> onHeroStruck{events_, {"onHeroStruck", "HeroStruck", ""}};
    // a rewarded ad paid, or an interstitial closed
    BusList<const std::string&> onAdWatched{events_, {"onAdWatched", "AdWatched", "text: placement"}};
    // the number display's notation changed
    BusList<> onNotationChanged{events_, {"onNotationChanged", "NotationChanged", ""}};

    // ---- raise operations, named after their events ----
    void InitLasers() { Raise(onInitLasers); }
    void restorePause() { Raise(onRestorePause); }
    void miniBossTimeOut() { Raise(onMiniBossTimeOut); }
    void returnToIdle() { Raise(onReturnToIdle); }
    void AddNewLaser(const std::string& laser) { Raise(onAddNewLaser, laser); }
    void OpenLaser(const std::string& laser) { Raise(onLaserOpened, laser); }
    void LevelUpLaser(const std::string& laser) { Raise(onLevelUpLaser, laser); }
    void SetActiveLaser(const std::string& laser) { Raise(onSetActiveLaser, laser); }
    void LevelUpStage(int stage) { Raise(onStageLevelUp, stage); }
    void LevelUpMaxStage(int stage) { Raise(onMaxStageLevelUp, stage); }
    void interstitialCall(bool force) { Raise(onInterstitialCall, force); }
    void MoneyIncrease() { Raise(onMoneyIncrease); }
    void SceneChange() { Raise(onSceneChange); }
    void showPopup(const std::string& name) { Raise(onShowPopup, name); }
    void startBossFight(const std::string& boss) { Raise(onStartBossFight, boss); }
    void rockForBossKill() { Raise(onRockForBossKill); }
    void rockForBossDestr() { Raise(onRockForBossDestr); }
    void extraLife() { Raise(onExtraLife); }
    void showRewardedAd(const std::string& placement) { Raise(onShowRewardedAd, placement); }
    void rewardRewardedAd() { Raise(onRewardRewardedAd); }
    void errorRewardedAd() { Raise(onErrorRewardedAd); }
    void loadedRewardedAd() { Raise(onLoadedRewardedAd); }
    void BallDestroyed() { Raise(onBallDestroyed); }
    void CoinBanked(bool diamond) { Raise(onCoinBanked, diamond); }
    void MoneyEarned(const BigInteger& amount) { Raise(onMoneyEarned, amount); }
    void MiniBossBeaten() { Raise(onMiniBossBeaten); }
    void BossBeaten(const std::string& boss) { Raise(onBossBeaten, boss); }
    void MiniBossHit() { Raise(onMiniBossHit); }
    void BossHit() { Raise(onBossHit); }
    void HeroStruck() { Raise(onHeroStruck); }
    void AdWatched(const std::string& placement) { Raise(onAdWatched, placement); }
    void NotationChanged() { Raise(onNotationChanged); }

    // Every event of the bus, in declaration order.
    [[nodiscard]] const std::vector<const BusEventInfo*>& Events() const { return events_; }

    void OnCreate() override { ClaimInstance(current); }
    void OnDestroy() override { ReleaseInstance(current); }
    // The trace reaches its file when the app goes to the background and when it quits.
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    // Writes the raise to the event trace, if the run keeps one, then calls the list.
    template <class... Args, class... Payload>
    void Raise(const BusList<Args...>& list, const Payload&... payload) {
        if (engine::EventTrace* trace = Trace())
            trace->Record(GetTime().TimeSinceStart(), list.info_.raise, PayloadJson(payload...), list.Count());
        list.Raise(payload...);
    }
    [[nodiscard]] engine::EventTrace* Trace() const;
    static nlohmann::ordered_json PayloadJson() { return nullptr; }
    static nlohmann::ordered_json PayloadJson(const std::string& text) { return text; }
    static nlohmann::ordered_json PayloadJson(int value) { return value; }
    static nlohmann::ordered_json PayloadJson(bool value) { return value; }
    // Decimal text: the amounts outgrow every JSON number.
    static nlohmann::ordered_json PayloadJson(const BigInteger& amount) { return ToDecimal(amount); }
};
