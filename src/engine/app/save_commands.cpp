/*
 * Moves a save as text between the store and a file. RunSaveCommand first settles what it can
 * without the store: an import's text is read and decoded, an export's save must exist. It then
 * opens the save under its lock and hands the store to one of two functions. Rows to import go
 * from ReadSaveTextFile through ImportSave into ReplaceSave; rows to export go from the store
 * through EncodeSaveText into WriteFileWhole. Each outcome is told in one message and returned as
 * the exit code.
 */
#include "engine/app/save_commands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/app/exit_codes.h"
#include "engine/app/game_hooks.h"
#include "engine/app/program_name.h"
#include "engine/app/run_plan.h"
#include "engine/app/run_services.h"
#include "engine/core/printable.h"
#include "engine/files/output_file.h"
#include "engine/store/save_text.h"
#include "engine/store/save_transfer.h"

namespace engine {
namespace {

// Far above any real save's text (a save of a million-digit money is under 2 MB of it), so that
// a file named by mistake (a film, a disk image) is refused before it is read into memory.
constexpr std::uintmax_t kMaxTextBytes = 64u << 20;

// For messages only: the result is an excerpt, so it must not be used to open the file.
std::string Named(const std::filesystem::path& file) { return PrintableExcerpt(file.string(), 400); }

// With 40 rows and a game that answers "highest stage 12" this gives "highest stage 12 (40 rows)";
// with no describe function, or an empty answer, just "40 rows".
std::string Words(const StoredValues& rows, const DescribeSaveFn& describe) {
    std::string words = fmt::format("{} row{}", rows.size(), rows.size() == 1 ? "" : "s");
    if (describe) {
        const std::string about = describe(rows);
        if (!about.empty()) words = about + " (" + words + ")";
    }
    return words;
}

}  // namespace

std::variant<StoredValues, std::string> ReadSaveTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    // An error here is passed over on purpose: for a missing file the answer is false, and
    // file_size below then reports the reason.
    if (std::filesystem::is_directory(file, ec)) return Named(file) + " is a folder: name the file that holds the save text";
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot read " + Named(file) + ": " + ec.message();
    // Checked before the buffer is made, since the buffer takes its size from the file; a file of
    // exactly kMaxTextBytes still passes.
    if (size > kMaxTextBytes)
        return fmt::format("{} holds {} bytes, more than any save text ({} at most): it is not a save", Named(file), size,
                           kMaxTextBytes);
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank since it was measured gives a short read and is refused, so the zeros
    // left in the buffer never reach the decoder. An empty file passes here, and DecodeSaveText
    // judges it.
    if (!in || in.gcount() != static_cast<std::streamsize>(text.size()))
        return "cannot read " + Named(file) + ": " + std::strerror(errno);
    auto decoded = DecodeSaveText(text);
    if (auto* problem = std::get_if<SaveTextProblem>(&decoded)) return Named(file) + ": " + problem->message;
    return std::get<StoredValues>(std::move(decoded));
}

int ExportSave(KeyValueStore& store, const std::string& savePath, const std::filesystem::path& file,
               const DescribeSaveFn& describe, std::FILE* out, std::FILE* err) {
    const StoredValues rows = store.Rows();
    // A save that held no game (damaged beyond its last-good copy, or never played) would give
    // an empty text, and that must never take the place of an earlier good export.
    if (rows.empty()) {
        std::fprintf(err, "%s: --export-save: the save %s holds no game: nothing was written, and %s is as it was\n",
                     ProgramName().c_str(), Named(savePath).c_str(), Named(file).c_str());
        return kExitUsage;
    }
    // Only a regular file or nothing is replaced, whole or not at all: a failed write leaves an
    // earlier export as it was.
    std::string why;
    // The newline comes back on import, as ReadSaveTextFile decodes the whole file: whatever is
    // added around the text must be something DecodeSaveText accepts.
    if (!WriteFileWhole(file, EncodeSaveText(rows) + "\n", why)) {
        std::fprintf(err, "%s: --export-save: cannot write %s: %s\n", ProgramName().c_str(), Named(file).c_str(),
                     PrintableExcerpt(why, 1000).c_str());
        return kExitFailed;
    }
    std::fprintf(out, "%s: the save %s written to %s as text: %s\n", ProgramName().c_str(), Named(savePath).c_str(), Named(file).c_str(),
                 Words(rows, describe).c_str());
    return kExitOk;
}

int ImportSave(KeyValueStore& store, const std::string& savePath, const std::filesystem::path& file,
               const StoredValues& rows, const DescribeSaveFn& describe, std::FILE* out, std::FILE* err) {
    std::string error;
    if (!ReplaceSave(store, rows, error)) {
        std::fprintf(err, "%s: --import-save: the save %s could not be replaced: %s; it is as it was\n",
                     ProgramName().c_str(), Named(savePath).c_str(), error.c_str());
        return 1;
    }
    // The words describe the rows handed in, not rows read back from the store.
    std::fprintf(out, "%s: imported %s into the save %s: %s; the save as it was is kept in %s\n",
                 ProgramName().c_str(), Named(file).c_str(), Named(savePath).c_str(), Words(rows, describe).c_str(),
                 Named(BeforeImportPath(store.Path())).c_str());
    return 0;
}

int RunSaveCommand(const RunPlan& plan, const GameHooks& game) {
    std::optional<StoredValues> imported;
    if (plan.options.importSavePath) {
        // When both options are set, the import is the one carried out.
        auto read = ReadSaveTextFile(*plan.options.importSavePath);
        if (const auto* problem = std::get_if<std::string>(&read)) {
            TellProblem("--import-save: " + *problem);
            return kExitUsage;
        }
        imported = std::get<StoredValues>(std::move(read));
    } else if (std::error_code ec; !std::filesystem::exists(plan.savePath, ec)) {
        // Opening can make a missing file, so this has to be asked before OpenSave. A path that
        // cannot be examined counts as no save too.
        TellProblem("--export-save: there is no save at " + plan.savePath +
                    ": play once, or name the save with --save FILE");
        return kExitUsage;
    }
    // Local to the command, so each return below closes the store and then lets go of the lock.
    RunServices run;
    if (!OpenSave(run, plan.savePath)) return kExitSaveInUse;
    // Asks whether an import was read, not whether it has rows; without one, exportSavePath must
    // be set.
    if (imported)
        return ImportSave(*run.store, plan.savePath, *plan.options.importSavePath, *imported, game.describeSave, stdout,
                          stderr);
    return ExportSave(*run.store, plan.savePath, *plan.options.exportSavePath, game.describeSave, stdout, stderr);
}

}  // namespace engine
