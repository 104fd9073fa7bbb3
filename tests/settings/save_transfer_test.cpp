// EXPORT SAVE and IMPORT SAVE in the settings, pressed as a finger presses them: the export is
// the game as it stands, on the clipboard and in a file beside the save; an import asks first,
// keeps the old save, and the game goes on from the imported one without the old state ever
// writing over it; a refused text changes nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>

#include "base/big_integer_formatter.h"
#include "core/global.h"
#include "engine/store/save_text.h"
#include "settings/save_transfer.h"
#include "support/screen_game.h"

namespace {

namespace fs = std::filesystem;
using engine::StoredValues;

// Reads in binary so the bytes compare exactly. The empty braces stand for the end-of-stream
// iterator, and a file that can't be opened gives an empty string rather than an error.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
using test_support::kGrowFrames;
using test_support::ScreenGame;

// Ends in a slash so that a row's name can be appended. Being a plain pointer, it has to be
// wrapped in std::string before a literal can be added to it.
constexpr const char* kContent = "Popups/settings/Panel/Window/Content/";
constexpr const char* kImport = "Popups/import/Panel/Window/Content/";

// A save from another machine, further on than the game under test.
const StoredValues kElsewhere = {{"globalStage", std::int64_t{38}},
                                 {"globalMaxStage", std::int64_t{41}},
                                 {"money", std::string("123456789")},
                                 {"regular", std::int64_t{9}},
                                 {"sound", std::int64_t{0}}};

// GoogleTest builds a new fixture for each test, so no test sees another's store or clipboard.
// SetUp changes the running game after its start and leaves the store alone; a test that compares
// stored rows first needs something to write them, such as SavedNow or the export itself.
class SaveTransferScreen : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Start();
        Global& global = *Global::instance;
        // These numbers differ from those in kElsewhere (6 and 38, 7 and 41), so a later check can
        // tell which of the two games it is looking at.
        global.globalStage = 6;
        global.globalMaxStage = 7;
        global.money = BigInteger("5000");
    }
    void OpenSettings() { screen.Show("settings"); }
    // An object counts as shown when it and all its parents are active, so a button inside a
    // closed popup reads as hidden even if the button itself is switched on.
    bool Shown(std::string_view path) { return screen.Find(path).ActiveInHierarchy(); }
    // What the settings would save now: the state the test set, written as a pause writes it.
    StoredValues SavedNow() {
        // The pause makes the game write its state, and the second call lets it go on. The rows
        // are returned by value, so a snapshot taken before an import stays as it was.
        screen.game.engine.AppPause(true);
        screen.game.engine.AppPause(false);
        return screen.game.store.Saved();
    }

    ScreenGame screen;
};

TEST_F(SaveTransferScreen, TheRowsSitBelowTheSwitchesAtTheirPlaces) {
    OpenSettings();
    const auto exportRect = engine::ScreenRectOf(screen.Find(std::string(kContent) + "ExportSave"));
    const auto importRect = engine::ScreenRectOf(screen.Find(std::string(kContent) + "ImportSave"));
    const auto vibration = engine::ScreenRectOf(screen.Find(std::string(kContent) + "Vibration"));
    // All three are optionals, so they are checked before being dereferenced below.
    ASSERT_TRUE(exportRect && importRect && vibration);
    // Rows 2 and 3 lie between: 180 units a row.
    EXPECT_FLOAT_EQ(exportRect->y - vibration->y, 3 * 180.0f);
    EXPECT_FLOAT_EQ(importRect->y - exportRect->y, 180.0f);
    EXPECT_EQ(screen.TextOf(std::string(kContent) + "ExportSave/Label"), "EXPORT SAVE");
    EXPECT_EQ(screen.TextOf(std::string(kContent) + "ImportSave/Label"), "IMPORT SAVE");
}

