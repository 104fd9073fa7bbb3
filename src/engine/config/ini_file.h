#pragma once
// The text form of our configuration files: one setting a line, "key = value". Blank lines and
// lines whose first visible character is "#" are ignored (a "#" later in a line belongs to the
// value). A "[section]" line prefixes the keys after it: "[ads]" then "sdk_key = …" gives
// "ads.sdk_key". Keys and section names are letters, digits, "_" and "."; values are taken as
// they stand, without surrounding blanks. Windows line ends and a UTF-8 byte-order mark are
// accepted. A key may appear once per file.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/config/config_error.h"

namespace engine {

struct IniEntry {
    std::string key;    // with its section, e.g. "ads.sdk_key"
    std::string value;  // may be empty
    int line = 0;       // 1-based
};

// Splits `text` into its entries in file order, or returns the first malformed line's error,
// with `source` (the file's path) as its source.
std::variant<std::vector<IniEntry>, ConfigError> ParseIni(std::string_view text, const std::string& source);

}  // namespace engine
