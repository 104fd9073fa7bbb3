// The save's commands on a real save file: the export writes the text a later import reads back
// to the same rows, the import keeps the save as it was beside it, and a text that is refused
// leaves the save's file exactly as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>

#include "engine/app/program_name.h"
#include "engine/app/save_commands.h"
#include "engine/services/clock.h"
#include "engine/store/save_text.h"
#include "engine/store/sqlite_store.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::StoredValues;

// Binary mode keeps each byte as it is on disk, so the newline check below is made on the real
// file. A file that cannot be opened gives an empty string, which then fails the check for a final
// newline.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary folder and what a command printed.
class SaveCommands : public ::testing::Test {
protected:
    void SetUp() override {
        engine::NameProgram("beamfall");  // as a run of the game names it
        // The process id keeps test processes that run side by side out of each other's folder. An
        // earlier process may have had the same id and died before TearDown, so the folder is
        // cleared first.
        dir = fs::temp_directory_path() / ("beamfall-save-commands-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        out = std::tmpfile();
        err = std::tmpfile();
    }
    void TearDown() override {
        std::fclose(out);
        std::fclose(err);
        fs::remove_all(dir);
    }
    // Gives all that was printed since SetUp, not only the latest command's lines. Reading stops
    // at end of file, which is the point where C lets a stream go back to writing without a seek,
    // so a test may call this, run another command and call it again.
    static std::string Printed(std::FILE* file) {
        std::rewind(file);
        std::string text;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
        return text;
    }
    std::unique_ptr<engine::SqliteStore> Open(const fs::path& file) { return engine::SqliteStore::Open(file, clock); }

    test_support::LogCapture log;
    engine::FakeClock clock;
    fs::path dir;
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
};

// Holds both kinds of value used here, whole numbers and strings. The 20 digits of money are more
// than std::int64_t can hold (19 digits at most), so it is text; the name has a UTF-8 sign, quotes
// and a newline, which the export must carry on its one line.
const StoredValues kRun = {{"globalMaxStage", std::int64_t{14}},
                           {"globalStage", std::int64_t{12}},
                           {"money", std::string("98765432109876543210")},
                           {"name", std::string("\xE2\x9C\x93 \"quoted\"\n")}};

TEST_F(SaveCommands, AnExportImportedElsewhereGivesTheSameRowsAndKeepsTheOldSave) {
    const fs::path from = dir / "from" / "save.db";
    const fs::path to = dir / "to" / "save.db";
    const fs::path text = dir / "save.txt";
    {
        auto store = Open(from);
        store->ReplaceAll(kRun);
        ASSERT_TRUE(store->Flush());
        const auto describe = [](const StoredValues& rows) { return std::to_string(rows.size()) + " things"; };
        ASSERT_EQ(engine::ExportSave(*store, from.string(), text, describe, out, err), 0) << Printed(err);
        EXPECT_NE(Printed(out).find("written to " + text.string() + " as text: 4 things (4 rows)"), std::string::npos)
            << Printed(out);
    }
    const std::string written = ReadAll(text);
    ASSERT_TRUE(written.ends_with("\n"));
    // The name in kRun holds a newline of its own, so the first newline being the last byte shows
    // that it was encoded and not copied.
    EXPECT_EQ(written.find('\n'), written.size() - 1) << "one line";
    EXPECT_FALSE(fs::exists(dir / "save.txt.part"));

    {
        auto store = Open(to);
        // A row that kRun lacks: it must be gone from the imported save, as the import replaces
        // rows and does not merge them, and it must be the only row in the copy.
        store->SetInt("old", 1);
        ASSERT_TRUE(store->Flush());
    }
    auto read = engine::ReadSaveTextFile(text);
    ASSERT_TRUE(std::holds_alternative<StoredValues>(read)) << std::get<std::string>(read);
    {
        auto store = Open(to);
        ASSERT_EQ(engine::ImportSave(*store, to.string(), text, std::get<StoredValues>(read), {}, out, err), 0)
            << Printed(err);
    }
    EXPECT_EQ(Open(to)->Rows(), kRun);
    EXPECT_EQ(Open(dir / "to" / "save.db.before-import")->Rows(), (StoredValues{{"old", std::int64_t{1}}}));
    EXPECT_NE(Printed(out).find("the save as it was is kept in " + (dir / "to" / "save.db.before-import").string()),
              std::string::npos)
        << Printed(out);
}

TEST_F(SaveCommands, AFileThatIsNoSaveTextIsRefusedWithItsName) {
    const std::string good = engine::EncodeSaveText(kRun);
    std::string damaged = good;
    // Index 30 lies past the 16 characters that the newer.txt case replaces, so the header stays
    // whole and the body is damaged. Choosing between A and B makes sure the byte really changes.
    damaged[30] = damaged[30] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string content;
        const char* words;
    };
    const Case cases[] = {
        {"damaged.txt", damaged, "damaged"},
        {"cut.txt", good.substr(0, good.size() - 3), "damaged"},
        {"newer.txt", "BEAMFALL-SAVE-2:" + good.substr(16), "newer version of the game"},
        {"letter.txt", "Dear friend, here is my save.", "not a Beamfall save"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.content;
        auto read = engine::ReadSaveTextFile(dir / c.name);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.name;
        const std::string& message = std::get<std::string>(read);
        EXPECT_TRUE(message.starts_with((dir / c.name).string() + ": ")) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
    const auto missing = engine::ReadSaveTextFile(dir / "missing.txt");
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_NE(std::get<std::string>(missing).find("cannot read"), std::string::npos);
    const auto folder = engine::ReadSaveTextFile(dir);
    ASSERT_TRUE(std::holds_alternative<std::string>(folder));
    EXPECT_NE(std::get<std::string>(folder).find("is a folder"), std::string::npos);
}

TEST_F(SaveCommands, AnExportThatCannotBeWrittenLeavesTheEarlierOneAndSays) {
    auto store = Open(dir / "save.db");
    store->ReplaceAll(kRun);
    ASSERT_TRUE(store->Flush());
    fs::create_directories(dir / "taken");  // a folder where the file would go: the rename fails
    EXPECT_EQ(engine::ExportSave(*store, "save.db", dir / "taken", {}, out, err), 1);
    EXPECT_NE(Printed(err).find("beamfall: --export-save: cannot write " + (dir / "taken").string()), std::string::npos)
        << Printed(err);
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    // The failed rename must clear away the .part file as well, or the export would leave its text
    // beside the target.
    EXPECT_FALSE(fs::exists(dir / "taken.part"));
}

}  // namespace
