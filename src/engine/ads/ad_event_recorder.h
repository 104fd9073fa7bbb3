#pragma once
// Test double for the listener side: registers itself for both ad formats of a network and
// writes down every callback as one line of text, so a test can compare the whole sequence.
//
// Line forms ("<format>" is "rewarded" or "interstitial"; "@<placement>" only when there is one):
//   <format> loaded <unit>                 <format> load_failed <unit> <error code>
//   <format> displayed <unit>[ @<p>]       <format> display_failed <unit> <error code>[ @<p>]
//   <format> clicked <unit>[ @<p>]         <format> revenue <unit>[ @<p>]
//   <format> hidden <unit>[ @<p>]          rewarded reward <unit> <label> <amount>[ @<p>]
// Error codes are written by AdErrorCodeName, e.g. "no_fill".

#include <string>
#include <vector>

#include "engine/ads/ad_network.h"

namespace engine {

class AdEventRecorder {
public:
    // Registers with `network` for both formats; `network` must outlive the recorder.
    explicit AdEventRecorder(AdNetwork& network);
    // Unregisters from the network.
    ~AdEventRecorder();
    AdEventRecorder(const AdEventRecorder&) = delete;
    AdEventRecorder& operator=(const AdEventRecorder&) = delete;

    // Every line recorded so far, oldest first.
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    // Returns the lines recorded so far and forgets them.
    std::vector<std::string> Take();

private:
    class Rewarded final : public RewardedAdListener {
    public:
        explicit Rewarded(std::vector<std::string>& lines) : lines_(lines) {}
        void OnAdLoaded(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdLoadFailed(const std::string& adUnitId, const AdError& error) override;
        void OnAdDisplayed(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdDisplayFailed(const std::string& adUnitId, const AdError& error, const AdInfo& info) override;
        void OnAdClicked(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdHidden(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdReceivedReward(const std::string& adUnitId, const AdReward& reward, const AdInfo& info) override;
        void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info) override;

    private:
        std::vector<std::string>& lines_;
    };

    class Interstitial final : public InterstitialAdListener {
    public:
        explicit Interstitial(std::vector<std::string>& lines) : lines_(lines) {}
        void OnAdLoaded(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdLoadFailed(const std::string& adUnitId, const AdError& error) override;
        void OnAdDisplayed(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdDisplayFailed(const std::string& adUnitId, const AdError& error, const AdInfo& info) override;
        void OnAdClicked(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdHidden(const std::string& adUnitId, const AdInfo& info) override;
        void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info) override;

    private:
        std::vector<std::string>& lines_;
    };

    AdNetwork& network_;
    std::vector<std::string> lines_;
    Rewarded rewarded_{lines_};
    Interstitial interstitial_{lines_};
};

}  // namespace engine
