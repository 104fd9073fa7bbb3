#pragma once
// How long a window's frames take to draw and show (the frame drawn, the shots due, the present):
// the one figure that compares the native window with the page on the same field. The window's
// run logs it at its end; the page reads it through the page's probe.

#include <algorithm>

namespace engine {

struct DrawCosts {
    long frames = 0;       // frames drawn and shown since the last Reset
    double seconds = 0.0;  // their drawing and showing, in all
    double slowest = 0.0;  // the slowest one

    // Counts one frame that took `took` seconds.
    void Add(double took) {
        ++frames;
        seconds += took;
        slowest = std::max(slowest, took);
    }
    // Milliseconds a frame on average; 0 before any.
    [[nodiscard]] double MeanMs() const { return frames > 0 ? 1000.0 * seconds / static_cast<double>(frames) : 0.0; }
    // Starts counting again (after a warm-up, say).
    void Reset() { *this = DrawCosts{}; }
};

}  // namespace engine
