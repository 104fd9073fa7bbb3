#pragma once
// Ticks an ad network at the start of every frame by the frame's real length, as the app does,
// so an in-process game's ads load, play and close.

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"

namespace test_support {

class AdTicker final : public engine::EngineSystem {
public:
    explicit AdTicker(engine::AdNetwork& network) : network_(network) {}
    void OnFrameBegin(engine::Engine& engine) override { network_.Tick(engine.GetTime().UnscaledDeltaTime()); }

private:
    engine::AdNetwork& network_;
};

}  // namespace test_support
