/*
 * Checks that haptic pulses reach a controller's motors at the right strength, and that a recorder
 * keeps them when there is no hardware. A virtual SDL pad takes the place of the device: Pulse
 * goes through SDL to the pad's callback, which appends the strengths to a list the test reads.
 * The joystick subsystem must be running before a pad attaches. SDL counts references to it, so
 * the fixture's own and the haptics' must both be given back.
 */
#include "engine/services/haptics.h"

#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// One call as the pad's callback received it, with motor strengths on SDL's scale of 0 to 65535.
struct Rumble {
    Uint16 low;
    Uint16 high;
};

// A virtual game controller whose motors report to the test.
class VirtualController {
public:
    // SDL keeps the address of this object for the callback, so it must stay in place while
    // attached; that is why copying is deleted below. A failure shows up as a negative index,
    // which tests check through Attached.
    VirtualController() {
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version field doesn't match.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = this;
        // A lambda without captures converts to the C function pointer SDL expects, so the object
        // arrives through userdata. Returning 0 reports success.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualController*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        index_ = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualController() { Detach(); }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    [[nodiscard]] bool Attached() const { return index_ >= 0; }
    // May be called twice, as when a test unplugs the pad early and the destructor follows;
    // resetting the index makes the second call do nothing.
    void Detach() {
        if (index_ >= 0) {
            SDL_JoystickDetachVirtual(index_);
            index_ = -1;
        }
    }

    std::vector<Rumble> rumbles;

private:
    int index_ = -1;
};

// The test's own reference on the subsystem, so attaching works before the haptics open theirs.
class SdlRumbleHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the count below, as SDL lists no joysticks until the subsystem runs.
        // TearDown also runs after a skip, so the reference is returned then too.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) {
            GTEST_SKIP() << "a real controller is plugged in; it would be the one that rumbles";
        }
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
};

TEST_F(SdlRumbleHapticsTest, DrivesTheMotorsFromIntensityAndSharpness) {
    VirtualController pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    SdlRumbleHaptics haptics;

    haptics.Pulse(1.0f, 0.0f);
    haptics.Pulse(0.5f, 0.5f);
    haptics.Pulse(2.0f, -1.0f);  // clamped to (1, 0)
    // Zero intensity is still sent on as a rumble of (0, 0), which is why four calls are expected.
    haptics.Pulse(0.0f, 1.0f);

    ASSERT_TRUE(haptics.HasController());
    ASSERT_EQ(pad.rumbles.size(), 4u);
    EXPECT_EQ(pad.rumbles[0].low, 65535);
    EXPECT_EQ(pad.rumbles[0].high, 0);
    // Half of 65535 is 32767.5, rounded to 32768. The fast motor gets 0.5 x 0.5 x 65535 =
    // 16383.75, rounded to 16384.
    EXPECT_EQ(pad.rumbles[1].low, 32768);
    EXPECT_EQ(pad.rumbles[1].high, 16384) << "the fast motor runs at sharpness x intensity";
    EXPECT_EQ(pad.rumbles[2].low, 65535);
    EXPECT_EQ(pad.rumbles[2].high, 0);
    EXPECT_EQ(pad.rumbles[3].low, 0);
    EXPECT_EQ(pad.rumbles[3].high, 0);
}

// One haptics object lives through all three states, so a pulse with no pad must not stop a later
// one from finding it.
TEST_F(SdlRumbleHapticsTest, PicksUpAControllerPluggedInLaterAndLetsGoOfARemovedOne) {
    SdlRumbleHaptics haptics;
    haptics.Pulse(1.0f, 1.0f);
    EXPECT_FALSE(haptics.HasController());

    {
        VirtualController pad;
        ASSERT_TRUE(pad.Attached()) << SDL_GetError();
        SDL_PumpEvents();
        haptics.Pulse(1.0f, 1.0f);
        EXPECT_TRUE(haptics.HasController());
        EXPECT_EQ(pad.rumbles.size(), 1u);
        pad.Detach();
        SDL_PumpEvents();
        // The pad object outlives its detachment, so its list can still be read; it must stay at
        // one entry.
        haptics.Pulse(1.0f, 1.0f);
        EXPECT_FALSE(haptics.HasController());
        EXPECT_EQ(pad.rumbles.size(), 1u);
    }
}

// Uses no fixture, so the haptics alone start the subsystem. The inner block makes their
// destructor run before the last check.
TEST(SdlRumbleHapticsWithoutSdlTest, QuietlyDoesNothingAndNeverStartsVideo) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    {
        SdlRumbleHaptics haptics;
        haptics.Pulse(1.0f, 1.0f);
        EXPECT_FALSE(haptics.HasController());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the haptics give back their subsystem reference";
}

// A headless run's recorder keeps the newest pulses within its bound and counts every one.
TEST(RecordingHapticsTest, ABoundedRecorderKeepsTheNewestAndCountsThemAll) {
    RecordingHaptics unbounded;
    RecordingHaptics bounded(3);
    for (int i = 1; i <= 10; ++i) {
        unbounded.Pulse(0.1f * static_cast<float>(i), 0.5f);
        bounded.Pulse(0.1f * static_cast<float>(i), 0.5f);
        EXPECT_GE(bounded.Pulses().size(), std::min<std::size_t>(3, static_cast<std::size_t>(i)));
        // The recorder may hold more than its bound of 3 between trims, but must stay under twice
        // that, so 3, 4 or 5 pulses are all fine here.
        EXPECT_LT(bounded.Pulses().size(), 6u);
        EXPECT_EQ(bounded.Pulses().back(), unbounded.Pulses().back()) << "the newest is kept";
    }
    EXPECT_EQ(unbounded.Pulses().size(), 10u);
    EXPECT_EQ(bounded.Count(), 10u);
    EXPECT_EQ(unbounded.Count(), 10u);
}

}  // namespace
}  // namespace engine
