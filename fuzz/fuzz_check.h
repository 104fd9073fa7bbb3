#pragma once
// What every fuzz target shares: a failed property stops the run the way a crash does, so
// libFuzzer keeps the input that broke it, and the log is silenced, so that the warnings bad input
// earns (each one correct) do not slow the run down.

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

// Stops the run with `what` and the text it concerns when `holds` is false.
inline void Check(bool holds, const char* what, std::string_view text = {}) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n  text (%zu bytes): \"", what, text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') std::fputc(byte, stderr);
        else std::fprintf(stderr, "\\x%02X", byte);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

// True when `text` holds no control character (below 0x20 or 0x7F), the test of a line fit for
// a terminal.
inline bool Printable(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

inline void Silence() { spdlog::set_level(spdlog::level::off); }

}  // namespace fuzz
