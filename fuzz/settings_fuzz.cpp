// The settings file (engine/config/ini_file.h and settings.h).
//
// Any bytes as a config file: reading it never crashes, and what it reads survives a round
// trip: its entries written back one a line as "key = value" read as the same entries, and
// applying that text over the built-in settings gives the same settings (or fails on the same
// setting with the same words) as the original text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/config/ini_file.h"
#include "engine/config/settings.h"
#include "fuzz_check.h"

namespace {

const engine::EnvironmentLookup kNoEnvironment = [](const std::string&) { return std::optional<std::string>(); };

std::optional<engine::ConfigError> Apply(engine::Settings& settings, std::string_view text) {
    return engine::ApplyConfigText(settings, text, "fuzz.ini");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::ParseIni(text, "fuzz.ini");
    if (const auto* error = std::get_if<engine::ConfigError>(&parsed)) {
        fuzz::Check(error->line >= 1 && !error->Text().empty(), "an error names its line", text);
        return 0;
    }
    const auto& entries = std::get<std::vector<engine::IniEntry>>(parsed);
    // "\r\n" ends: a value that ends in a carriage return keeps it only when one more follows.
    std::string written;
    for (const engine::IniEntry& entry : entries) written += entry.key + " = " + entry.value + "\r\n";
    const auto again = engine::ParseIni(written, "again.ini");
    fuzz::Check(std::holds_alternative<std::vector<engine::IniEntry>>(again), "written entries read again", written);
    const auto& entriesAgain = std::get<std::vector<engine::IniEntry>>(again);
    fuzz::Check(entriesAgain.size() == entries.size(), "as many entries", written);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        fuzz::Check(entriesAgain[i].key == entries[i].key, "the same key", written);
        fuzz::Check(entriesAgain[i].value == entries[i].value, "the same value", written);
        fuzz::Check(entries[i].line >= 1 && (i == 0 || entries[i].line > entries[i - 1].line), "lines in order", text);
    }

    engine::Settings first = engine::BuiltInSettings(kNoEnvironment, engine::ConfigNames{"fuzzed", "FUZZED_"});
    engine::Settings second = first;
    const auto firstError = Apply(first, text);
    const auto secondError = Apply(second, written);
    fuzz::Check(firstError.has_value() == secondError.has_value(), "both texts apply, or neither", text);
    if (firstError) {
        fuzz::Check(firstError->setting == secondError->setting && firstError->message == secondError->message,
                    "the same setting fails with the same words", text);
    } else {
        fuzz::Check(first == second, "the same settings", text);
    }
    return 0;
}
