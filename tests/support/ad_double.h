#pragma once
// A stand-in for the rewarded-ad controller on the bus, for tests of the components that ask for
// rewarded ads: it tells when an ad has loaded and answers each request as told: pays at once,
// has none ready (the error at once, as the controller does), or keeps the ad on screen until the
// test closes it. It tells the ad buttons' gates whether an ad is ready: one is from the start
// and again from Loaded(), none from a request it holds on screen until the next
// Loaded(), as the network loads the next one only after the close, and none while it is told to have none (Answer::NoneReady). A paid
// ad is followed by the next at once.

#include <string>
#include <vector>

#include "ads/rewarded_ad_readiness.h"
#include "core/game_event.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace test_support {

class AdDouble : public engine::Component, public RewardedAdReadiness {
public:
    enum class Answer { Pay, NoneReady, Hold };
    Answer answer = Answer::Pay;
    std::vector<std::string> placements;  // every request's placement, in order
    bool loaded = true;                    // an ad is loaded and not on screen

    void OnCreate() override {
        BecomeCurrent();
        GameEvent::current->onShowRewardedAd.Subscribe(this, &AdDouble::ShowAd);
    }
    [[nodiscard]] bool IsAdReady() const override { return loaded && answer != Answer::NoneReady; }
    void OnDestroy() override {
        StopBeingCurrent();
        if (GameEvent* bus = GameEvent::current) bus->onShowRewardedAd.Unsubscribe(this, &AdDouble::ShowAd);
    }
    void ShowAd(const std::string& placement) {
        placements.push_back(placement);
        if (answer == Answer::Hold) loaded = false;  // on screen: used up until it closes
        if (answer == Answer::Pay) GameEvent::current->rewardRewardedAd();
        if (answer == Answer::NoneReady) GameEvent::current->errorRewardedAd();
    }
    // An ad has loaded.
    void Loaded() {
        loaded = true;
        GameEvent::current->loadedRewardedAd();
    }
    // The held ad closes: paid (the reward, then the close) or skipped (the close only).
    void Close(bool paid) {
        if (paid) GameEvent::current->rewardRewardedAd();
        GameEvent::current->errorRewardedAd();
    }
};

// Destroys the game's rewarded-ad controller, if there is one (at the end of the frame).
inline void RemoveAdController(engine::Engine& engine) {
    if (engine::GameObject* controller = engine.Find("AdReward")) engine.Destroy(*controller);
}

// Puts a stand-in, kept across scene loads, in the place of the game's rewarded-ad controller.
inline AdDouble& ReplaceAdController(engine::Engine& engine) {
    RemoveAdController(engine);
    engine::GameObject& ads = engine.CreateObject("AdDouble");
    ads.MarkSurviveSceneLoads();
    return ads.AddComponent<AdDouble>();
}

}  // namespace test_support
