#include "engine/config/config_error.h"

namespace engine {

std::string ConfigError::Text() const {
    // Built by appending: GCC 12's -Wrestrict misfires on `":" + std::to_string(...)` at -O3.
    std::string text = source;
    if (line > 0) text.append(":").append(std::to_string(line));
    text.append(": ");
    if (!setting.empty()) text.append(setting).append(": ");
    return text.append(message);
}

}  // namespace engine
