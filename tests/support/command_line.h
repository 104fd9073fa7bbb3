#pragma once
// What a refused command line says: the first line of its message, after checking that it gives
// exit code 2 with the usage (the engine's checks and the game's options refuse alike).

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/app/options.h"

namespace test_support {

// The first line of the refusal `parsed` of `args`; a failure of the test when it was accepted,
// or when its exit code or usage is wrong.
inline std::string RefusalLine(const std::variant<engine::AppOptions, engine::ParseExit>& parsed,
                               const std::vector<std::string>& args) {
    if (!std::holds_alternative<engine::ParseExit>(parsed)) {
        ADD_FAILURE() << "accepted " << testing::PrintToString(args);
        return {};
    }
    const auto& exit = std::get<engine::ParseExit>(parsed);
    EXPECT_EQ(exit.exitCode, 2) << exit.message;
    EXPECT_NE(exit.message.find("Usage"), std::string::npos) << exit.message;
    return exit.message.substr(0, exit.message.find('\n'));
}

}  // namespace test_support
