#pragma once
// Shared setup of the ad network tests: a network with a recorder, brought to "initialised".

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_event_recorder.h"
#include "engine/ads/test_ad_network.h"
#include "engine/services/random.h"

namespace engine::adtests {

inline constexpr double kFrame = 1.0 / 60.0;
inline const std::string kRewardedUnit = "test-rewarded-unit";
inline const std::string kInterstitialUnit = "test-interstitial-unit";

// A network built from `def`, its recorder, and a scripted random source for the fill draw.
struct AdRig {
    explicit AdRig(const TestAdNetworkDef& def = {}) : network(def, random), recorder(network) {}

    // Sets a key, initialises and ticks until the network reports it is initialised.
    void Initialise() {
        network.SetSdkKey(std::string(86, 'k'));
        network.Initialize();
        while (!network.IsInitialized()) {
            network.Tick(kFrame);
        }
    }

    // Ticks `frames` frames of 1/60 s.
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            network.Tick(kFrame);
        }
    }

    ScriptedRandom random;
    TestAdNetwork network;
    AdEventRecorder recorder;
};

using Lines = std::vector<std::string>;

}  // namespace engine::adtests
