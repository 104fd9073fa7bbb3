/*
 * Builds the game's settings by writing one layer over another into a single Settings value and
 * stopping at the first problem, which is returned as a ConfigError. File text and environment
 * variables meet in one table that pairs a setting's name with a setter; the setter checks the
 * text and stores it only when it is valid. LoadSettings applies the layers from weakest to
 * strongest and looks for missing required values last, since a file or a variable may supply
 * them. Setters return bare messages; their callers add the file and line, or the variable, and
 * the setting's name.
 */
#include "engine/config/settings.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include "engine/config/ini_file.h"
#include "engine/core/printable.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Well above any hand-written configuration; a bigger file is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
// A longer wait or ad is a typo (milliseconds written as seconds, say), not a test scenario.
constexpr double kMaxSeconds = 3600.0;
// The bound SetCount applies to ads.fail_loads; it fits easily in an int, so the parsed number can
// be compared with it directly.
constexpr int kMaxFailLoads = 1'000'000;

// A value quoted for an error message: cut short so one bad line cannot flood the terminal, and
// with control characters and bytes that are not UTF-8 shown as \xNN.
std::string Quoted(std::string_view value) { return "\"" + PrintableExcerpt(value) + "\""; }

// Each setter returns an error message, or nothing when it stored the value.
using SetResult = std::optional<std::string>;

// The whole text must be one number: from_chars skips no blanks and takes no leading "+", and the
// end check refuses leftovers, so "5s" fails although 5 was parsed. "1e3" is accepted as 1000. On
// error `field` keeps the value of the layer below.
SetResult SetSeconds(double& field, std::string_view value) {
    double number = 0.0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars also parses "inf" and "nan". NaN makes both range comparisons below false, so
    // without isfinite it would be stored.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) {
        return Quoted(value) + " is not a number of seconds";
    }
    if (number < 0.0 || number > kMaxSeconds) {
        return fmt::format("{} is out of range (0 to {} seconds)", number, kMaxSeconds);
    }
    field = number;
    return std::nullopt;
}

// Parses as SetSeconds does, but allows 0 to 1 with both ends included: "0.25" is stored, while
// "25" is refused, not read as a percentage.
SetResult SetProbability(double& field, std::string_view value) {
    double number = 0.0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) {
        return Quoted(value) + " is not a number";
    }
    if (number < 0.0 || number > 1.0) {
        return fmt::format("{} is out of range (0 to 1)", number);
    }
    field = number;
    return std::nullopt;
}

// A leading minus is parsed, so "-1" gets the range message, while "1.5" stops at the point and is
// called no whole number.
SetResult SetCount(int& field, std::string_view value, int max) {
    int number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Tests for invalid_argument alone: when a number is too big for int, from_chars still
    // consumes its digits, and the range message below fits that case better.
    if (value.empty() || ec == std::errc::invalid_argument || end != value.data() + value.size()) {
        return Quoted(value) + " is not a whole number";
    }
    if (ec == std::errc::result_out_of_range || number < 0 || number > max) {
        // Prints the text, not `number`, which from_chars leaves at 0 on overflow: "99999999999"
        // would otherwise be reported as 0.
        return fmt::format("{} is out of range (0 to {})", value, max);
    }
    field = number;
    return std::nullopt;
}

// Letter case does not matter, as a lowered copy is compared; the error still quotes the value as
// written. An empty value matches neither list and is refused.
SetResult SetFlag(bool& field, std::string_view value) {
    std::string lower(value);
    for (char& c : lower) {
        // The cast matters because tolower is undefined for negative values other than EOF, and a
        // char above 0x7F may be negative.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "true" || lower == "yes" || lower == "on" || lower == "1") {
        field = true;
    } else if (lower == "false" || lower == "no" || lower == "off" || lower == "0") {
        field = false;
    } else {
        return Quoted(value) + " is not true or false";
    }
    return std::nullopt;
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// The SDK key is a credential: its messages never repeat the value.
SetResult SetSecretKey(std::string& field, std::string_view value) {
    if (value.empty()) {
        return "must not be empty";
    }
    // Positions are bytes counted from 1: "ab c" is reported as character 3 of 4.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!IsIdentifierChar(value[i])) {
            return fmt::format("may hold only letters, digits, \"_\" and \"-\" (character {} of {} is not one)",
                               i + 1, value.size());
        }
    }
    field = std::string(value);
    return std::nullopt;
}

