/*
 * Fills the empty names in an order that matters: title and folder copy the program's name, so
 * that is settled first, and the prefix comes from the folder.
 */
#include "engine/app/game_hooks.h"

#include <cctype>

namespace engine {

GameNames ResolvedNames(const GameHooks& game, const std::vector<std::string>& args) {
    GameNames names = game.names;
    if (names.program.empty() && !args.empty()) names.program = std::filesystem::path(args[0]).filename().string();
    if (names.title.empty()) names.title = names.program;
    if (names.config.folder.empty()) names.config.folder = names.program;
    if (names.config.environmentPrefix.empty()) {
        // Folder "my-game2" gives "MY_GAME2_"; the casts are needed because std::isalnum and
        // std::toupper are undefined for a negative char.
        for (const char c : names.config.folder)
            names.config.environmentPrefix += std::isalnum(static_cast<unsigned char>(c))
                                                  ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                                  : '_';
        names.config.environmentPrefix += '_';
    }
    return names;
}

}  // namespace engine
