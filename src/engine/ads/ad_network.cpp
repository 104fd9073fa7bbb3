/*
 * Gives ad formats and error codes their text names, and gives both listener classes callbacks
 * that do nothing. The names are string literals, so the returned views stay valid for the whole
 * run. AdEventRecorder writes the error names into its lines, so changing a spelling changes what
 * is recorded.
 */
#include "engine/ads/ad_network.h"

namespace engine {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Interstitial: return "interstitial";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // label above, compilers can warn when a new format lacks a case.
    return "unknown";
}

std::string_view AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NotInitialized: return "not_initialized";
        case AdErrorCode::InvalidAdUnit: return "invalid_ad_unit";
        case AdErrorCode::NoFill: return "no_fill";
        case AdErrorCode::NetworkError: return "network_error";
        case AdErrorCode::NotReady: return "not_ready";
        case AdErrorCode::AlreadyShowing: return "already_showing";
        case AdErrorCode::DisplayFailed: return "display_failed";
    }
    // As above, a number without an enumerator, such as 0, ends here.
    return "unknown";
}

// The defaults live here, not in the header, so that each listener class has one home for its
// vtable and a controller overrides only the callbacks it cares about.
void RewardedAdListener::OnAdLoaded(const std::string&, const AdInfo&) {}
void RewardedAdListener::OnAdLoadFailed(const std::string&, const AdError&) {}
void RewardedAdListener::OnAdDisplayed(const std::string&, const AdInfo&) {}
void RewardedAdListener::OnAdDisplayFailed(const std::string&, const AdError&, const AdInfo&) {}
void RewardedAdListener::OnAdClicked(const std::string&, const AdInfo&) {}
void RewardedAdListener::OnAdHidden(const std::string&, const AdInfo&) {}
// A listener that pays out rewards has to override this one; otherwise the reward passes without
// effect.
void RewardedAdListener::OnAdReceivedReward(const std::string&, const AdReward&, const AdInfo&) {}
void RewardedAdListener::OnAdRevenuePaid(const std::string&, const AdInfo&) {}

// Interstitials have the same callbacks except for the reward.
void InterstitialAdListener::OnAdLoaded(const std::string&, const AdInfo&) {}
void InterstitialAdListener::OnAdLoadFailed(const std::string&, const AdError&) {}
void InterstitialAdListener::OnAdDisplayed(const std::string&, const AdInfo&) {}
void InterstitialAdListener::OnAdDisplayFailed(const std::string&, const AdError&, const AdInfo&) {}
void InterstitialAdListener::OnAdClicked(const std::string&, const AdInfo&) {}
void InterstitialAdListener::OnAdHidden(const std::string&, const AdInfo&) {}
void InterstitialAdListener::OnAdRevenuePaid(const std::string&, const AdInfo&) {}

}  // namespace engine