// Same rule as for the SDK key, but an ad unit is not treated as a secret, so the message may
// quote it.
SetResult SetAdUnit(std::string& field, std::string_view value) {
    if (value.empty()) {
        return "must not be empty";
    }
    for (const char c : value) {
        if (!IsIdentifierChar(c)) {
            return Quoted(value) + " may hold only letters, digits, \"_\" and \"-\"";
        }
    }
    field = std::string(value);
    return std::nullopt;
}

// Stores the path as written, without checking that it exists; a relative path stays relative.
SetResult SetPath(fs::path& field, std::string_view value) {
    if (value.empty()) {
        return "must not be empty";
    }
    // Not expanded by us, and a directory named "~" is never what was meant.
    if (value.front() == '~') {
        return Quoted(value) + " starts with \"~\": write the full path";
    }
    field = fs::path(value);
    return std::nullopt;
}

// One row of the table below. `set` is a plain function pointer, so the lambdas there must capture
// nothing. Whatever a setter needs beyond the value, such as a maximum, is written into its
// lambda.
struct SettingSpec {
    std::string_view name;
    SetResult (*set)(Settings&, std::string_view);
};

// The one list of settings: parsing, the environment variables and the docs test all read it.
constexpr std::array kSettings{
    SettingSpec{"ads.sdk_key", [](Settings& s, std::string_view v) { return SetSecretKey(s.ads.sdkKey, v); }},
    SettingSpec{"ads.rewarded_unit", [](Settings& s, std::string_view v) { return SetAdUnit(s.ads.rewardedUnit, v); }},
    SettingSpec{"ads.interstitial_unit",
                [](Settings& s, std::string_view v) { return SetAdUnit(s.ads.interstitialUnit, v); }},
    SettingSpec{"ads.init_delay", [](Settings& s, std::string_view v) { return SetSeconds(s.ads.initDelay, v); }},
    SettingSpec{"ads.fill_rate", [](Settings& s, std::string_view v) { return SetProbability(s.ads.fillRate, v); }},
    SettingSpec{"ads.load_latency", [](Settings& s, std::string_view v) { return SetSeconds(s.ads.loadLatency, v); }},
    SettingSpec{"ads.rewarded_length",
                [](Settings& s, std::string_view v) { return SetSeconds(s.ads.rewardedLength, v); }},
    SettingSpec{"ads.interstitial_length",
                [](Settings& s, std::string_view v) { return SetSeconds(s.ads.interstitialLength, v); }},
    SettingSpec{"ads.fail_loads",
                [](Settings& s, std::string_view v) { return SetCount(s.ads.failLoads, v, kMaxFailLoads); }},
    SettingSpec{"ads.display_fails", [](Settings& s, std::string_view v) { return SetFlag(s.ads.displayFails, v); }},
    SettingSpec{"ads.close_before_reward",
                [](Settings& s, std::string_view v) { return SetFlag(s.ads.closeBeforeReward, v); }},
    SettingSpec{"save.autosave_interval",
                [](Settings& s, std::string_view v) { return SetSeconds(s.save.autosaveInterval, v); }},
    SettingSpec{"paths.save", [](Settings& s, std::string_view v) { return SetPath(s.paths.save, v); }},
    SettingSpec{"paths.analytics", [](Settings& s, std::string_view v) { return SetPath(s.paths.analytics, v); }},
};

