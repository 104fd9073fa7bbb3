/*
 * Checks how lines of text, environment variables and files turn into one Settings value, where
 * built-in values give way to the defaults file, then the user file, then the environment. The
 * tests of lines, variables and locations work in memory: EnvironmentOf stands in for the
 * process's variables and Base gives the values to start from. The fixture's tests run
 * LoadSettings, which gives back either the Settings or a ConfigError, mostly on files they write
 * in a folder of their own. The last two tests read the shipped defaults and the settings table
 * from the source tree, whose path comes in at compile time.
 */
#include "engine/config/settings.h"

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

const std::string kKey = "Ab3_-" + std::string(81, 'z');  // 86 characters, like the shipped one

// The names the game gives its settings (src/main.cpp).
const ConfigNames kGame{.folder = "beamfall", .environmentPrefix = "BEAMFALL_"};

// The lookup owns its map, moved into the lambda, so it stays usable after the caller's map is
// gone. A name not in the map gives nullopt, while one set to "" gives an empty string; the
// difference matters, as an empty BEAMFALL_ADS_SDK_KEY is refused.
EnvironmentLookup EnvironmentOf(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

// Built-in values for a player whose home is /home/player.
Settings Base() {
    return BuiltInSettings(EnvironmentOf({{"HOME", "/home/player"}}), kGame);
}

// The name passed here puts "user.ini" at the start of the expected messages. Text that is
// accepted by mistake gives "(no error)", so the comparison fails with a readable difference.
std::string ApplyError(std::string_view text) {
    Settings settings = Base();
    const std::optional<ConfigError> error = ApplyConfigText(settings, text, "user.ini");
    return error ? error->Text() : "(no error)";
}

// ---------------------------------------------------------------------------------------------
// Lines of a file.

TEST(SettingsLines, GoodLinesSetTheirField) {
    // expect makes on fresh built-in settings the change that the text should make. Whole Settings
    // are compared, so a line that also touched some other field fails the case.
    struct Case {
        std::string text;
        std::function<void(Settings&)> expect;
    };
    // A setting may stand under its section's header or be written in full as "ads.fill_rate". The
    // rates 0 and 1.0 are the two ends of the range, both allowed. Where the switches are set to 0
    // and False, nothing is expected to change because they are already off in the built-in
    // settings.
    const Case cases[] = {
        {"", [](Settings&) {}},
        {"[ads]\nfill_rate = 0.25", [](Settings& s) { s.ads.fillRate = 0.25; }},
        {"ads.fill_rate = 0", [](Settings& s) { s.ads.fillRate = 0.0; }},
        {"ads.fill_rate = 1.0", [](Settings& s) { s.ads.fillRate = 1.0; }},
        {"[ads]\nload_latency = 0\nrewarded_length = 30\ninterstitial_length = 3600\ninit_delay = 0.125",
         [](Settings& s) {
             s.ads.loadLatency = 0.0;
             s.ads.rewardedLength = 30.0;
             s.ads.interstitialLength = 3600.0;
             s.ads.initDelay = 0.125;
         }},
        {"[ads]\nfail_loads = 3", [](Settings& s) { s.ads.failLoads = 3; }},
        {"[ads]\ndisplay_fails = yes\nclose_before_reward = ON",
         [](Settings& s) {
             s.ads.displayFails = true;
             s.ads.closeBeforeReward = true;
         }},
        {"[ads]\ndisplay_fails = 0\nclose_before_reward = False", [](Settings&) {}},
        {"[ads]\nsdk_key = " + kKey + "\nrewarded_unit = 0123456789abcdef\ninterstitial_unit = test-interstitial-unit",
         [](Settings& s) {
             s.ads.sdkKey = kKey;
             s.ads.rewardedUnit = "0123456789abcdef";
             s.ads.interstitialUnit = "test-interstitial-unit";
         }},
        {"[paths]\nsave = /tmp/my save.db\nanalytics = logs/a.jsonl",
         [](Settings& s) {
             // Spaces inside a path are kept, and a relative path stays as written instead of
             // being joined to the config file's folder.
             s.paths.save = "/tmp/my save.db";
             s.paths.analytics = "logs/a.jsonl";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings applied = Base();
        const std::optional<ConfigError> error = ApplyConfigText(applied, c.text, "user.ini");
        EXPECT_FALSE(error.has_value()) << error->Text();
        Settings expected = Base();
        c.expect(expected);
        EXPECT_EQ(applied, expected);
    }
}

// A message is built from file, line, full setting name and cause. The section is part of the name
// even if it came from a header: fill_rate under [ads] is reported as ads.fill_rate, while sdk_key
// with no header stays bare and is unknown.
TEST(SettingsLines, BadLinesNameFileLineSettingAndCause) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"[ads]\nfill_rate = 1.5", "user.ini:2: ads.fill_rate: 1.5 is out of range (0 to 1)"},
        {"ads.fill_rate = -0.1", "user.ini:1: ads.fill_rate: -0.1 is out of range (0 to 1)"},
        {"ads.fill_rate = abc", "user.ini:1: ads.fill_rate: \"abc\" is not a number"},
        {"ads.fill_rate = 0.5 # half", "user.ini:1: ads.fill_rate: \"0.5 # half\" is not a number"},
        {"ads.fill_rate = nan", "user.ini:1: ads.fill_rate: \"nan\" is not a number"},
        {"ads.fill_rate = 0,5", "user.ini:1: ads.fill_rate: \"0,5\" is not a number"},
        {"ads.fill_rate =", "user.ini:1: ads.fill_rate: \"\" is not a number"},
        {"\n\n[ads]\nload_latency = -1", "user.ini:4: ads.load_latency: -1 is out of range (0 to 3600 seconds)"},
        {"ads.rewarded_length = 1e9", "user.ini:1: ads.rewarded_length: 1000000000 is out of range (0 to 3600 seconds)"},
        {"ads.init_delay = inf", "user.ini:1: ads.init_delay: \"inf\" is not a number of seconds"},
        {"ads.interstitial_length = 3s", "user.ini:1: ads.interstitial_length: \"3s\" is not a number of seconds"},
        {"ads.fail_loads = 1.5", "user.ini:1: ads.fail_loads: \"1.5\" is not a whole number"},
        {"ads.fail_loads = -2", "user.ini:1: ads.fail_loads: -2 is out of range (0 to 1000000)"},
        {"ads.fail_loads = 99999999999", "user.ini:1: ads.fail_loads: 99999999999 is out of range (0 to 1000000)"},
        {"ads.display_fails = maybe", "user.ini:1: ads.display_fails: \"maybe\" is not true or false"},
        {"[ads]\nfill_rat = 1", "user.ini:2: ads.fill_rat: unknown setting (docs/config.md lists them all)"},
        {"[ad]\nsdk_key = x", "user.ini:2: ad.sdk_key: unknown setting (docs/config.md lists them all)"},
        {"sdk_key = x", "user.ini:1: sdk_key: unknown setting (docs/config.md lists them all)"},
        {"[ads]\nsdk_key =", "user.ini:2: ads.sdk_key: must not be empty"},
        {"ads.rewarded_unit = ", "user.ini:1: ads.rewarded_unit: must not be empty"},
        {"ads.interstitial_unit = unit one",
         "user.ini:1: ads.interstitial_unit: \"unit one\" may hold only letters, digits, \"_\" and \"-\""},
        {"[paths]\nsave = ~/beamfall.db", "user.ini:2: paths.save: \"~/beamfall.db\" starts with \"~\": write the full path"},
        {"paths.analytics =", "user.ini:1: paths.analytics: must not be empty"},
        {"ads.fill_rate 1", "user.ini:1: ads.fill_rate: missing \"=\": write settings as \"key = value\""},
        {"ads.fill_rate = 1\nads.fill_rate = 0", "user.ini:2: ads.fill_rate: set twice (first on line 1)"},
        // Outside bytes are shown escaped and long words cut, so no line can drive or flood the terminal.
        {"ads.fill_rate = 5\x1b[2J", "user.ini:1: ads.fill_rate: \"5\\x1B[2J\" is not a number"},
        {"ads.fill_rate = " + std::string(100, 'x'),
         "user.ini:1: ads.fill_rate: \"" + std::string(40, 'x') + "...\" is not a number"},
        {"ads." + std::string(5000, 'k') + " = 1",
         "user.ini:1: ads." + std::string(36, 'k') + "...: unknown setting (docs/config.md lists them all)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ApplyError(c.text), c.error);
    }
}

TEST(SettingsLines, ABadSdkKeyIsReportedWithoutItsValue) {
    const std::string secret = "Secret0Secret1Secret2";
    // The secret has 21 characters, so the "!" is number 22 of 21 + 1 + 21 = 43. Place and length
    // are enough to find the mistake without showing any of the key in a terminal or log.
    const std::string error = ApplyError("[ads]\nsdk_key = " + secret + "!" + secret);
    EXPECT_EQ(error, "user.ini:2: ads.sdk_key: may hold only letters, digits, \"_\" and \"-\" (character 22 of 43 "
                     "is not one)");
    EXPECT_EQ(error.find("Secret"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The environment.

TEST(SettingsEnvironment, VariableNamesFollowTheSettingNames) {
    // The dot turns into "_" and the letters into capitals, and the prefix is put in front as it
    // is, so it has to bring its own "_". Two settings whose names differ only in "." against "_"
    // would share one variable.
    EXPECT_EQ(EnvironmentVariableFor("ads.sdk_key", kGame.environmentPrefix), "BEAMFALL_ADS_SDK_KEY");
    EXPECT_EQ(EnvironmentVariableFor("ads.close_before_reward", kGame.environmentPrefix), "BEAMFALL_ADS_CLOSE_BEFORE_REWARD");
    EXPECT_EQ(EnvironmentVariableFor("paths.save", kGame.environmentPrefix), "BEAMFALL_PATHS_SAVE");
}

TEST(SettingsEnvironment, EveryVariableReachesItsSetting) {
    const std::map<std::string, std::string> values = {
        {"ads.sdk_key", kKey}, {"ads.rewarded_unit", "r"}, {"ads.interstitial_unit", "i"},
        {"ads.init_delay", "2"}, {"ads.fill_rate", "0.5"}, {"ads.load_latency", "3"},
        {"ads.rewarded_length", "4"}, {"ads.interstitial_length", "6"}, {"ads.fail_loads", "7"},
        {"ads.display_fails", "true"}, {"ads.close_before_reward", "true"}, {"paths.save", "/s.db"},
        {"paths.analytics", "/a.jsonl"}, {"save.autosave_interval", "30"},
    };
    std::map<std::string, std::string> variables;
    // The loop goes over the names the code knows and not over this map, so a newly added setting
    // stops the test until it has a value here.
    for (const std::string_view name : SettingNames()) {
        ASSERT_TRUE(values.contains(std::string(name))) << "add a value for " << name << " to this test";
        variables[EnvironmentVariableFor(name, kGame.environmentPrefix)] = values.at(std::string(name));
    }
    Settings settings = Base();
    ASSERT_FALSE(ApplyEnvironment(settings, EnvironmentOf(variables), kGame).has_value());
    const Settings expected{
        .ads = {.sdkKey = kKey, .rewardedUnit = "r", .interstitialUnit = "i", .initDelay = 2.0, .fillRate = 0.5,
                .loadLatency = 3.0, .rewardedLength = 4.0, .interstitialLength = 6.0, .failLoads = 7,
                .displayFails = true, .closeBeforeReward = true},
        .save = {.autosaveInterval = 30.0},
        .paths = {.save = "/s.db", .analytics = "/a.jsonl"},
    };
    EXPECT_EQ(settings, expected);
}

TEST(SettingsEnvironment, ABadValueNamesTheVariable) {
    struct Case {
        const char* variable;
        const char* value;
        const char* error;
    };
    // The variable's name takes the place of the file and line. The SDK key's variable is set but
    // empty here: that counts as a value and is refused, not treated as unset.
    const Case cases[] = {
        {"BEAMFALL_ADS_FILL_RATE", "2", "BEAMFALL_ADS_FILL_RATE: ads.fill_rate: 2 is out of range (0 to 1)"},
        {"BEAMFALL_ADS_SDK_KEY", "", "BEAMFALL_ADS_SDK_KEY: ads.sdk_key: must not be empty"},
        {"BEAMFALL_ADS_DISPLAY_FAILS", "sometimes",
         "BEAMFALL_ADS_DISPLAY_FAILS: ads.display_fails: \"sometimes\" is not true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        Settings settings = Base();
        const std::optional<ConfigError> error = ApplyEnvironment(settings, EnvironmentOf({{c.variable, c.value}}), kGame);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Text(), c.error);
    }
}

// ---------------------------------------------------------------------------------------------
// Locations that depend on the environment.

TEST(SettingsLocations, DataAndConfigDirectoriesFollowTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> environment;
        fs::path save;
        std::optional<fs::path> userFile;
    };
    // An XDG folder comes first, then the usual place under HOME. With neither, the save is put in
    // the working directory and there is no user file at all.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/xd"}, {"XDG_CONFIG_HOME", "/xc"}, {"HOME", "/h"}}, "/xd/beamfall/save.db",
         fs::path("/xc/beamfall/config.ini")},
        {{{"HOME", "/h"}}, "/h/.local/share/beamfall/save.db", fs::path("/h/.config/beamfall/config.ini")},
        // Relative or empty XDG directories are invalid and ignored.
        {{{"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/beamfall/save.db",
         fs::path("/h/.config/beamfall/config.ini")},
        {{}, "save.db", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save.string());
        const EnvironmentLookup environment = EnvironmentOf(c.environment);
        const Settings settings = BuiltInSettings(environment, kGame);
        EXPECT_EQ(settings.paths.save, c.save);
        // The analytics file lies beside the save. In the last case parent_path of "save.db" is
        // empty, and joining to an empty path gives just "analytics.jsonl".
        EXPECT_EQ(settings.paths.analytics, c.save.parent_path() / "analytics.jsonl");
        EXPECT_EQ(DefaultUserConfigFile(environment, kGame), c.userFile);
    }
}

// The folder and the variables are the game's: another game's names put its files and read its
// variables, never this game's.
TEST(SettingsLocations, TheGameNamesItsFolderAndVariables) {
    const ConfigNames other{.folder = "othergame", .environmentPrefix = "OTHER_"};
    const EnvironmentLookup environment =
        EnvironmentOf({{"HOME", "/h"}, {"OTHER_ADS_FILL_RATE", "0.5"}, {"BEAMFALL_ADS_LOAD_LATENCY", "9"}});
    Settings settings = BuiltInSettings(environment, other);
    EXPECT_EQ(settings.paths.save, "/h/.local/share/othergame/save.db");
    EXPECT_EQ(DefaultUserConfigFile(environment, other), fs::path("/h/.config/othergame/config.ini"));
    ASSERT_FALSE(ApplyEnvironment(settings, environment, other).has_value());
    EXPECT_EQ(settings.ads.fillRate, 0.5);
    EXPECT_EQ(settings.ads.loadLatency, AdSettings{}.loadLatency) << "another game's variable is not read";
}

// ---------------------------------------------------------------------------------------------
// Whole loads from files.

class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the process id and the test's name, so tests of this fixture can run
        // at the same time in separate processes. current_test_info is null outside a running
        // test; SetUp runs within one.
        root = fs::temp_directory_path() /
               ("beamfall-config-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        defaults = root / "defaults.ini";
        // All three ad identity settings are here because LoadSettings gives an error while one of
        // them is unset.
        Write(defaults, "[ads]\nsdk_key = " + kKey + "\nrewarded_unit = r-unit\ninterstitial_unit = i-unit\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes the parent folders, as the config folders under home do not exist at first, and
    // replaces a file that is there. The stream is a temporary, closed at the end of the
    // statement, so the text is written out before a load reads it.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Sources with HOME in the test's own directory, so no real user file is ever read.
    ConfigSources Sources(std::map<std::string, std::string> variables = {}) {
        // emplace does nothing if the key is present, so a test that passes its own HOME keeps it.
        variables.emplace("HOME", (root / "home").string());
        return ConfigSources{.defaultsFile = defaults, .userFile = std::nullopt,
                             .environment = EnvironmentOf(std::move(variables)), .names = kGame};
    }

    // Has to match the path DefaultUserConfigFile works out from HOME alone, or the files written
    // here would not be read.
    fs::path HomeUserFile() const { return root / "home" / ".config" / "beamfall" / "config.ini"; }

    fs::path root;
    fs::path defaults;
};

TEST_F(SettingsFilesTest, LaterLayersWin) {
    struct Case {
        const char* name;
        bool inDefaults;
        bool inUserFile;
        bool inEnvironment;
        double fillRate;
    };
    // Each layer has a rate of its own (1.0 built in, then 0.1, 0.2 and 0.3), so the result tells
    // which layer won.
    const Case cases[] = {
        {"built in", false, false, false, 1.0},       {"defaults file", true, false, false, 0.1},
        {"user file", true, true, false, 0.2},        {"environment", true, true, true, 0.3},
        {"environment over defaults", true, false, true, 0.3}, {"user file alone", false, true, false, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(defaults, "[ads]\nsdk_key = " + kKey + "\nrewarded_unit = r-unit\ninterstitial_unit = i-unit\n" +
                            (c.inDefaults ? "fill_rate = 0.1\n" : ""));
        fs::remove(HomeUserFile());
        if (c.inUserFile) {
            Write(HomeUserFile(), "[ads]\nfill_rate = 0.2\nload_latency = 2\n");
        }
        std::map<std::string, std::string> variables;
        if (c.inEnvironment) {
            variables["BEAMFALL_ADS_FILL_RATE"] = "0.3";
        }
        const SettingsResult result = LoadSettings(Sources(variables));
        const auto* settings = std::get_if<Settings>(&result);
        ASSERT_NE(settings, nullptr) << std::get<ConfigError>(result).Text();
        EXPECT_DOUBLE_EQ(settings->ads.fillRate, c.fillRate);
        // Only the user file sets load_latency. In the "environment" case the rate is 0.3 from the
        // variable while the latency is still 2 from the user file: a layer replaces single
        // settings, not the whole section.
        EXPECT_DOUBLE_EQ(settings->ads.loadLatency, c.inUserFile ? 2.0 : 1.0) << "other settings stay layered";
        EXPECT_EQ(settings->ads.sdkKey, kKey);
        EXPECT_EQ(settings->ads.rewardedUnit, "r-unit");
    }
}

TEST_F(SettingsFilesTest, AnExplicitFileReplacesTheDefaultUserFile) {
    Write(HomeUserFile(), "[ads]\nfill_rate = 0.2\nload_latency = 2\n");
    const fs::path explicitFile = root / "mine.ini";
    Write(explicitFile, "[ads]\nfill_rate = 0.7\n");
    ConfigSources sources = Sources({{"XDG_CONFIG_HOME", (root / "nowhere").string()}});
    sources.userFile = explicitFile;
    const SettingsResult result = LoadSettings(sources);
    ASSERT_TRUE(std::holds_alternative<Settings>(result)) << std::get<ConfigError>(result).Text();
    EXPECT_DOUBLE_EQ(std::get<Settings>(result).ads.fillRate, 0.7);
    EXPECT_DOUBLE_EQ(std::get<Settings>(result).ads.loadLatency, 1.0) << "the home file is not read";
}

TEST_F(SettingsFilesTest, XdgConfigHomeIsPreferredOverHome) {
    Write(HomeUserFile(), "ads.fill_rate = 0.2\n");
    Write(root / "xdg" / "beamfall" / "config.ini", "ads.fill_rate = 0.4\n");
    const SettingsResult result = LoadSettings(Sources({{"XDG_CONFIG_HOME", (root / "xdg").string()}}));
    ASSERT_TRUE(std::holds_alternative<Settings>(result)) << std::get<ConfigError>(result).Text();
    EXPECT_DOUBLE_EQ(std::get<Settings>(result).ads.fillRate, 0.4);
}

TEST_F(SettingsFilesTest, MissingOrUnreadableFiles) {
    struct Case {
        const char* name;
        std::function<void(ConfigSources&)> arrange;
        std::string error;  // empty: the load succeeds
    };
    const fs::path missing = root / "missing.ini";
    // A missing file is forgiven only where nobody named it: the default user file may be absent,
    // but an explicit file or the defaults file may not. The bad line is reported as 3 because the
    // comment line "# mine" is counted.
    const Case cases[] = {
        {"no default user file is fine", [](ConfigSources&) {}, ""},
        {"a missing explicit file is an error", [&](ConfigSources& s) { s.userFile = missing; },
         missing.string() + ": cannot read the file: it does not exist"},
        {"a directory given as the file", [&](ConfigSources& s) { s.userFile = root; },
         root.string() + ": cannot read the file: it is not a regular file"},
        {"a missing defaults file is an error", [&](ConfigSources& s) { s.defaultsFile = missing; },
         missing.string() + ": cannot read the file: it does not exist"},
        {"a bad line in the default user file",
         [&](ConfigSources&) { Write(HomeUserFile(), "# mine\n[ads]\nfill_rate = 2\n"); },
         HomeUserFile().string() + ":3: ads.fill_rate: 2 is out of range (0 to 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case may have written, so the order of the cases does not matter.
        // Removing a file that is not there is no error.
        fs::remove(HomeUserFile());
        ConfigSources sources = Sources();
        c.arrange(sources);
        const SettingsResult result = LoadSettings(sources);
        if (c.error.empty()) {
            EXPECT_TRUE(std::holds_alternative<Settings>(result));
        } else {
            ASSERT_TRUE(std::holds_alternative<ConfigError>(result));
            EXPECT_EQ(std::get<ConfigError>(result).Text(), c.error);
        }
    }
}

TEST_F(SettingsFilesTest, TheAdIdentityMustComeFromSomeLayer) {
    struct Case {
        const char* defaultsText;
        std::map<std::string, std::string> variables;
        std::string error;
    };
    // There is no built-in value for these three. The check runs once the layers are applied, so
    // in the last case the key from the variable makes up for the one the file lacks. The message
    // names the defaults file without a line, as there is no line to point at.
    const Case cases[] = {
        {"[ads]\nrewarded_unit = r\ninterstitial_unit = i\n", {},
         "ads.sdk_key: is not set: the defaults file must set it (or BEAMFALL_ADS_SDK_KEY)"},
        {"[ads]\nsdk_key = k\ninterstitial_unit = i\n", {},
         "ads.rewarded_unit: is not set: the defaults file must set it (or BEAMFALL_ADS_REWARDED_UNIT)"},
        {"[ads]\nsdk_key = k\nrewarded_unit = r\n", {},
         "ads.interstitial_unit: is not set: the defaults file must set it (or BEAMFALL_ADS_INTERSTITIAL_UNIT)"},
        {"[ads]\nrewarded_unit = r\ninterstitial_unit = i\n", {{"BEAMFALL_ADS_SDK_KEY", "from-env"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultsText);
        Write(defaults, c.defaultsText);
        const SettingsResult result = LoadSettings(Sources(c.variables));
        if (c.error.empty()) {
            EXPECT_TRUE(std::holds_alternative<Settings>(result));
        } else {
            ASSERT_TRUE(std::holds_alternative<ConfigError>(result));
            EXPECT_EQ(std::get<ConfigError>(result).Text(), defaults.string() + ": " + c.error);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The files we ship.

fs::path SourceRoot() { return fs::path(BEAMFALL_SOURCE_DIR); }

TEST_F(SettingsFilesTest, TheShippedDefaultsLoadAndHoldTheAdIdentity) {
    ConfigSources sources = Sources();
    sources.defaultsFile = SourceRoot() / "data" / "defaults.ini";
    const SettingsResult result = LoadSettings(sources);
    ASSERT_TRUE(std::holds_alternative<Settings>(result)) << std::get<ConfigError>(result).Text();
    const Settings& settings = std::get<Settings>(result);
    // Compares only the length, so a failure prints a number and not the key.
    EXPECT_EQ(settings.ads.sdkKey.size(), 86u);
    EXPECT_FALSE(settings.ads.rewardedUnit.empty());
    EXPECT_FALSE(settings.ads.interstitialUnit.empty());
    EXPECT_NE(settings.ads.rewardedUnit, settings.ads.interstitialUnit);
}

TEST(SettingsDocs, EverySettingIsDocumentedWithItsVariableAndTrueDefault) {
    std::ifstream in(SourceRoot() / "docs" / "config.md");
    ASSERT_TRUE(in) << "docs/config.md is missing";
    std::map<std::string, std::string> rows;  // setting name -> its table row
    for (std::string line; std::getline(in, line);) {
        // Rows for settings begin with these three characters, so the name starts at index 3 and
        // ends at the next backtick. Other lines are passed over. If a name has two rows, the
        // later one is kept.
        if (line.starts_with("| `")) {
            const auto end = line.find('`', 3);
            rows[line.substr(3, end - 3)] = line;
        }
    }
    for (const std::string_view name : SettingNames()) {
        SCOPED_TRACE(name);
        const auto row = rows.find(std::string(name));
        ASSERT_NE(row, rows.end()) << "docs/config.md has no table row for this setting";
        // Row: | `name` | `VARIABLE` | `default` or prose | meaning |
        const std::string& text = row->second;
        // Looks for the bars and backticks too, so a longer variable name that merely contains
        // this one does not count.
        EXPECT_NE(text.find("| `" + EnvironmentVariableFor(name, kGame.environmentPrefix) + "` |"), std::string::npos) << text;
        // Where the default column holds a literal value, it must be the built-in one.
        const auto defaultStart = text.find("| `", text.find("| `", 3) + 1);
        if (name.starts_with("paths.") || name == "ads.sdk_key" || name.ends_with("_unit")) {
            continue;  // computed from the environment, or shipped in data/defaults.ini
        }
        // defaultStart is the third place in the row where a bar, a space and a backtick open a
        // cell. With the name a.b and the variable X_A_B, the search from 3 finds the second at 8,
        // the search from 9 finds the third at 18, and the value starts at 21.
        ASSERT_NE(defaultStart, std::string::npos) << text;
        const auto defaultEnd = text.find('`', defaultStart + 3);
        const std::string documented = text.substr(defaultStart + 3, defaultEnd - defaultStart - 3);
        // The documented text goes through the same parser as a real line, so 1 and 1.0 count as
        // equal, and text that is no valid value fails at once.
        Settings withDocumented = Base();
        const auto error = ApplyConfigText(withDocumented, std::string(name) + " = " + documented, "docs");
        ASSERT_FALSE(error.has_value()) << error->Text();
        EXPECT_EQ(withDocumented, Base()) << "documented default " << documented << " is not the built-in one";
    }
    // Each known name was found in rows above, so an equal count means that the table holds no
    // others.
    EXPECT_EQ(rows.size(), SettingNames().size()) << "docs/config.md documents a setting the code does not know";
}

}  // namespace
}  // namespace engine