TEST_F(SaveTransferScreen, ExportPutsTheGameAsItStandsOnTheClipboardAndBesideTheSave) {
    // The process id keeps test runs going on at the same time out of each other's folder;
    // remove_all then clears what an earlier run with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("beamfall-export-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The export takes its folder from the store's path, which is why the file is looked for in
    // this directory below.
    screen.game.store.SetPath(dir / "save.db");
    OpenSettings();
    screen.Press(std::string(kContent) + "ExportSave");

    const std::optional<std::string> copied = screen.game.clipboard.Text();
    ASSERT_TRUE(copied.has_value());
    auto decoded = engine::DecodeSaveText(*copied);
    ASSERT_TRUE(std::holds_alternative<StoredValues>(decoded));
    const StoredValues& rows = std::get<StoredValues>(decoded);
    EXPECT_EQ(rows.at("globalMaxStage"), engine::StoredValue{std::int64_t{7}}) << "not the save of the start: the game now";
    EXPECT_EQ(rows.at("money"), engine::StoredValue{std::string("5000")});
    // No pause comes between the press and this line, so the export itself must have written the
    // live state to the store.
    EXPECT_EQ(rows, screen.game.store.Saved()) << "the whole save, flushed";
    std::ifstream file(dir / "save-export.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), *copied + "\n");
    EXPECT_EQ(screen.TextOf(std::string(kContent) + "ExportSave/Label"), "SAVE COPIED");

    // With the clipboard refusing text, the file alone carries the export, and the label has to
    // say so.
    screen.game.clipboard.SetWritable(false);
    screen.Press(std::string(kContent) + "ExportSave");
    EXPECT_EQ(screen.TextOf(std::string(kContent) + "ExportSave/Label"), "SAVE WRITTEN TO FILE");
    fs::remove_all(dir);
}

// The file beside the save is written only over a regular file or nothing: a link or a pipe of its
// name (or a link planted as its part) is kept, and the text is on the clipboard all the same.
TEST_F(SaveTransferScreen, ExportNeverWritesThroughALinkOrIntoAPipe) {
    const fs::path dir = fs::temp_directory_path() / ("beamfall-export-kept-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "other.txt") << "the player's other file";
    screen.game.store.SetPath(dir / "save.db");
    OpenSettings();
    const fs::path file = dir / "save-export.txt";
    // Each lambda has a type of its own, so all are wrapped in std::function to give the list one
    // element type. A failed ASSERT_EQ inside a lambda leaves that lambda, not the whole test.
    const auto plants = {
        std::function<void()>([&] { fs::create_symlink(dir / "other.txt", file); }),
        std::function<void()>([&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }),
        std::function<void()>([&] { fs::create_symlink(dir / "other.txt", file.string() + ".part"); }),
    };
    for (const auto& plant : plants) {
        // Clears the plant of the round before. Removing a link deletes the link and not the file
        // it points to, and a name that doesn't exist is no error.
        for (const char* name : {"save-export.txt", "save-export.txt.part"}) fs::remove(dir / name);
        plant();
        // symlink_status looks at the link itself, where status would follow it and report a
        // regular file. In the third round nothing has the export's own name, so the type is "not
        // found" before and must still be so after.
        const fs::file_type before = fs::symlink_status(file).type();
        screen.Press(std::string(kContent) + "ExportSave");
        EXPECT_EQ(screen.TextOf(std::string(kContent) + "ExportSave/Label"), "SAVE COPIED, NO FILE");
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        // The links point to this file, so a write through one of them would show up here as
        // changed text.
        EXPECT_EQ(ReadWhole(dir / "other.txt"), "the player's other file");
    }
    fs::remove_all(dir);
}

TEST_F(SaveTransferScreen, AnImportAsksThenPlaysOnFromTheImportedSaveAndKeepsTheOldOne) {
    // Saving first brings the store level with the running game, so the comparison before IMPORT
    // is pressed shows just what the question itself changed.
    const StoredValues before = SavedNow();
    // The spaces and the newline around the text stand for a careless copy; the import has to
    // accept it all the same.
    screen.game.clipboard.SetText("  " + engine::EncodeSaveText(kElsewhere) + "\n");
    OpenSettings();
    screen.Press(std::string(kContent) + "ImportSave");
    screen.game.engine.RunFrames(kGrowFrames);
    ASSERT_TRUE(Shown("Popups/import/Panel"));
    const std::string words = screen.TextOf(std::string(kImport) + "Message");
    EXPECT_NE(words.find("Highest stage 41"), std::string::npos) << words;
    // The expected amount goes through the game's own formatter, so the test doesn't fix how
    // 123456789 is shortened.
    EXPECT_NE(words.find("Money $" + BigIntegerFormatter::FormatWithSuffix(BigInteger("123456789"), false)),
              std::string::npos)
        << words;
    EXPECT_EQ(screen.game.store.Saved(), before) << "nothing changes before IMPORT";

    // A Ref can be asked whether its object still lives. Comparing raw pointers would prove
    // nothing, since the new state could be built at the old one's address.
    const engine::Ref<engine::Component> old = Global::instance->SelfRef();
    screen.Press(std::string(kImport) + "Import");
    screen.game.engine.RunFrames(2);
    ASSERT_NE(Global::instance, nullptr);
    EXPECT_FALSE(old.IsAlive()) << "the game state was built again";
    EXPECT_EQ(Global::instance->globalStage, 38);
    EXPECT_EQ(Global::instance->globalMaxStage, 41);
    EXPECT_EQ(Global::instance->money, BigInteger("123456789"));
    EXPECT_FALSE(Global::instance->soundEnabled);
    EXPECT_FALSE(Shown("Popups/import/Panel"));
    EXPECT_FALSE(Shown("Popups/settings/Panel"));
    // The count is asserted first because at() throws on a missing key. The copy must hold 7, the
    // stage of the replaced game, and not the imported 41.
    ASSERT_EQ(screen.game.store.Copies().count("before-import"), 1U);
    EXPECT_EQ(screen.game.store.Copies().at("before-import").at("globalMaxStage"), engine::StoredValue{std::int64_t{7}});

    // The next save writes the imported game, not the one it replaced.
    const StoredValues after = SavedNow();
    // A stage of 7 here would mean that the old state had written over the import.
    EXPECT_EQ(after.at("globalMaxStage"), engine::StoredValue{std::int64_t{41}});
    EXPECT_EQ(after.at("money"), engine::StoredValue{std::string("123456789")});
    EXPECT_EQ(after.at("regular"), engine::StoredValue{std::int64_t{9}});
}

TEST_F(SaveTransferScreen, AnImportFromAPausedBossFightGoesBackToTheFieldAtFullSpeed) {
    GameEvent::current->startBossFight("Orange");
    screen.game.engine.LoadScene("Boss");
    screen.game.engine.RunFrame();
    // Makes sure the import really starts from the boss scene; otherwise the check for "Idle" at
    // the end could pass without any change of scene.
    ASSERT_EQ(screen.game.engine.ActiveSceneName(), "Boss");
    screen.game.engine.GetTime().SetTimeScale(0.0f);  // the pause menu stops the fight
    screen.game.clipboard.SetText(engine::EncodeSaveText(kElsewhere));
    OpenSettings();
    screen.Press(std::string(kContent) + "ImportSave");
    screen.game.engine.RunFrame();
    screen.Press(std::string(kImport) + "Import");
    screen.game.engine.RunFrames(2);
    EXPECT_EQ(screen.game.engine.ActiveSceneName(), "Idle");
    // The scale was 0 when the import was pressed, so the import has to set the clock going again
    // as well as change the scene.
    EXPECT_FLOAT_EQ(screen.game.engine.GetTime().TimeScale(), 1.0f);
    ASSERT_NE(Global::instance, nullptr);
    EXPECT_EQ(Global::instance->globalMaxStage, 41);
    EXPECT_EQ(SavedNow().at("globalMaxStage"), engine::StoredValue{std::int64_t{41}});
}

TEST_F(SaveTransferScreen, ARefusedOrCancelledTextChangesNothing) {
    std::string damaged = engine::EncodeSaveText(kElsewhere);
    // Index 25 lies past the 16-character prefix, so the header stays intact and the contents are
    // damaged. Choosing between 'A' and 'B' makes sure the character really changes, whatever it
    // was.
    damaged[25] = damaged[25] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::optional<std::string> clipboard;
        const char* words;
    };
    // The "newer" text swaps the 16-character prefix for one with version 2 and keeps the valid
    // remainder, so the version alone is the reason to refuse it.
    const Case cases[] = {
        {"damaged", damaged, "damaged"},
        {"newer", "BEAMFALL-SAVE-2:" + engine::EncodeSaveText(kElsewhere).substr(16), "newer version of the game"},
        {"a chat message", std::string("see you tomorrow"), "not a Beamfall save"},
        {"no text", std::nullopt, "holds no text"},
    };
    OpenSettings();
    for (const Case& c : cases) {
        if (c.clipboard) {
            screen.game.clipboard.SetText(*c.clipboard);
        } else {
            screen.game.clipboard.Clear();
        }
        screen.Press(std::string(kContent) + "ImportSave");
        screen.game.engine.RunFrames(kGrowFrames);
        // This has to hold before the check that IMPORT is hidden, which would otherwise pass on a
        // popup that never opened.
        ASSERT_TRUE(Shown("Popups/import/Panel")) << c.what;
        const std::string words = screen.TextOf(std::string(kImport) + "Message");
        EXPECT_NE(words.find(c.words), std::string::npos) << c.what << ": " << words;
        EXPECT_FALSE(Shown(std::string(kImport) + "Import")) << c.what << ": no IMPORT for a refused text";
        screen.Press(std::string(kImport) + "Cancel");
        EXPECT_FALSE(Shown("Popups/import/Panel")) << c.what;
    }
    // After the refusals a good text must bring IMPORT back, and the popup is now left by its
    // close button instead of Cancel.
    screen.game.clipboard.SetText(engine::EncodeSaveText(kElsewhere));
    screen.Press(std::string(kContent) + "ImportSave");
    screen.game.engine.RunFrames(kGrowFrames);
    ASSERT_TRUE(Shown(std::string(kImport) + "Import"));
    screen.Press("Popups/import/Panel/Window/Close");
    EXPECT_FALSE(Shown("Popups/import/Panel"));
    EXPECT_EQ(Global::instance->globalMaxStage, 7);
    // The copy of the old save belongs to a confirmed import, so asking and backing out must leave
    // none.
    EXPECT_TRUE(screen.game.store.Copies().empty());
    // The game played on meanwhile; none of the offered rows reached the save.
    const StoredValues after = SavedNow();
    EXPECT_EQ(after.at("globalMaxStage"), engine::StoredValue{std::int64_t{7}});
    // The offered save has 9 here and 0 for the sound, so a single row slipping through would be
    // noticed.
    EXPECT_EQ(after.at("regular"), engine::StoredValue{std::int64_t{1}});
    EXPECT_EQ(after.at("sound"), engine::StoredValue{std::int64_t{1}});
}

}  // namespace
