/*
 * Rasterises shapes and soft shades into a float RGBA buffer and converts it to bytes at the end.
 * Fill and Soft both walk the pixels through Each, which hands them a point in picture units, and
 * blend their result with Over, so later calls land on top of earlier ones. The free functions
 * supply the distances and lighting that callers use inside their formulas. Colours stay in
 * straight alpha throughout, and clamping to the byte range waits until Finish.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine::paint {

Rgba Grey(float g, float a) { return {g, g, g, a}; }

Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// t is not clamped, so values outside 0..1 extrapolate past the two colours.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

void Over(Rgba& dst, const Rgba& src) {
    const float a = src.a + dst.a * (1.0f - src.a);
    // Leaves the colour untouched when both alphas are zero, which also avoids dividing by zero
    // below.
    if (a <= 0.0f) return;
    // Straight colours are weighted by their alpha and divided by the total. White at alpha 0.5
    // over opaque black gives a = 1, keep = 0.5 and a grey of 0.5.
    const float keep = dst.a * (1.0f - src.a);
    dst.r = (src.r * src.a + dst.r * keep) / a;
    dst.g = (src.g * src.a + dst.g * keep) / a;
    dst.b = (src.b * src.a + dst.b * keep) / a;
    dst.a = a;
}

}  // namespace

Painter::Painter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Rgba{1, 1, 1, 0}) {}

// The width spans 2 units, so 128 pixels give 1/64 each. The same step serves both axes, which
// keeps pixels square in pictures of any proportion.
float Painter::PixelUnits() const { return 2.0f / static_cast<float>(width_); }

float Painter::HalfHeight() const { return static_cast<float>(height_) / static_cast<float>(width_); }

template <class Visit>
void Painter::Each(Visit visit) {
    const float px = PixelUnits();
    for (int y = 0; y < height_; ++y) {
        // Samples pixel centres and flips y, as row 0 is the top. In a 4 x 4 picture, row 0 lies
        // at y = 0.75 and row 3 at -0.75.
        const float py = (static_cast<float>(height_) * 0.5f - (static_cast<float>(y) + 0.5f)) * px;
        for (int x = 0; x < width_; ++x) {
            const float ux = ((static_cast<float>(x) + 0.5f) - static_cast<float>(width_) * 0.5f) * px;
            visit(Point{ux, py}, pixels_[static_cast<std::size_t>(y * width_ + x)]);
        }
    }
}

void Painter::Fill(const std::function<float(Point)>& sdf, const std::function<Rgba(Point)>& shade) {
    const float px = PixelUnits();
    Each([&](Point p, Rgba& dst) {
        // A point on the outline gets 0.5, half a pixel inside gets 1 and half a pixel outside
        // gets 0. This needs sdf to return true distances; a scaled one would blur or harden the
        // edge.
        const float coverage = std::clamp(0.5f - sdf(p) / px, 0.0f, 1.0f);
        if (coverage <= 0.0f) return;
        Rgba src = shade(p);
        src.a *= coverage;
        Over(dst, src);
    });
}

void Painter::Fill(const std::function<float(Point)>& sdf, Rgba color) {
    Fill(sdf, [color](Point) { return color; });
}

void Painter::Soft(const std::function<Rgba(Point)>& shade) {
    Each([&](Point p, Rgba& dst) {
        const Rgba src = shade(p);
        if (src.a > 0.0f) Over(dst, src);
    });
}

LookPicture Painter::Finish() const {
    LookPicture picture{width_, height_, std::vector<std::uint8_t>(pixels_.size() * 4)};
    // Shades may leave 0..1, so the clamp comes before the cast to keep bytes from wrapping; 0.5
    // rounds to 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        picture.rgba[i * 4 + 0] = byte(pixels_[i].r);
        picture.rgba[i * 4 + 1] = byte(pixels_[i].g);
        picture.rgba[i * 4 + 2] = byte(pixels_[i].b);
        picture.rgba[i * 4 + 3] = byte(pixels_[i].a);
    }
    return picture;
}

float Circle(Point p, Point c, float r) { return glm::length(p - c) - r; }

float Box(Point p, Point c, Point half, float radius) {
    // The box is shrunk by the radius and the distance then reduced by it, which rounds the
    // corners without growing the box. The length term measures outside points, the min term
    // inside ones.
    const Point q = glm::abs(p - c) - half + Point{radius, radius};
    return glm::length(glm::max(q, Point{0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(Point p, Point a, Point b, float r) {
    const Point pa = p - a, ba = b - a;
    // Position of the nearest point along the segment, held between its ends. The points a and b
    // must differ, since their squared distance is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float Polygon(Point p, std::span<const Point> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last point, so the first edge closes the outline.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Point e = v[j] - v[i];
        const Point w = p - v[i];
        const Point b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Counts crossings of a horizontal ray to find the sign. One end of each edge is inclusive
        // and the other exclusive, so a corner shared by two edges is not counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // d holds a squared distance through the loop, so one root at the end is enough.
    return s * std::sqrt(d);
}

// The list must hold at least one distance, as std::min requires.
float Union(std::initializer_list<float> ds) { return std::min(ds); }

std::array<Point, 10> StarPoints(Point c, float outer, float inner) {
    std::array<Point, 10> points{};
    for (int i = 0; i < 10; ++i) {
        // Starts straight up at a quarter turn and steps 36 degrees, even indices being tips and
        // odd ones notches.
        const float angle = 1.5707963f + static_cast<float>(i) * 0.62831853f;
        const float r = i % 2 == 0 ? outer : inner;
        points[static_cast<std::size_t>(i)] = c + Point{std::cos(angle), std::sin(angle)} * r;
    }
    return points;
}

float SphereLight(Point p, Point c, float radius) {
    const Point q = (p - c) / radius;
    // Height of a unit sphere above the disc; the max keeps the root real for points beyond the
    // rim.
    const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
    const glm::vec3 n{q.x, q.y, z};
    const glm::vec3 light = glm::normalize(glm::vec3{-0.45f, 0.55f, 0.75f});
    return std::max(0.0f, glm::dot(n, light));
}

void Shine(Painter& paint, Point c, float radius, float strength) {
    paint.Soft([=](Point p) {
        // Fades with the square of the distance left: halfway out, the alpha is a quarter of
        // strength.
        const float t = std::max(0.0f, 1.0f - glm::length(p - c) / radius);
        return Rgba{1, 1, 1, strength * t * t};
    });
}

}  // namespace engine::paint
