#pragma once
// Whether a rewarded ad is ready to show, told by whoever answers the bus's rewarded-ad requests:
// the ad controller (AdReward), or a stand-in that takes its place. The ad buttons' gate
// (ads/ad_button_gate.h) asks the current one; with none, no ad is ready.
//
// The current one is the last to have become current among those still current: one that stops
// (at its end) hands back to the one before it, so a stand-in that outlives a later copy of the
// controller is asked again once that copy is gone.

#include <algorithm>
#include <vector>

class RewardedAdReadiness {
public:
    RewardedAdReadiness() = default;
    RewardedAdReadiness(const RewardedAdReadiness&) = delete;
    RewardedAdReadiness& operator=(const RewardedAdReadiness&) = delete;

    // True when a request now would show an ad.
    [[nodiscard]] virtual bool IsAdReady() const = 0;

    // The one that answers requests now, or nullptr.
    [[nodiscard]] static const RewardedAdReadiness* Current() { return current_.empty() ? nullptr : current_.back(); }
    // True when the current one says an ad is ready; false with none.
    [[nodiscard]] static bool AdReady() {
        const RewardedAdReadiness* current = Current();
        return current != nullptr && current->IsAdReady();
    }

protected:
    ~RewardedAdReadiness() { StopBeingCurrent(); }
    // Makes this the one asked.
    void BecomeCurrent() {
        StopBeingCurrent();
        current_.push_back(this);
    }
    // Stops being asked (the one before it is asked again); nothing when it is not current.
    void StopBeingCurrent() { std::erase(current_, this); }

private:
    inline static std::vector<const RewardedAdReadiness*> current_;
};