// Exact, case-sensitive search. The result points into the static table, so it stays valid for the
// whole run; null means the name is unknown.
const SettingSpec* FindSetting(std::string_view name) {
    for (const SettingSpec& spec : kSettings) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

// Calling an empty std::function throws, so it is tested first and answers as if no variable were
// set.
std::optional<std::string> Lookup(const EnvironmentLookup& environment, const std::string& name) {
    return environment ? environment(name) : std::nullopt;
}

// A variable the XDG rules let us use: set, and an absolute path.
std::optional<fs::path> XdgDirectory(const EnvironmentLookup& environment, const std::string& name) {
    const std::optional<std::string> value = Lookup(environment, name);
    // A relative value counts as unset: XDG_DATA_HOME=data makes the caller fall back to HOME.
    if (!value || value->empty() || fs::path(*value).is_relative()) {
        return std::nullopt;
    }
    return fs::path(*value);
}

// Unlike the XDG variables, HOME need not be absolute; only a missing or empty value is refused.
std::optional<fs::path> HomeDirectory(const EnvironmentLookup& environment) {
    const std::optional<std::string> home = Lookup(environment, "HOME");
    if (!home || home->empty()) {
        return std::nullopt;
    }
    return fs::path(*home);
}

// Reads a whole configuration file; on failure returns nothing and says why in `reason`.
std::optional<std::string> ReadConfigFile(const fs::path& path, std::string& reason) {
    // The filesystem calls here take an error_code because they would otherwise throw, and loading
    // returns its errors.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before `ec`, which can be set for a missing file too; the other order could hide this
    // plainer message.
    if (status.type() == fs::file_type::not_found) {
        reason = "cannot read the file: it does not exist";
        return std::nullopt;
    }
    if (ec) {
        reason = "cannot read the file: " + ec.message();
        return std::nullopt;
    }
    // The status follows symbolic links, so a link to a regular file passes. Directories, pipes
    // and devices stop here, before an open or read that could block.
    if (!fs::is_regular_file(status)) {
        reason = "cannot read the file: it is not a regular file";
        return std::nullopt;
    }
    // When file_size fails it returns the largest possible value, so the size counts only if `ec`
    // is clear; otherwise the open below decides.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        reason = fmt::format("the file is too large ({} bytes; a configuration file stays under {})", size,
                             kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot open the file: " + std::generic_category().message(errno);
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "reading the file failed";
        return std::nullopt;
    }
    return text;
}

std::optional<ConfigError> ApplyFile(Settings& settings, const fs::path& path) {
    std::string reason;
    const std::optional<std::string> text = ReadConfigFile(path, reason);
    if (!text) {
        return ConfigError{path.string(), 0, "", reason};
    }
    spdlog::debug("[config] reading {}", path.string());
    return ApplyConfigText(settings, *text, path.string());
}

