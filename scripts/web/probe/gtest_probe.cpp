// Checks that GoogleTest and GoogleMock built for wasm32 run under node, found through CTest's
// discovery with the toolchain's emulator: a matcher and an exception that crosses the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(WebGoogleTest, MatchersAndExceptionsWork) {
    EXPECT_THAT(std::string("beamfall"), ::testing::StartsWith("beam"));
    EXPECT_THROW(throw std::runtime_error("thrown"), std::runtime_error);
}
