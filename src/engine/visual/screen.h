#pragma once
// The screen the game is shown on: its size in pixels and its safe area, one per engine
// (`engine.Extension<Screen>()`). The app sets both from the window (and again when the window
// changes); tests set them directly. Headless runs keep the defaults: a 1080 x 1920 portrait
// screen whose safe area is the whole screen.
//
// Screen coordinates are pixels with the origin at the TOP-LEFT corner of the screen, x growing
// to the right and y growing DOWN (SDL's convention). A pixel's centre is at (i + 0.5, j + 0.5);
// the screen spans [0, width] x [0, height]. Touches, the camera's screen points, the overlay's
// boxes and the safe area all use these coordinates.

#include "engine/core/math.h"
#include "engine/visual/rect.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    // Width of the screen in pixels (>= 1).
    [[nodiscard]] int Width() const { return width_; }
    // Height of the screen in pixels (>= 1).
    [[nodiscard]] int Height() const { return height_; }
    // (Width, Height) as floats.
    [[nodiscard]] Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Width divided by height (0.5625 for the default 9:16 portrait screen).
    [[nodiscard]] float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    // Sets the size in pixels and resets the safe area to the whole screen (set it again after
    // this if the device has one). A size below 1 (a minimised window) logs a warning and counts
    // as 1.
    void SetSize(int width, int height);

    // The part of the screen no notch, rounded corner or system bar covers, in screen pixels.
    // It may reach past the screen's edges if the device reports it so; it is kept as given.
    [[nodiscard]] Rect SafeArea() const { return safeArea_; }
    // Sets the safe area (screen pixels, top-left origin), kept until the next SetSize.
    void SetSafeArea(Rect area) { safeArea_ = area; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    Rect safeArea_{0, 0, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
};

}  // namespace engine
