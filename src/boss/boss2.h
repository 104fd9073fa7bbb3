#pragma once
// The second pattern: the boss throws as Boss1 does, and every ball that escapes into the
// destroyer at the bottom of the arena heals it by 1 % of its full hit points (ballHp), never
// above the full, with the amount shown.

#include "base/big_integer.h"
#include "boss/boss1.h"

class Boss2 : public Boss1 {
public:
    // ---- state ----
    BigInteger ballHp = 0;  // the heal of one escaped ball: GetBossHp / 100

    // As Boss1, and follows the bus's onRockForBossDestr; ballHp from the roster.
    void OnStart() override;
    // Bus handler: one ball escaped; the boss heals by ballHp.
    void onRockForBossDestr();
};
