#include "engine/config/config_error.h"

namespace engine {

std::string ConfigError::Text() const {
    std::string text = source;
    if (line > 0) {
        text += ":" + std::to_string(line);
    }
    text += ": ";
    if (!setting.empty()) {
        text += setting + ": ";
    }
    return text + message;
}

}  // namespace engine
