#include "engine/config/config_error.h"

#include "engine/core/printable.h"

namespace engine {

std::string ConfigError::Text() const {
    // Built by appending: GCC 12's -Wrestrict misfires on `":" + std::to_string(...)` at -O3.
    std::string text = source;
    if (line > 0) text.append(":").append(std::to_string(line));
    text.append(": ");
    // The setting's name is the file's own word: shown safely, and cut, like any outside text.
    if (!setting.empty()) text.append(PrintableExcerpt(setting)).append(": ");
    return text.append(message);
}

}  // namespace engine
