#pragma once
// Turns SDL's key presses into the input system's keys (input.h's Key): Escape, from the keyboard
// or a phone's back button (SDL reports that as AC Back). A key held down repeats in SDL; the
// repeats are not presses.

union SDL_Event;

namespace engine {

class InputSystem;

// Feeds one SDL event; true when it was the press of a key the engine knows (queued on `input`).
bool FeedSdlKey(const SDL_Event& event, InputSystem& input);

}  // namespace engine
