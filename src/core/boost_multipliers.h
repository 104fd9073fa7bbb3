#pragma once
// The boost factors the game state multiplies by: the gold factor on the value of a coin and the
// damage factor on every laser's damage. The boost manager offers them and registers itself with
// the game state (Global::SetBoostMultipliers); with none registered both factors are 1.

#include "base/big_integer.h"

class BoostMultipliers {
public:
    virtual ~BoostMultipliers() = default;
    // The factor on the value of gold (the gold boost's multiplier while it runs, else 1).
    [[nodiscard]] virtual BigInteger GetGoldMul() const = 0;
    // The factor on laser damage.
    [[nodiscard]] virtual BigInteger GetDamageMul() const = 0;
};