// The ad identity has no built-in value on purpose; some file or variable must provide it.
std::optional<ConfigError> CheckRequired(const Settings& settings, const fs::path& defaultsFile, std::string_view prefix) {
    // Holds pointers to the fields, not copies. The order decides which missing setting is
    // reported first.
    const std::pair<std::string_view, const std::string*> required[] = {
        {"ads.sdk_key", &settings.ads.sdkKey},
        {"ads.rewarded_unit", &settings.ads.rewardedUnit},
        {"ads.interstitial_unit", &settings.ads.interstitialUnit},
    };
    for (const auto& [name, value] : required) {
        // Empty can stand for "not set" because the setters of these three refuse an empty value.
        if (value->empty()) {
            return ConfigError{defaultsFile.string(), 0, std::string(name),
                               "is not set: the defaults file must set it (or " + EnvironmentVariableFor(name, prefix) + ")"};
        }
    }
    return std::nullopt;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        // The text is copied at once, as later changes to the environment may invalidate getenv's
        // pointer. A variable set to nothing gives an empty string, not nullopt.
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

Settings BuiltInSettings(const EnvironmentLookup& environment, const ConfigNames& names) {
    fs::path dataDirectory;
    if (const auto xdg = XdgDirectory(environment, "XDG_DATA_HOME")) {
        dataDirectory = *xdg / names.folder;
    } else if (const auto home = HomeDirectory(environment)) {
        dataDirectory = *home / ".local" / "share" / names.folder;
    } else {
        // Only a warning, because a later layer may still set both paths. `dataDirectory` stays
        // empty, so the lines below give the relative paths "save.db" and "analytics.jsonl".
        spdlog::warn("[config] neither XDG_DATA_HOME nor HOME is set: save and analytics files go to the working directory");
    }
    Settings settings;
    settings.paths.save = dataDirectory / "save.db";
    settings.paths.analytics = dataDirectory / "analytics.jsonl";
    return settings;
}

// Only builds the path; LoadSettings checks that the file exists. A usable XDG_CONFIG_HOME settles
// the choice, so ~/.config is not tried when that directory holds no file.
std::optional<fs::path> DefaultUserConfigFile(const EnvironmentLookup& environment, const ConfigNames& names) {
    if (const auto xdg = XdgDirectory(environment, "XDG_CONFIG_HOME")) {
        return *xdg / names.folder / "config.ini";
    }
    if (const auto home = HomeDirectory(environment)) {
        return *home / ".config" / names.folder / "config.ini";
    }
    return std::nullopt;
}

std::optional<ConfigError> ApplyConfigText(Settings& settings, std::string_view text, const std::string& source) {
    // The whole text is parsed before any setting is applied, so a malformed line leaves
    // `settings` untouched, whereas a bad value leaves the earlier entries applied.
    auto parsed = ParseIni(text, source);
    if (auto* error = std::get_if<ConfigError>(&parsed)) {
        return std::move(*error);
    }
    for (const IniEntry& entry : std::get<std::vector<IniEntry>>(parsed)) {
        const SettingSpec* spec = FindSetting(entry.key);
        if (spec == nullptr) {
            return ConfigError{source, entry.line, entry.key, "unknown setting (docs/config.md lists them all)"};
        }
        if (SetResult problem = spec->set(settings, entry.value)) {
            return ConfigError{source, entry.line, entry.key, std::move(*problem)};
        }
    }
    return std::nullopt;
}

std::optional<ConfigError> ApplyEnvironment(Settings& settings, const EnvironmentLookup& environment,
                                            const ConfigNames& names) {
    // Walks the table, not the environment, so a variable that carries the prefix but matches no
    // setting goes unnoticed, while an unknown key in a file is an error.
    for (const SettingSpec& spec : kSettings) {
        const std::string variable = EnvironmentVariableFor(spec.name, names.environmentPrefix);
        const std::optional<std::string> value = Lookup(environment, variable);
        if (!value) {
            continue;
        }
        // A variable that is set but empty reaches the setter, and every setter refuses empty
        // text, so it stops the load instead of restoring a default.
        if (SetResult problem = spec.set(settings, *value)) {
            return ConfigError{variable, 0, std::string(spec.name), std::move(*problem)};
        }
    }
    return std::nullopt;
}

SettingsResult LoadSettings(const ConfigSources& sources) {
    Settings settings = BuiltInSettings(sources.environment, sources.names);
    if (auto error = ApplyFile(settings, sources.defaultsFile)) {
        return std::move(*error);
    }

    std::string userFileUsed = "none";
    if (sources.userFile) {
        // No existence check here: a file the user named must be there, and ApplyFile reports it
        // when it is not.
        if (auto error = ApplyFile(settings, *sources.userFile)) {
            return std::move(*error);
        }
        userFileUsed = sources.userFile->string();
    } else if (const auto userFile = DefaultUserConfigFile(sources.environment, sources.names)) {
        // Most players never write one, so only a file that is there but unreadable is an error.
        std::error_code ec;
        if (fs::exists(*userFile, ec)) {
            if (auto error = ApplyFile(settings, *userFile)) {
                return std::move(*error);
            }
            userFileUsed = userFile->string();
        }
    }

    if (auto error = ApplyEnvironment(settings, sources.environment, sources.names)) {
        return std::move(*error);
    }
    // Must follow the environment layer, or a key given only by a variable would be reported as
    // missing.
    if (auto error = CheckRequired(settings, sources.defaultsFile, sources.names.environmentPrefix)) {
        return std::move(*error);
    }
    spdlog::info("[config] settings loaded (defaults {}, user file {}); SDK key set, {} characters",
                 sources.defaultsFile.string(), userFileUsed, settings.ads.sdkKey.size());
    return settings;
}

// The views point at string literals in the table, so they outlive the returned vector.
std::vector<std::string_view> SettingNames() {
    std::vector<std::string_view> names;
    names.reserve(kSettings.size());
    for (const SettingSpec& spec : kSettings) {
        names.push_back(spec.name);
    }
    return names;
}

// The prefix is copied unchanged; only the setting's name is converted, e.g. "paths.save" to
// "PATHS_SAVE". As "." and "_" both end up as "_", names that differ only there would share a
// variable.
std::string EnvironmentVariableFor(std::string_view settingName, std::string_view prefix) {
    std::string variable(prefix);
    for (const char c : settingName) {
        variable += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return variable;
}

}  // namespace engine
