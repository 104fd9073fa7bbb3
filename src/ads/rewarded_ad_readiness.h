#pragma once
// Whether a rewarded ad is ready to show, told by whoever answers the bus's rewarded-ad requests:
// the ad controller (AdReward), or a stand-in that takes its place. The ad buttons' gate
// (ads/ad_button_gate.h) asks the current one; with none, no ad is ready.
//
// One is current at a time: the last to become current, until it stops being so (its end).

class RewardedAdReadiness {
public:
    RewardedAdReadiness() = default;
    RewardedAdReadiness(const RewardedAdReadiness&) = delete;
    RewardedAdReadiness& operator=(const RewardedAdReadiness&) = delete;

    // True when a request now would show an ad.
    [[nodiscard]] virtual bool IsAdReady() const = 0;

    // The one that answers requests now, or nullptr.
    [[nodiscard]] static const RewardedAdReadiness* Current() { return current_; }
    // True when the current one says an ad is ready; false with none.
    [[nodiscard]] static bool AdReady() { return current_ != nullptr && current_->IsAdReady(); }

protected:
    ~RewardedAdReadiness() { StopBeingCurrent(); }
    // Makes this the one asked.
    void BecomeCurrent() { current_ = this; }
    // Stops being asked; nothing when another one has become current since.
    void StopBeingCurrent() {
        if (current_ == this) current_ = nullptr;
    }

private:
    inline static const RewardedAdReadiness* current_ = nullptr;
};
