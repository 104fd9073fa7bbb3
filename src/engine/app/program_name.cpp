/*
 * Keeps one name for the whole program and puts it before each problem told on stderr.
 */
#include "engine/app/program_name.h"

#include <cstdio>

namespace engine {

namespace {

std::string& Name() {
    static std::string name;
    return name;
}

}  // namespace

void NameProgram(std::string_view name) {
    if (!name.empty()) Name() = name;
}

const std::string& ProgramName() { return Name(); }

void TellProblem(std::string_view text) {
    // The length is passed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s: %.*s\n", Name().c_str(), static_cast<int>(text.size()), text.data());
}

}  // namespace engine
