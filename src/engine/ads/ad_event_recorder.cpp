/*
 * Turns ad callbacks into text lines in one shared list. Two nested listeners, one per ad format,
 * hold a reference to the recorder's list, so lines of both formats stand in the order their
 * callbacks arrived. Each callback builds its line with the helpers below, which append the error
 * code and the placement after the unit.
 */
#include "engine/ads/ad_event_recorder.h"

#include <utility>

namespace engine {
namespace {

std::string Line(std::string_view format, std::string_view what, const std::string& adUnitId) {
    std::string line;
    line.append(format).append(" ").append(what).append(" ").append(adUnitId);
    return line;
}

// An empty placement adds nothing, not even the separator, so such a line ends at its previous
// field.
std::string WithPlacement(std::string line, const AdInfo& info) {
    if (!info.placement.empty()) {
        line.append(" @").append(info.placement);
    }
    return line;
}

std::string WithError(std::string line, const AdError& error) {
    return line.append(" ").append(AdErrorCodeName(error.code));
}

constexpr std::string_view kRewarded = "rewarded";
constexpr std::string_view kInterstitial = "interstitial";

}  // namespace

// Registration comes after the members are built, so both listeners already refer to a live list
// when the network can first call them.
AdEventRecorder::AdEventRecorder(AdNetwork& network) : network_(network) {
    network_.AddRewardedAdListener(rewarded_);
    network_.AddInterstitialAdListener(interstitial_);
}

// The network holds references to the two member listeners, so they must be taken out before they
// are destroyed.
AdEventRecorder::~AdEventRecorder() {
    network_.RemoveRewardedAdListener(rewarded_);
    network_.RemoveInterstitialAdListener(interstitial_);
}

std::vector<std::string> AdEventRecorder::Take() {
    // Leaves an empty vector in the same member, so the listeners' references stay valid and
    // recording goes on. A reference obtained earlier from Lines() then sees the emptied list.
    return std::exchange(lines_, {});
}

// The info is ignored, so a loaded line never carries a placement.
void AdEventRecorder::Rewarded::OnAdLoaded(const std::string& adUnitId, const AdInfo&) {
    lines_.push_back(Line(kRewarded, "loaded", adUnitId));
}
void AdEventRecorder::Rewarded::OnAdLoadFailed(const std::string& adUnitId, const AdError& error) {
    lines_.push_back(WithError(Line(kRewarded, "load_failed", adUnitId), error));
}
void AdEventRecorder::Rewarded::OnAdDisplayed(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kRewarded, "displayed", adUnitId), info));
}
void AdEventRecorder::Rewarded::OnAdDisplayFailed(const std::string& adUnitId, const AdError& error,
                                                  const AdInfo& info) {
    // The nesting sets the field order: the error code is appended first, then the placement.
    lines_.push_back(WithPlacement(WithError(Line(kRewarded, "display_failed", adUnitId), error), info));
}
void AdEventRecorder::Rewarded::OnAdClicked(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kRewarded, "clicked", adUnitId), info));
}
void AdEventRecorder::Rewarded::OnAdHidden(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kRewarded, "hidden", adUnitId), info));
}
void AdEventRecorder::Rewarded::OnAdReceivedReward(const std::string& adUnitId, const AdReward& reward,
                                                   const AdInfo& info) {
    std::string line = Line(kRewarded, "reward", adUnitId);
    // Label and amount go between unit and placement: unit u1 with the default reward and
    // placement shop gives "rewarded reward u1 reward 1 @shop".
    line.append(" ").append(reward.label).append(" ").append(std::to_string(reward.amount));
    lines_.push_back(WithPlacement(std::move(line), info));
}
// Records that revenue was paid, not how much, so a comparison of lines does not notice a changed
// amount.
void AdEventRecorder::Rewarded::OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kRewarded, "revenue", adUnitId), info));
}

// The interstitial callbacks mirror the rewarded ones with the other format word, and have no
// reward line. A change to a line's form has to be made in both sets.
void AdEventRecorder::Interstitial::OnAdLoaded(const std::string& adUnitId, const AdInfo&) {
    lines_.push_back(Line(kInterstitial, "loaded", adUnitId));
}
void AdEventRecorder::Interstitial::OnAdLoadFailed(const std::string& adUnitId, const AdError& error) {
    lines_.push_back(WithError(Line(kInterstitial, "load_failed", adUnitId), error));
}
void AdEventRecorder::Interstitial::OnAdDisplayed(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kInterstitial, "displayed", adUnitId), info));
}
void AdEventRecorder::Interstitial::OnAdDisplayFailed(const std::string& adUnitId, const AdError& error,
                                                      const AdInfo& info) {
    lines_.push_back(WithPlacement(WithError(Line(kInterstitial, "display_failed", adUnitId), error), info));
}
void AdEventRecorder::Interstitial::OnAdClicked(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kInterstitial, "clicked", adUnitId), info));
}
void AdEventRecorder::Interstitial::OnAdHidden(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kInterstitial, "hidden", adUnitId), info));
}
void AdEventRecorder::Interstitial::OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    lines_.push_back(WithPlacement(Line(kInterstitial, "revenue", adUnitId), info));
}

}  // namespace engine
