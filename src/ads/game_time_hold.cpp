/*
 * Stops the engine's game time while a given ad is on screen; time_ is both the clock held and the
 * mark that a hold exists.
 */
#include "ads/game_time_hold.h"

#include <optional>

#include "engine/core/time.h"

namespace ads {

bool GameTimeHold::TakeIfShown(engine::Time& time, const engine::AdNetwork& network, engine::AdFormat format,
                               const std::string& adUnitId) {
    // Holding again would leave a hold over, since Release lets go just once.
    if (time_ != nullptr) return true;
    const std::optional<engine::ShownAd> shown = network.GetShownAd();
    if (!shown || shown->format != format || shown->adUnitId != adUnitId) return false;
    time_ = &time;
    time_->HoldGameTime();
    return true;
}

void GameTimeHold::Release() {
    if (time_ == nullptr) return;
    time_->ReleaseGameTime();
    time_ = nullptr;
}

}  // namespace ads
