/*
 * Walks the text line by line, carrying the current section forward and joining it to each key,
 * and stops at the first line it cannot accept. An error replaces the whole result, so the caller
 * gets either a complete list of entries or none. Names are checked here for their form only;
 * whether a setting exists is for the caller to decide.
 */
#include "engine/config/ini_file.h"

#include <map>

namespace engine {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Dots at the ends are refused because section and key are joined with one: section "ads." and key
// "x" would give "ads..x".
bool IsName(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') {
        return false;
    }
    for (const char c : text) {
        if (!IsNameChar(c)) {
            return false;
        }
    }
    return true;
}

std::string Qualified(const std::string& section, std::string_view key) {
    return section.empty() ? std::string(key) : section + "." + std::string(key);
}

}  // namespace

std::variant<std::vector<IniEntry>, ConfigError> ParseIni(std::string_view text, const std::string& source) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }

    std::vector<IniEntry> entries;
    std::map<std::string, int> firstLine;
    std::string section;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the numbers match those in an
        // editor.
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (raw.ends_with('\r')) {
            raw.remove_suffix(1);
        }
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        auto error = [&](std::string setting, std::string message) {
            return ConfigError{source, lineNumber, std::move(setting), std::move(message)};
        };

        if (line.front() == '[') {
            // "[" alone and "[]" both give an empty name, which IsName refuses; "[ ads ]" gives
            // "ads".
            const std::string_view name = line.ends_with(']') ? Trim(line.substr(1, line.size() - 2)) : "";
            if (!IsName(name)) {
                return error("", "malformed section header: write it as \"[name]\"");
            }
            section = std::string(name);
            continue;
        }

        // The first "=" splits the line, so "a = b = c" gives key "a" and value "b = c".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            // Name the setting only when the first word looks like one: the line might be a
            // pasted secret, which must not reach the terminal.
            const std::string_view word = line.substr(0, line.find_first_of(" \t"));
            const bool looksLikeName = IsName(word) && word.size() <= 40;
            return error(looksLikeName ? Qualified(section, word) : "",
                         "missing \"=\": write settings as \"key = value\"");
        }
        const std::string_view key = Trim(line.substr(0, equals));
        if (!IsName(key)) {
            return error("", "malformed key before \"=\": use letters, digits, \"_\" and \".\"");
        }
        std::string fullKey = Qualified(section, key);
        // The joined key is what must be unique, so "ads.x" before any section clashes with "x"
        // under "[ads]". emplace leaves an existing entry as it was, so `previous` still holds the
        // first line.
        const auto [previous, inserted] = firstLine.emplace(fullKey, lineNumber);
        if (!inserted) {
            return error(fullKey, "set twice (first on line " + std::to_string(previous->second) + ")");
        }
        entries.push_back(IniEntry{std::move(fullKey), std::string(Trim(line.substr(equals + 1))), lineNumber});
    }
    return entries;
}

}  // namespace engine
