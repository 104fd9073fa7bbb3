#pragma once
// The coins of one game: how many were dropped, how many the collector banked and how many were
// removed without being banked (fell out of the field, went with a scene load). It belongs to
// the engine (one per game, kept across scene loads, gone with the engine after every object's
// destruction step), so a coin can always report its end. Coins still on the field are
// dropped − banked − lost.
#include <cstdint>

#include "engine/core/engine.h"

struct CoinTally {
    std::int64_t dropped = 0;  // coins made (a Gold component created)
    std::int64_t banked = 0;   // coins the collector paid for
    std::int64_t lost = 0;     // coins removed without being banked

    // The tally of `engine`, made at zero on first use; the engine owns it.
    static CoinTally& Of(engine::Engine& engine) { return engine.Extension<CoinTally>(); }
    // The tally of `engine` if a coin or a reader has made it, else nullptr.
    [[nodiscard]] static const CoinTally* Find(const engine::Engine& engine) { return engine.FindExtension<CoinTally>(); }
    // Coins dropped and neither banked nor lost yet.
    [[nodiscard]] std::int64_t OnField() const { return dropped - banked - lost; }
};
