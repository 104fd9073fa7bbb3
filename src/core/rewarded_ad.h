#pragma once
// A rewarded ad asked for over the bus, answered once.
//
// The handshake every offering component makes: join the bus's reward list and error list, then
// raise showRewardedAd with the placement. The ad controller answers with rewardRewardedAd when
// the ad pays, or errorRewardedAd when no ad is ready, the ad fails to show or it is closed
// unpaid; the first answer takes both entries out and calls the owner back with the outcome:
//     OfferRewardedAd(*this, "offline_x2", &OfflineManager::onAdAnswered);
//     void OfflineManager::onAdAnswered(bool rewarded) { ... }
// The entries are the owner's, so they end with it as well. An offer made again while one is
// pending (same owner, same callback) adds a second pair, and then both are answered, exactly as
// two subscriptions would be: withdraw the pending one first where one offer at a time is meant.

#include <functional>
#include <string>

#include "engine/core/bound_method.h"

namespace engine {
class Component;
}

// The untyped steps the typed helpers below call; `key` names the owner's callback.
namespace rewarded_ad {
// Subscribes the owner's reward and error entries known by `key`; the first to run removes both,
// then calls `done` with true (reward) or false (error). Nothing without a bus.
void Await(const engine::Component& owner, engine::MethodKey key, std::function<void(bool)> done);
// Removes the last reward entry and the last error entry of `owner` known by `key`, if any.
void Withdraw(const engine::Component& owner, engine::MethodKey key);
// Raises showRewardedAd(placement) on the bus, if there is one.
void Ask(const std::string& placement);
}  // namespace rewarded_ad

// Waits for the answer to an ad someone else asked for, exactly as an offer does, but asks for
// nothing (the sound follows every ad this way).
template <class T>
void AwaitRewardedAd(T& owner, void (T::*done)(bool)) {
    T* self = &owner;
    rewarded_ad::Await(owner, engine::MethodKey::Of(done), [self, done](bool rewarded) { (self->*done)(rewarded); });
}

// Takes back the newest pending offer of `done` (both its entries); nothing when none is pending.
template <class T>
void WithdrawRewardedAd(T& owner, void (T::*done)(bool)) {
    rewarded_ad::Withdraw(owner, engine::MethodKey::Of(done));
}

// Asks for a rewarded ad at `placement` on behalf of `owner`; the first answer calls
// (owner.*done)(true) if the ad paid, (owner.*done)(false) if it did not. Nothing without a bus.
template <class T>
void OfferRewardedAd(T& owner, const std::string& placement, void (T::*done)(bool)) {
    AwaitRewardedAd(owner, done);
    rewarded_ad::Ask(placement);
}
