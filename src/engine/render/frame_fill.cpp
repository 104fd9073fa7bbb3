/*
 * Adds up and names the per-layer pixel counts of a frame, and measures how much of a convex shape
 * lies inside the output, which is the figure a draw adds to its layer.
 */
#include "engine/render/frame_fill.h"

#include <cmath>
#include <numeric>

namespace engine {

// The start value must be the double 0.0: an int 0 would make accumulate cut off fractions at
// every step.
double FrameFill::Total() const { return std::accumulate(pixels.begin(), pixels.end(), 0.0); }

const char* FrameFill::Name(FillLayer layer) {
    switch (layer) {
        case FillLayer::Backdrop: return "backdrop";
        case FillLayer::Lights: return "lights";
        case FillLayer::Sprites: return "sprites";
        case FillLayer::Lines: return "lines";
        case FillLayer::Particles: return "particles";
        case FillLayer::WorldTexts: return "world_texts";
        case FillLayer::Interface: return "interface";
        case FillLayer::InterfaceTexts: return "interface_texts";
        case FillLayer::Overlay: return "overlay";
    }
    return "?";
}

double CoveredPixels(std::span<const SDL_FPoint> corners, float width, float height) {
    // The polygon cut by each edge of the output in turn (Sutherland-Hodgman); a quad cut by four
    // edges gains at most four corners.
    constexpr std::size_t kMost = 24;
    // Fewer than three corners enclose no area. The upper limit of 20 leaves room in the fixed
    // buffers for the corners the four cuts can add.
    if (corners.size() < 3 || corners.size() > kMost - 4) return 0.0;
    SDL_FPoint a[kMost], b[kMost];
    std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) a[i] = corners[i];
    // Each edge keeps the side where inside(p) >= 0; `inside` is linear, so crossings interpolate.
    const auto cut = [&](auto inside) {
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const SDL_FPoint p = a[i], q = a[(i + 1) % n];
            const float dp = inside(p), dq = inside(q);
            if (dp >= 0.0f) b[m++] = p;
            if ((dp >= 0.0f) != (dq >= 0.0f)) {
                // The signs differ, so dp - dq is not zero. At the left edge, p.x = -10 and q.x =
                // 30 give t = 0.25, a crossing at x = 0.
                const float t = dp / (dp - dq);
                b[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            }
        }
        n = m;
        for (std::size_t i = 0; i < n; ++i) a[i] = b[i];
    };
    cut([](SDL_FPoint p) { return p.x; });
    cut([width](SDL_FPoint p) { return width - p.x; });
    cut([](SDL_FPoint p) { return p.y; });
    cut([height](SDL_FPoint p) { return height - p.y; });
    if (n < 3) return 0.0;
    double twice = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_FPoint p = a[i], q = a[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // The shoelace sum is twice the area, its sign set by the winding; abs accepts corners in
    // either direction.
    return std::abs(twice) * 0.5;
}

}  // namespace engine
