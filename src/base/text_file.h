#pragma once
// Reading a whole authored file (the records of data/, core/authored_records.h) as one text.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// The bytes of the file at `path`, or nothing when it cannot be opened.
inline std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
