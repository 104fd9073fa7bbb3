#pragma once
// A full-screen ad covers the game, and the game does not run under it. The controller that puts
// an ad on screen holds the engine's game time (engine::Time::HoldGameTime) from its show, once
// the ad is up, until the ad leaves the screen, and lets it go then. A show that never reaches the
// screen holds nothing.
//
// Under the hold every game-time clock stands still: physics, the spawner's waves, the mini-boss
// counter, a boss fight, delayed calls (the load back-off, the interstitial's 3.5 s), routines and
// tweens. Real time runs on: the ad itself and its card (the SDK is ticked on real frame time),
// the interval between interstitials, the autosave, and the wall clock, so a running boost, which
// ends at a wall-clock moment, counts on as it does while the app is closed.

#include <string>

#include "engine/ads/ad_network.h"

namespace engine {
class Time;
}

namespace ads {

class GameTimeHold {
public:
    // Right after a show: holds `time` (which must outlive the hold) when the ad on screen is
    // the one of `format` and `adUnitId` just shown (not one that was up before, which refused
    // it); a second take while held does nothing. Returns Held().
    bool TakeIfShown(engine::Time& time, const engine::AdNetwork& network, engine::AdFormat format,
                     const std::string& adUnitId);
    // Lets the hold go; does nothing when this one holds nothing.
    void Release();
    // True between a Take and its Release.
    [[nodiscard]] bool Held() const { return time_ != nullptr; }

private:
    engine::Time* time_ = nullptr;
};

}  // namespace ads
