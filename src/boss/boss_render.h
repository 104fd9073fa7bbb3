#pragma once
// The boss roster's list: when it starts it makes one card (BossBox) per record of the roster
// (GlobalBossManager::instance->bosses), in roster order, two to a row: a row for cards 1 and 2,
// the next for 3 and 4, and so on (the last row may hold one). The cards are made once and live as
// long as the list.
//
// A row is a copy of `row` named "Row1", "Row2", ... stacked down from the list's top
// `rowSpacing` apart; a card is a copy of `box` named after its boss (so a script presses
// ".../Row1/Orange/Battle"), the second of a row `columnSpacing` right of the first.

#include "engine/core/component.h"

namespace engine {
struct Template;
}

class BossRender : public engine::Component {
public:
    // ---- authored ----
    const engine::Template* box = nullptr;  // a card (its root carries BossBox)
    const engine::Template* row = nullptr;  // a row, the parent of two cards
    float rowSpacing = 264.0f;              // canvas units from one row's top to the next
    float columnSpacing = 504.0f;           // canvas units from a row's first card to its second

    // Makes the rows and the cards (none without a roster keeper or a template).
    void OnStart() override;

    static constexpr int kCardsPerRow = 2;
};
