#pragma once
// The settings popup's EXPORT SAVE and IMPORT SAVE, and the "import" popup that asks before an
// import (docs/popups.md, "Moving a save").
//
// EXPORT SAVE has every component write what a pause writes (the autosave's step, so the text is
// the game as it stands), then puts the save's text on the clipboard and into "save-export.txt"
// beside the save, and says on its own label what it did. IMPORT SAVE reads the clipboard and
// opens the "import" popup: what the text would load (highest stage, money) with IMPORT and
// CANCEL, or, for a text it refuses, the reason with CANCEL only. IMPORT keeps the save as it
// was beside it (save.db.before-import), replaces every row, and hands over to `restart`, which
// builds the game again from the new save. Nothing is changed until IMPORT is pressed, and a
// failed replacement changes nothing at all.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/store/stored_value.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class Popup;

class SaveTransfer : public engine::Component {
public:
    static constexpr const char* kPopupName = "import";
    static constexpr const char* kExportLabel = "EXPORT SAVE";
    static constexpr const char* kImportLabel = "IMPORT SAVE";

    // ---- authored ----
    engine::Ref<engine::Text> exportLabel;        // EXPORT SAVE's label: says what the export did
    engine::Ref<engine::Text> importLabel;        // IMPORT SAVE's label
    engine::Ref<Popup> popup;                     // the "import" popup
    engine::Ref<engine::Text> message;            // the popup's words: what would load, or why not
    engine::ObjectHandle confirm;                 // the popup's IMPORT button, shown only for a text that reads
    // Rebuilds the game from the save once its rows are replaced (the scenes' ReloadFromSave). May
    // be empty (a test of the popup alone): the game state is then left as it was.
    std::function<void()> restart;

    // Bound to EXPORT SAVE. Its label then reads "SAVE COPIED" (clipboard and file), "SAVE WRITTEN
    // TO FILE" (no clipboard), "SAVE COPIED, NO FILE" (no file) or "EXPORT FAILED".
    void Export();
    // Bound to IMPORT SAVE: reads and checks the clipboard's text and opens the popup.
    void AskImport();
    // Bound to the popup's IMPORT: replaces the save with the checked text and restarts the game;
    // a replacement that fails says why in the popup and changes nothing.
    void ConfirmImport();
    // Bound to the popup's CANCEL and its close control: forgets the text and closes the popup.
    void CancelImport();

    // The rows IMPORT would load, while the popup offers them.
    [[nodiscard]] const std::optional<engine::StoredValues>& Offered() const { return offered_; }

private:
    // Every component writes its keys, as at a pause, and the save is flushed.
    void WriteEverything();
    void ShowPopup(const std::string& words, bool canImport);

    std::optional<engine::StoredValues> offered_;
};
