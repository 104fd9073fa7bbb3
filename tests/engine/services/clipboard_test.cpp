// The clipboard: SDL's needs the video subsystem a window's run has started and then keeps any
// text whole; the run's own holds what it was given.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/services/clipboard.h"

namespace {

TEST(Clipboard, SdlsTakesAndGivesBackTextOnlyWhileVideoRuns) {
    engine::SdlClipboard clipboard;
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U);
    EXPECT_FALSE(clipboard.SetText("no window yet"));
    EXPECT_FALSE(clipboard.Text().has_value());

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const std::string text = "BEAMFALL-SAVE-1:" + std::string(100'000, 'Z') + " h\xC3\xA9llo";
    EXPECT_TRUE(clipboard.SetText(text));
    EXPECT_EQ(clipboard.Text(), text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Clipboard, TheRunsOwnHoldsTheLastTextAndCanRefuse) {
    engine::MemoryClipboard clipboard;
    EXPECT_EQ(clipboard.Text(), std::nullopt);
    EXPECT_TRUE(clipboard.SetText("first"));
    EXPECT_TRUE(clipboard.SetText(""));
    EXPECT_EQ(clipboard.Text(), "") << "an empty text is a text";
    clipboard.SetWritable(false);
    EXPECT_FALSE(clipboard.SetText("refused"));
    EXPECT_EQ(clipboard.Text(), "");
}

}  // namespace
