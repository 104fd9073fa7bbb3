#pragma once
// Painting a look's picture on the CPU (no window needed, so tests can look at the result): a
// Painter covers shapes given as signed distances, and the shapes and colour helpers below are
// what the engine's own looks are made of. A game paints its looks with the same tools and
// registers them (looks.h).
//
// Shapes are written in picture units: x from -1 (left edge) to 1 (right edge), y up, the
// picture's centre at the origin; a picture taller than wide reaches further in y. A signed
// distance is negative inside the shape. Coverage is the distance in pixels through a one-pixel
// ramp, so every edge is smooth at any size.
//
//   using namespace engine::paint;
//   Painter paint(128, 128);
//   paint.Fill([](Point p) { return Circle(p, {0, 0}, 0.9f); }, Grey(1.0f));
//   engine::LookPicture picture = paint.Finish();

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/looks.h"

namespace engine::paint {

using Point = Vec2;

// A straight-alpha colour of the painter (the engine's Color would do, but the painter needs
// none of its meaning and reads better with short names).
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// Grey `g` (0 black, 1 white) at alpha `a`.
Rgba Grey(float g, float a = 1.0f);
// Each channel of `c` times `k`, alpha kept.
Rgba Scale(Rgba c, float k);
// From `a` (t = 0) to `b` (t = 1), alpha too.
Rgba Mix(Rgba a, Rgba b, float t);

class Painter {
public:
    // A `width` x `height` picture of transparent white (soft edges of a tinted picture blend
    // towards the tint, not black). Both sizes must be at least 1.
    Painter(int width, int height);

    // The size of one pixel in picture units.
    [[nodiscard]] float PixelUnits() const;
    // How far the picture reaches up from its centre, in picture units (1 for a square picture).
    [[nodiscard]] float HalfHeight() const;

    // Covers the inside of `sdf` with `shade` at each point, over what is painted already.
    void Fill(const std::function<float(Point)>& sdf, const std::function<Rgba(Point)>& shade);
    // Covers the inside of `sdf` with one colour.
    void Fill(const std::function<float(Point)>& sdf, Rgba color);
    // Covers the picture with `shade` whose alpha alone gives the shape (glows, soft dots).
    void Soft(const std::function<Rgba(Point)>& shade);

    // The picture painted so far, as 8-bit straight RGBA (the painter can go on painting).
    [[nodiscard]] LookPicture Finish() const;

private:
    template <class Visit>
    void Each(Visit visit);

    int width_, height_;
    std::vector<Rgba> pixels_;
};

// ---- signed distances (negative inside), in picture units ----

// A disc of radius `r` around `c`.
float Circle(Point p, Point c, float r);
// A box of half-size `half` around `c`, its corners rounded by `radius`.
float Box(Point p, Point c, Point half, float radius = 0.0f);
// A capsule: the segment from `a` to `b` widened by `r`.
float Capsule(Point p, Point a, Point b, float r);
// A polygon through the points `v` (either winding; at least three points).
float Polygon(Point p, std::span<const Point> v);
// The inside of any of `ds` (the nearest of the distances).
float Union(std::initializer_list<float> ds);

// The ten corners of a five-pointed star around `c`, a point straight up: tips at `outer`,
// notches at `inner`. A Polygon of them is the star.
std::array<Point, 10> StarPoints(Point c, float outer, float inner);

// ---- light ----

// Grey (0 to 1) from a sphere's lighting at `p` inside a disc of `radius` around `c`: lit from
// the top left.
float SphereLight(Point p, Point c, float radius);
// Paints a soft white highlight of `radius` at `c`, `strength` alpha at its middle.
void Shine(Painter& paint, Point c, float radius, float strength);

}  // namespace engine::paint
