#pragma once
// What a save holds for the player, before it is loaded: the highest stage and the money, read by
// the rules Global reads the save with (docs/game-state.md), for the words that ask "import this
// save?" and the command line's report of an import or export.

#include <string>

#include "base/big_integer.h"
#include "engine/store/stored_value.h"

struct SaveSummary {
    int highestStage = 1;  // the highest stage reached, at least the stage being played
    BigInteger money;      // 0 when the save holds none or a value Global would refuse
};

// The summary of `rows` (a whole save's rows); valid for any rows, a damaged value reads as
// Global reads it (its default, with the store's warning).
SaveSummary SummarizeSave(const engine::StoredValues& rows);

// "highest stage 12, money $1.23K": the summary in the game's own number display.
std::string DescribeSave(const engine::StoredValues& rows);
