#pragma once
// The game's settings: the ad SDK key and ad unit identifiers, how the local test ad network
// behaves, how often the game saves, and where files go. docs/config.md describes every setting.
//
// Layers, each overriding the one before:
//   1. built-in values (every setting except the SDK key and the ad unit identifiers, which are
//      never written in code);
//   2. the shipped defaults file, data/defaults.ini (it must exist and provides the key and units);
//   3. the user's file: the one given on the command line (it must exist), else
//      $XDG_CONFIG_HOME/GAME/config.ini or ~/.config/GAME/config.ini (skipped when absent);
//   4. environment variables: the game's prefix + the setting's name in upper case with "." as
//      "_", e.g. BEAMFALL_ADS_SDK_KEY for ads.sdk_key when the prefix is "BEAMFALL_".
// GAME and the prefix are the game's (ConfigNames): the engine knows no game's name.
// Any bad line or value stops the load with a ConfigError; nothing is thrown, and the error is
// not logged here: the caller prints its Text() and exits with code 2. A successful load logs one
// summary line, which tells only the SDK key's length, never the key.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/config/config_error.h"

namespace engine {

struct AdSettings {
    std::string sdkKey;              // ads.sdk_key: identifies the game to the ad network
    std::string rewardedUnit;        // ads.rewarded_unit: rewarded video ad unit identifier
    std::string interstitialUnit;    // ads.interstitial_unit: interstitial ad unit identifier
    double initDelay = 0.5;          // ads.init_delay: seconds the test network takes to initialise
    double fillRate = 1.0;           // ads.fill_rate: probability in [0, 1] that a load gets an ad
    double loadLatency = 1.0;        // ads.load_latency: seconds from a load to its answer
    double rewardedLength = 5.0;     // ads.rewarded_length: seconds a rewarded ad plays
    double interstitialLength = 3.0; // ads.interstitial_length: seconds an interstitial plays
    int failLoads = 0;               // ads.fail_loads: this many first loads fail
    bool displayFails = false;       // ads.display_fails: every show fails to display
    bool closeBeforeReward = false;  // ads.close_before_reward: rewarded ads are closed halfway
    friend bool operator==(const AdSettings&, const AdSettings&) = default;
};

struct PathSettings {
    std::filesystem::path save;       // paths.save: the save file (SQLite)
    std::filesystem::path analytics;  // paths.analytics: the analytics log (JSON Lines)
    friend bool operator==(const PathSettings&, const PathSettings&) = default;
};

struct SaveSettings {
    double autosaveInterval = 60.0;  // save.autosave_interval: seconds of play between autosaves (0: none)
    friend bool operator==(const SaveSettings&, const SaveSettings&) = default;
};

struct Settings {
    AdSettings ads;
    SaveSettings save;
    PathSettings paths;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Answers the value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
EnvironmentLookup ProcessEnvironment();

// The game's names the settings are found under.
struct ConfigNames {
    std::string folder;             // the game's folder under the XDG data and config homes ("beamfall")
    std::string environmentPrefix;  // what every setting's environment variable begins with ("BEAMFALL_")
};

struct ConfigSources {
    std::filesystem::path defaultsFile;             // data/defaults.ini of the game; must exist
    std::optional<std::filesystem::path> userFile;  // from the command line (must exist); nullopt: the default one
    EnvironmentLookup environment;                  // empty: no environment variables are read
    ConfigNames names;                              // the game's folder and environment prefix
};

using SettingsResult = std::variant<Settings, ConfigError>;

// Loads all four layers and validates them; returns the settings or the first error.
SettingsResult LoadSettings(const ConfigSources& sources);

// Layer 1: the built-in values; the paths lie under $XDG_DATA_HOME/FOLDER (else
// ~/.local/share/FOLDER, else the working directory), FOLDER being names.folder. Key and units
// are empty.
Settings BuiltInSettings(const EnvironmentLookup& environment, const ConfigNames& names);

// The user file read when none is given: $XDG_CONFIG_HOME/FOLDER/config.ini, else
// $HOME/.config/FOLDER/config.ini; nothing when neither variable is usable.
std::optional<std::filesystem::path> DefaultUserConfigFile(const EnvironmentLookup& environment, const ConfigNames& names);

// Applies the settings in configuration `text` over `settings`; `source` names the text in
// errors. On error `settings` may hold the lines before the bad one.
std::optional<ConfigError> ApplyConfigText(Settings& settings, std::string_view text, const std::string& source);

// Applies every setting's environment variable (names.environmentPrefix + its name) that is set
// (an empty value counts as set).
std::optional<ConfigError> ApplyEnvironment(Settings& settings, const EnvironmentLookup& environment,
                                            const ConfigNames& names);

// Every setting's name as written in files ("ads.fill_rate"), in the order docs/config.md uses.
std::vector<std::string_view> SettingNames();

// The environment variable of a setting: "ads.fill_rate" -> "BEAMFALL_ADS_FILL_RATE" for the
// prefix "BEAMFALL_".
std::string EnvironmentVariableFor(std::string_view settingName, std::string_view prefix);

}  // namespace engine
