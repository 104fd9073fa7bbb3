#pragma once
// Quoting text that comes from outside (a script's word, a command-line argument, a setting, a
// file name) in a message, safely: no control sequence reaches the terminal and no long word
// floods it.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Outside text (a script's word, a command-line argument, a file name) made fit to quote in a
// message: valid UTF-8 stays as it is; NUL, other control characters and bytes that are not
// UTF-8 show as \xNN; a text of more than `maxCharacters` characters is cut there and ends in
// "...". The result is the caller's.
std::string PrintableExcerpt(std::string_view text, std::size_t maxCharacters = 40);

}  // namespace engine
