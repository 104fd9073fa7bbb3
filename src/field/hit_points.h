#pragma once
// Showing hit points as the game shows every number (BigIntegerFormatter, in the notation in
// force), for what follows a fight's hit points every frame: the mini-boss's and the boss's bar
// (a fill and two texts), a boss's thrown ball.

#include <string>

#include "base/big_integer.h"

namespace hit_points {

// A bar's fill for `hp` of `hpAll`: whole thousandths from 0 to 1, exact however many digits the
// hit points have; 0 when `hpAll` is not positive.
[[nodiscard]] float BarFill(const BigInteger& hp, const BigInteger& hpAll);

// Makes `shown` read `hp` in the number display (0 for hit points below 0: a fight's last hit may
// overshoot), assigning only when it read otherwise. `scratch`
// keeps its buffer from call to call, so a refresh each frame does not allocate.
void Write(std::string& shown, const BigInteger& hp, std::string& scratch);

}  // namespace hit_points
