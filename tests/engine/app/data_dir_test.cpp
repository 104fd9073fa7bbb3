// Where the program finds its data folder: each layout a program can lie in (installed, a build
// tree, both, half-made, none) and the environment's override, on a scratch tree of folders.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/data_dir.h"

namespace fs = std::filesystem;

namespace {

// Lays out a scratch folder tree for each fixture test, puts data folders in it with or without
// their marker, and asks engine::FindDataDir which one it picks for a program path inside that
// tree. Variables come from a map that a test hands in and that is wrapped as the lookup the
// search calls. A pick is compared as a canonical path, a refusal by pieces of its error text. The
// last test needs no tree: it asks for the path of the running test binary.
const engine::DataDirQuery kQuery{"beamfall", "BEAMFALL_DATA_DIR"};

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the path, so each starts and ends by removing it.
        root_ = fs::temp_directory_path() / ("beamfall-data-dir-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Only the folder of the program is made. The program path handed to the search names a
        // file that no test creates.
        fs::create_directories(root_ / "prefix" / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Makes `folder` (under the scratch root), with the marker in it when `marked`.
    fs::path Folder(const std::string& folder, bool marked = true) const {
        fs::create_directories(root_ / folder);
        // The temporary stream is closed at the end of the statement, so the marker is on disk
        // before the search runs. Passing false does not remove a marker that an earlier call
        // wrote.
        if (marked) std::ofstream(root_ / folder / "defaults.ini") << "[ads]\n";
        return root_ / folder;
    }
    fs::path Program() const { return root_ / "prefix" / "bin" / "beamfall"; }

    std::optional<fs::path> Find(const std::map<std::string, std::string>& variables, std::string& error) const {
        // A name missing from the map gives nullopt, while a name mapped to "" gives an empty
        // string. The override test relies on this difference between unset and set but empty.
        const engine::EnvironmentLookup environment = [variables](const std::string& name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        return engine::FindDataDir(kQuery, Program(), environment, error);
    }

    fs::path root_;
};

TEST_F(DataDirTest, FindsTheInstalledFolderFirstThenTheBuildTreesAndSkipsAFolderWithoutItsMarker) {
    struct Case {
        const char* layout;
        std::vector<std::pair<std::string, bool>> folders;  // made under the root: (folder, holds the marker)
        std::string expected;                               // under the root
    };
    const std::vector<Case> cases{
        {"installed", {{"prefix/share/beamfall", true}}, "prefix/share/beamfall"},
        {"a build tree", {{"prefix/bin/data", true}}, "prefix/bin/data"},
        {"both: the install wins", {{"prefix/share/beamfall", true}, {"prefix/bin/data", true}}, "prefix/share/beamfall"},
        {"a half-made install", {{"prefix/share/beamfall", false}, {"prefix/bin/data", true}}, "prefix/bin/data"},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, not per case, so both candidate folders are cleared
        // here. Otherwise the install of the first case would still be there and win in the build
        // tree case.
        fs::remove_all(root_ / "prefix" / "share");
        fs::remove_all(root_ / "prefix" / "bin" / "data");
        for (const auto& [folder, marked] : c.folders) Folder(folder, marked);
        std::string error;
        const std::optional<fs::path> found = Find({}, error);
        ASSERT_TRUE(found.has_value()) << c.layout << ": " << error;
        // Canonical form resolves links on the way, so the comparison also holds where the
        // temporary folder is itself reached through a link.
        EXPECT_EQ(*found, fs::canonical(root_ / c.expected)) << c.layout;
        // A folder skipped on the way to a good one, as in the half-made install, must leave no
        // text behind.
        EXPECT_EQ(error, "") << c.layout;
    }
}

TEST_F(DataDirTest, NoDataFolderNamesEveryPlaceTriedAndWhyAndTheWayOut) {
    Folder("prefix/share/beamfall", false);
    std::ofstream(root_ / "prefix" / "bin" / "data") << "a file, not a folder";
    std::string error;
    EXPECT_FALSE(Find({}, error).has_value());
    const fs::path prefix = fs::canonical(root_ / "prefix");
    for (const std::string& part : {(prefix / "share" / "beamfall").string() + " (holds no defaults.ini)",
                                    (prefix / "bin" / "data").string() + " (not a folder)", std::string("cmake --install"),
                                    std::string("BEAMFALL_DATA_DIR")})
        EXPECT_NE(error.find(part), std::string::npos) << part << "\n" << error;

    // Second round: with both candidates gone, the reason given changes to a missing folder.
    fs::remove(root_ / "prefix" / "bin" / "data");
    fs::remove_all(root_ / "prefix" / "share");
    EXPECT_FALSE(Find({}, error).has_value());
    EXPECT_NE(error.find("beamfall (no such folder)"), std::string::npos) << error;
}

TEST_F(DataDirTest, TheOverrideAloneCountsWhenSetAndAWrongOneIsToldNotPassedOver) {
    Folder("prefix/share/beamfall");  // a good install that a wrong override must not fall back to
    const fs::path own = Folder("elsewhere/data");
    std::string error;
    std::optional<fs::path> found = Find({{"BEAMFALL_DATA_DIR", own.string()}}, error);
    ASSERT_TRUE(found.has_value()) << error;
    EXPECT_EQ(*found, fs::canonical(own));

    struct Case {
        std::string value;
        std::string told;
    };
    Folder("unmarked", false);
    // The empty value counts as set: it is refused with its own reason although a good install
    // lies in the tree.
    for (const Case& c : {Case{(root_ / "missing").string(), "(no such folder)"}, Case{(root_ / "unmarked").string(), "(holds no defaults.ini)"},
                          Case{"", "(it is empty)"}}) {
        // Cleared so that the message of the previous case cannot satisfy the checks of this one.
        error.clear();
        found = Find({{"BEAMFALL_DATA_DIR", c.value}}, error);
        EXPECT_FALSE(found.has_value()) << c.value << " gave " << found.value_or("");
        // With the empty value the expected text reads "BEAMFALL_DATA_DIR= is no data folder (it
        // is empty)".
        EXPECT_NE(error.find("BEAMFALL_DATA_DIR=" + c.value + " is no data folder " + c.told), std::string::npos) << error;
        EXPECT_NE(error.find("unset BEAMFALL_DATA_DIR"), std::string::npos) << error;
    }
}

TEST(RunningProgramTest, IsThisTestProgramsOwnFile) {
    const fs::path self = engine::RunningProgram("ignored-when-proc-answers");
    EXPECT_TRUE(self.is_absolute()) << self;
    // The argument above differs from this name, so an answer built from it would fail here.
    // Renaming the test binary means changing this text too.
    EXPECT_EQ(self.filename(), "beamfall_engine_app_tests");
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

}  // namespace
