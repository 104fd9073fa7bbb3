// Moving a save with the real program: a run played headless is exported as text, imported into
// a fresh save folder, and the game there plays on from the same stage and money; a damaged text
// is refused with exit code 2 and leaves the target save exactly as it was, and so is a whole text
// holding a value no save can keep.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <string>

#include "engine/store/save_text.h"
#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// Every row of the save's kv table: key to its storage class and its value as bytes.
std::map<std::string, std::string> Rows(const fs::path& save) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // Read-only mode never creates a missing file, so a save that cannot be opened gives an empty
    // map instead of an error; callers that compare two results have to rule out empty ones
    // themselves.
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // typeof keeps the kinds apart where the bytes agree: the integer 20 becomes "integer:20"
        // and the text '20' becomes "text:20", so an import that turned numbers into text would
        // show up.
        sqlite3_prepare_v2(db, "SELECT key, typeof(value), CAST(value AS BLOB) FROM kv", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // SQLite returns a null pointer for a zero-length blob, hence the fallback to ""
            // below; the length comes from sqlite3_column_bytes, so values with embedded zero
            // bytes are kept whole.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 2));
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + ":" +
                std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        }
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, because SQLite usually hands out a handle even then, and
    // closing a null one does nothing.
    sqlite3_close(db);
    return rows;
}

// "stage 12 (highest 14), money 1.23K" from a headless summary.
std::string StageAndMoney(const std::string& summary) {
    std::smatch found;
    // The money part runs up to the next comma, so what gets compared is the amount as displayed,
    // not the exact stored value.
    return std::regex_search(summary, found, std::regex("stage \\d+ \\(highest \\d+\\), money [^,]+")) ? found.str()
                                                                                                       : "(none)";
}

class SaveTransferRun : public e2e::ScratchTest {
protected:
    e2e::Outcome Beamfall(std::vector<std::string> args) { return e2e::Run(args, dir, env); }
};

TEST_F(SaveTransferRun, AnExportedSavePlaysOnFromTheSameStageAndMoneyInAFreshFolder) {
    const fs::path from = dir / "home" / "save.db";
    const fs::path to = dir / "elsewhere" / "save.db";
    const fs::path text = dir / "my-save.txt";
    // 15 minutes of the automatic player: a few stages and money to carry.
    const auto played = Beamfall({"--headless", "--autoplay", "greedy", "--seconds", "900", "--seed", "5", "--now",
                                  "2026-06-01T12:00:00+00:00", "--save", from.string(), "--analytics",
                                  (dir / "a.jsonl").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // Proves there is progress to carry: with a run still on the first stages, a target that
    // started a new game could pass the later comparisons.
    ASSERT_GT(std::stoi(e2e::ReadSaved(from, "globalMaxStage")), 2) << played.out;

    const auto exported = Beamfall({"--export-save", text.string(), "--save", from.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string line = e2e::ReadFile(text);
    ASSERT_TRUE(line.starts_with("BEAMFALL-SAVE-1:")) << line.substr(0, 40);
    // The first newline must also be the last character; the prefix check above has already ruled
    // out an empty text.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line and its newline";
    EXPECT_NE(exported.out.find("highest stage " + e2e::ReadSaved(from, "globalMaxStage") + ", money $"), std::string::npos)
        << exported.out;

    const auto imported = Beamfall({"--import-save", text.string(), "--save", to.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find("the save as it was is kept in " + to.string() + ".before-import"), std::string::npos)
        << imported.out;
    // Rows are compared instead of file bytes, since two SQLite files can hold equal rows in
    // different page layouts. This has to come before the runs below, which play on the target
    // save.
    EXPECT_EQ(Rows(to), Rows(from)) << "every row, kind and byte";

    // The game there starts where the exported one stopped (the moment it saved, so no time away
    // is paid), then plays on.
    const std::string savedAt = e2e::ReadSaved(from, "time");
    // Zero seconds of play make the summary show the state as loaded.
    const auto resumed = Beamfall({"--headless", "--seconds", "0", "--now", savedAt, "--save", to.string(), "--analytics",
                                   (dir / "b.jsonl").string()});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(StageAndMoney(resumed.out), StageAndMoney(played.out));
    const auto playedOn = Beamfall({"--headless", "--seconds", "60", "--now", savedAt, "--save", to.string(),
                                    "--analytics", (dir / "b.jsonl").string()});
    ASSERT_EQ(playedOn.exitCode, 0) << playedOn.err;
    // Equality is allowed because one minute of play need not reach a new highest stage.
    EXPECT_GE(std::stoi(e2e::ReadSaved(to, "globalMaxStage")), std::stoi(e2e::ReadSaved(from, "globalMaxStage")));
    EXPECT_GE(e2e::ReadSaved(to, "money").size(), 1U);
}

TEST_F(SaveTransferRun, ADamagedTextExitsTwoAndLeavesTheTargetSaveAsItWas) {
    const fs::path save = dir / "target" / "save.db";
    ASSERT_EQ(Beamfall({"--headless", "--seconds", "30", "--seed", "2", "--save", save.string(), "--analytics",
                        (dir / "a.jsonl").string()})
                  .exitCode,
              0);
    const fs::path text = dir / "save.txt";
    ASSERT_EQ(Beamfall({"--export-save", text.string(), "--save", save.string()}).exitCode, 0);
    std::string line = e2e::ReadFile(text);
    line[line.size() / 2] = line[line.size() / 2] == 'A' ? 'B' : 'A';
    std::ofstream(dir / "damaged.txt", std::ios::binary) << line;
    std::ofstream(dir / "newer.txt", std::ios::binary) << "BEAMFALL-SAVE-2:" << line.substr(16);
    std::ofstream(dir / "chat.txt", std::ios::binary) << "here it is :)\n";
    // Whole texts, checksum and all, of values the save's table cannot take.
    std::ofstream(dir / "null.txt", std::ios::binary)
        << engine::EncodeSaveText({{"globalMaxStage", std::int64_t{40}}, {"money", std::monostate{}}});
    std::ofstream(dir / "nan.txt", std::ios::binary)
        << engine::EncodeSaveText({{"globalStage", std::numeric_limits<double>::quiet_NaN()}});

    const auto rowsBefore = Rows(save);
    const std::string bytesBefore = e2e::ReadFile(save);
    ASSERT_FALSE(rowsBefore.empty());
    const std::pair<const char*, const char*> cases[] = {
        {"damaged.txt", "the save text is damaged (its checksum does not match"},
        {"newer.txt", "made by a newer version of the game"},
        {"chat.txt", "is not a Beamfall save"},
        {"null.txt", "a value no save can keep: its row \"money\" has no value (NULL)"},
        {"nan.txt", "a value no save can keep: its row \"globalStage\" has a real that is not a number (NaN)"},
    };
    for (const auto& [file, words] : cases) {
        const auto refused = Beamfall({"--import-save", (dir / file).string(), "--save", save.string()});
        EXPECT_EQ(refused.exitCode, 2) << file << ": " << refused.err;
        EXPECT_NE(refused.err.find("beamfall: --import-save: " + (dir / file).string() + ": "), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find(words), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.out.empty()) << refused.out;
    }
    EXPECT_EQ(Rows(save), rowsBefore);
    EXPECT_EQ(e2e::ReadFile(save), bytesBefore) << "the file was not even opened";
    EXPECT_FALSE(fs::exists(dir / "target" / "save.db.before-import"));
}

}  // namespace
