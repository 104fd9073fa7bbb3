#pragma once
// What is wrong with the configuration, precise enough for the player to fix it: the file and
// line (or the environment variable) and the setting. The loader returns it instead of throwing;
// the program prints Text() and exits with code 2.

#include <string>

namespace engine {

struct ConfigError {
    std::string source;   // the file's path, or the environment variable's name
    int line = 0;         // 1-based line in the file; 0 when the error belongs to no line
    std::string setting;  // the setting concerned, e.g. "ads.fill_rate"; empty when unknown
    std::string message;  // what is wrong, in English; never contains a secret value

    // One line for the terminal, e.g. "config.ini:4: ads.fill_rate: 1.5 is out of range (0 to 1)".
    [[nodiscard]] std::string Text() const;
};

}  // namespace engine
