/*
 * Steps the notation held by BigIntegerFormatter and brings the label, the listeners and the save
 * into line with it. No copy is kept here, so a Refresh shows the formatter's current value.
 */
#include "settings/settings_notation.h"

#include <cctype>

#include "core/game_event.h"
#include "engine/core/engine.h"
#include "engine/store/save_request.h"
#include "engine/ui/text.h"

std::string SettingsNotation::LabelFor(BigIntegerFormatter::Notation notation) {
    std::string label = std::string(kLabel) + ": ";
    for (const char c : BigIntegerFormatter::NotationName(notation)) {
        // The cast matters: toupper is undefined for a negative char passed directly.
        label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return label;
}

void SettingsNotation::CycleNotation() {
    using Notation = BigIntegerFormatter::Notation;
    // Also the result should the current value match none of the cases.
    Notation next = Notation::kSuffix;
    switch (BigIntegerFormatter::CurrentNotation()) {
        case Notation::kSuffix:
            next = Notation::kScientific;
            break;
        case Notation::kScientific:
            next = Notation::kEngineering;
            break;
        case Notation::kEngineering:
            next = Notation::kSuffix;
            break;
    }
    // Set before the refresh and the event, or the label would still show the old notation.
    BigIntegerFormatter::SetNotation(next);
    Refresh();
    if (GameEvent* bus = GameEvent::current) bus->NotationChanged();
    // A setting the player just chose is worth keeping at once, not only at the next pause.
    GetEngine().Extension<engine::SaveRequest>().Ask("a new notation");
}

void SettingsNotation::Refresh() {
    if (engine::Text* t = text.Get()) t->text = LabelFor(BigIntegerFormatter::CurrentNotation());
}

void SettingsNotation::OnEnabled() { Refresh(); }
