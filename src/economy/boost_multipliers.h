#pragma once
// The boost factors the economy's formulas multiply by. The boost manager installs itself here
// while it is the live one; with none installed both factors are 1.

#include "core/big_integer.h"

class BoostMultipliers {
public:
    virtual ~BoostMultipliers() = default;
    // The factor on the value of gold (the gold boost's multiplier while it runs, else 1).
    [[nodiscard]] virtual BigInteger GetGoldMul() const = 0;
    // The factor on laser damage.
    [[nodiscard]] virtual BigInteger GetDamageMul() const = 0;

    // The installed source, or nullptr.
    [[nodiscard]] static const BoostMultipliers* Current() { return current_; }
    // Installs `source` (nullptr removes it).
    static void Install(const BoostMultipliers* source) { current_ = source; }
    // The current gold factor, 1 with no source installed.
    [[nodiscard]] static BigInteger GoldMul() { return current_ ? current_->GetGoldMul() : BigInteger(1); }
    // The current damage factor, 1 with no source installed.
    [[nodiscard]] static BigInteger DamageMul() { return current_ ? current_->GetDamageMul() : BigInteger(1); }

private:
    static inline const BoostMultipliers* current_ = nullptr;
};
