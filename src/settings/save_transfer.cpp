#include "settings/save_transfer.h"

#include <variant>

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/save_summary.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/files/output_file.h"
#include "engine/services/clipboard.h"
#include "engine/store/key_value_store.h"
#include "engine/store/save_text.h"
#include "engine/store/save_transfer.h"
#include "engine/ui/text.h"
#include "popups/popup.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& words) {
    if (engine::Text* t = text.Get()) t->text = words;
}

}  // namespace

void SaveTransfer::WriteEverything() {
    // The save step, as the autosave runs it: every component writes its rows and the app flushes
    // them in one transaction, and the game plays on.
    GetEngine().Save();
    if (engine::KeyValueStore* store = GetServices().store) store->Flush();
}

void SaveTransfer::Export() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) {
        SetText(exportLabel, "EXPORT FAILED");
        return;
    }
    WriteEverything();
    const std::string text = engine::EncodeSaveText(store->Rows());
    engine::Clipboard* clipboard = GetServices().clipboard;
    const bool copied = clipboard != nullptr && clipboard->SetText(text);
    const std::filesystem::path file = engine::ExportTextPath(store->Path());
    // Only a regular file or nothing is replaced, whole or not at all: a link or a device of
    // that name is kept, and a failed write leaves an earlier export as it was.
    std::string why = "the save has no file";
    const bool written = !store->Path().empty() && engine::WriteFileWhole(file, text + "\n", why);
    if (written) {
        spdlog::info("[save] the save's text written to {}{}", file.string(), copied ? " and copied to the clipboard" : "");
    } else {
        spdlog::warn("[save] the save's text could not be written to {} ({}){}", file.string(), why,
                     copied ? "; it is on the clipboard" : "");
    }
    SetText(exportLabel, copied && written ? "SAVE COPIED"
                         : written        ? "SAVE WRITTEN TO FILE"
                         : copied         ? "SAVE COPIED, NO FILE"
                                          : "EXPORT FAILED");
}

void SaveTransfer::AskImport() {
    offered_.reset();
    engine::Clipboard* clipboard = GetServices().clipboard;
    const std::optional<std::string> text = clipboard != nullptr ? clipboard->Text() : std::nullopt;
    if (!text) {
        ShowPopup("The clipboard holds no text.\nCopy a save's text, then press IMPORT SAVE again.", false);
        return;
    }
    auto decoded = engine::DecodeSaveText(*text);
    if (const auto* problem = std::get_if<engine::SaveTextProblem>(&decoded)) {
        // The reason's first letter up: it starts the popup's sentence.
        std::string words = problem->message;
        if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') words[0] = static_cast<char>(words[0] - 'a' + 'A');
        ShowPopup(words + ".\nNothing was changed.", false);
        return;
    }
    offered_ = std::get<engine::StoredValues>(std::move(decoded));
    const SaveSummary summary = SummarizeSave(*offered_);
    ShowPopup("Highest stage " + std::to_string(summary.highestStage) + "\nMoney $" +
                  BigIntegerFormatter::FormatWithSuffix(summary.money, false) +
                  "\n\nThis replaces your game; a copy of it is kept beside the save.",
              true);
}

void SaveTransfer::ConfirmImport() {
    engine::KeyValueStore* store = GetServices().store;
    if (!offered_ || store == nullptr) return;
    // What the game holds now goes into the file first, so the copy kept is the game as it stands.
    WriteEverything();
    std::string error;
    if (!engine::ReplaceSave(*store, *offered_, error)) {
        spdlog::error("[save] the import failed: {}; the save is as it was", error);
        offered_.reset();
        ShowPopup("The save could not be replaced (" + error + ").\nNothing was changed.", false);
        return;
    }
    spdlog::info("[save] imported a save of {} rows; the save as it was is kept in {}", offered_->size(),
                 engine::BeforeImportPath(store->Path()).string());
    offered_.reset();
    if (Popup* shown = popup.Get()) shown->Close();
    if (restart) restart();
}

void SaveTransfer::CancelImport() {
    offered_.reset();
    if (Popup* shown = popup.Get()) shown->Close();
}

void SaveTransfer::ShowPopup(const std::string& words, bool canImport) {
    SetText(message, words);
    if (engine::GameObject* button = confirm.Get()) button->SetActive(canImport);
    if (Popup* shown = popup.Get()) shown->Open();
}
