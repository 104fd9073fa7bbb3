#include "core/rewarded_ad.h"

#include "core/game_event.h"

namespace rewarded_ad {

namespace {
// An entry equal to the one Await made (equality looks at the owner and the key only).
BusList<>::Callback Entry(const engine::Component& owner, engine::MethodKey key) { return {owner, key, [] {}}; }
}  // namespace

void Await(const engine::Component& owner, engine::MethodKey key, std::function<void(bool)> done) {
    GameEvent* bus = GameEvent::current;
    if (bus == nullptr) return;
    const engine::Component* self = &owner;
    // Each answer takes both entries out before the owner hears it, so whatever the owner does
    // then (ask for another ad, leave the scene) starts from lists without this offer.
    const auto answer = [self, key, done](bool rewarded) {
        return [self, key, done, rewarded] {
            Withdraw(*self, key);
            done(rewarded);
        };
    };
    bus->onRewardRewardedAd.Subscribe(BusList<>::Callback(owner, key, answer(true)));
    bus->onErrorRewardedAd.Subscribe(BusList<>::Callback(owner, key, answer(false)));
}

void Withdraw(const engine::Component& owner, engine::MethodKey key) {
    GameEvent* bus = GameEvent::current;
    if (bus == nullptr) return;
    bus->onRewardRewardedAd.Unsubscribe(Entry(owner, key));
    bus->onErrorRewardedAd.Unsubscribe(Entry(owner, key));
}

void Ask(const std::string& placement) {
    if (GameEvent* bus = GameEvent::current) bus->showRewardedAd(placement);
}

}  // namespace rewarded_ad
