#pragma once
// The game's own command-line options. The engine parses the whole command line; the game
// declares its options (a name, the value's name and a line of help each) and reads and checks
// the texts given to them once the engine's own options have passed their checks. A problem the
// game finds is told like the engine's: "PROGRAM: " + the problem, the usage, exit code 2.
//
//   hooks.options = {{"--report", "FILE", "With --autoplay: write one CSV row per minute of play to FILE"}};
//   hooks.readOptions = [&mine](const GameArguments& given, const AppOptions& app) {
//       return mine.Read(given, app);  // "" or "--report needs --autoplay STRATEGY: ..."
//   };

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AppOptions;

// One option of the game; every game option takes one value.
struct GameOption {
    std::string name;       // with its dashes: "--report"
    std::string valueName;  // what --help calls its value: "FILE"
    std::string help;       // its line in --help
};

// The texts given to the game's options on one command line (the parser refuses an option given
// twice, as it refuses the engine's).
class GameArguments {
public:
    // The text given to `name` ("--report"), or nothing when the option was not given.
    [[nodiscard]] std::optional<std::string> Value(std::string_view name) const;
    // True when `name` was given (an empty text counts).
    [[nodiscard]] bool Given(std::string_view name) const { return given_.find(name) != given_.end(); }
    // Records that `name` was given `text`; the parser calls it.
    void Set(const std::string& name, std::string text) { given_[name] = std::move(text); }

private:
    std::map<std::string, std::string, std::less<>> given_;
};

// Reads and checks the game's options (`given`) beside the engine's (`app`, already checked), and
// keeps what they ask for where the game wants it. Returns "" when they are good, else the
// problem in one line ("--seeds needs --headless: ..."). Called once for every command line that
// reaches it, with or without game options, so the game forgets an earlier line's values.
using GameOptionsReader = std::function<std::string(const GameArguments& given, const AppOptions& app)>;

// Why a file that an option names could never be written: its folder does not exist, or it names
// a folder, a link, a device, a pipe or a socket (the game writes only a regular file or a new
// one, engine/files/file_target.h). Nothing when it could be.
std::optional<std::string> OutputFileProblem(const std::string& file);

// `text` as a message quotes an argument: in double quotes, cut short, binary bytes as escapes.
std::string QuotedArgument(const std::string& text);

}  // namespace engine
