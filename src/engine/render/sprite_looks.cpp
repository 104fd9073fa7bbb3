/*
 * Paints sprite pictures from formulas, with no image files. A name is looked up in one table,
 * whose entry gives a paint function and a drawing style. The paint function makes a Painter, lays
 * shapes over each other from back to front, and Finish turns the float pixels into RGBA bytes.
 * Hard shapes are signed distance functions combined with min and max, while soft ones give their
 * alpha directly. Nothing is cached here, so asking for a look twice paints it twice.
 */
#include "engine/render/sprite_looks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::render_detail {

namespace {

using P = glm::vec2;

// A straight-alpha colour of the painter (the engine's Color would do, but the painter needs
// none of its meaning and reads better with short names).
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

Rgba Grey(float g, float a = 1.0f) { return {g, g, g, a}; }

// Shapes are written in picture units: x from -1 (left edge) to 1 (right edge), y up, the
// picture's centre at the origin; a picture taller than wide reaches further in y. Coverage is
// the signed distance in pixels through a one-pixel ramp, so every edge is smooth at any size.
class Painter {
public:
    // The product is taken as int before the cast, so both sizes must be positive and their
    // product must fit; the largest picture here is 256 x 256.
    Painter(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {
        // Transparent white: a tinted picture's soft edges blend towards the tint, not black.
        for (Rgba& p : pixels_) p = {1, 1, 1, 0};
    }

    // The size of one pixel in picture units: the width spans 2 units, so 128 pixels give
    // 0.015625. It serves for y too, which keeps circles round in pictures that are not square.
    [[nodiscard]] float PixelUnits() const { return 2.0f / static_cast<float>(width_); }
    // The largest |y| inside the picture: 4 for 64 x 256, 0.5 for 256 x 128.
    [[nodiscard]] float HalfHeight() const { return static_cast<float>(height_) / static_cast<float>(width_); }

    // Covers the inside of `sdf` (negative inside, picture units) with `shade` at each point.
    void Fill(const std::function<float(P)>& sdf, const std::function<Rgba(P)>& shade) {
        const float px = PixelUnits();
        Each([&](P p, Rgba& dst) {
            // A pixel centre on the edge gets 0.5, one half a pixel inside gets 1 and one half a
            // pixel outside gets 0. A quarter pixel outside gives 0.5 - 0.25 = 0.25.
            const float coverage = std::clamp(0.5f - sdf(p) / px, 0.0f, 1.0f);
            // Leaving before `shade` is called means shades run only inside the shape or less than
            // half a pixel outside it, so they need no sensible value elsewhere.
            if (coverage <= 0.0f) return;
            Rgba src = shade(p);
            src.a *= coverage;
            Over(dst, src);
        });
    }
    void Fill(const std::function<float(P)>& sdf, Rgba color) {
        Fill(sdf, [color](P) { return color; });
    }
    // Covers the picture with `shade` whose alpha alone gives the shape (glows, soft dots).
    void Soft(const std::function<Rgba(P)>& shade) {
        Each([&](P p, Rgba& dst) {
            const Rgba src = shade(p);
            if (src.a > 0.0f) Over(dst, src);
        });
    }

    [[nodiscard]] LookPicture Finish() const {
        LookPicture picture{width_, height_, std::vector<std::uint8_t>(pixels_.size() * 4)};
        // The clamp must come before the cast, because shades may pass 1: Hero's body light
        // reaches 1.05, which would be 268 and wrap to a nearly black 12.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            picture.rgba[i * 4 + 0] = byte(pixels_[i].r);
            picture.rgba[i * 4 + 1] = byte(pixels_[i].g);
            picture.rgba[i * 4 + 2] = byte(pixels_[i].b);
            picture.rgba[i * 4 + 3] = byte(pixels_[i].a);
        }
        return picture;
    }

private:
    // Visits every pixel at its centre, row 0 being the top of the picture, so y is flipped here
    // and nowhere else. In a 128 x 128 picture the first pixel is at (-0.992, 0.992).
    template <class Visit>
    void Each(Visit visit) {
        const float px = PixelUnits();
        for (int y = 0; y < height_; ++y) {
            const float py = (static_cast<float>(height_) * 0.5f - (static_cast<float>(y) + 0.5f)) * px;
            for (int x = 0; x < width_; ++x) {
                const float ux = ((static_cast<float>(x) + 0.5f) - static_cast<float>(width_) * 0.5f) * px;
                visit(P{ux, py}, pixels_[static_cast<std::size_t>(y * width_ + x)]);
            }
        }
    }
    // Source-over for straight alpha: colours are weighted by alpha, then divided by the resulting
    // alpha. Half-transparent black over opaque white gives a = 1 and a grey of 0.5. Over an empty
    // pixel `keep` is 0, so the source colour is taken unchanged and the white of the empty
    // picture does not leak in.
    static void Over(Rgba& dst, const Rgba& src) {
        const float a = src.a + dst.a * (1.0f - src.a);
        // Both alphas are 0: there is nothing to mix, and the division below would be by zero.
        if (a <= 0.0f) return;
        const float keep = dst.a * (1.0f - src.a);
        dst.r = (src.r * src.a + dst.r * keep) / a;
        dst.g = (src.g * src.a + dst.g * keep) / a;
        dst.b = (src.b * src.a + dst.b * keep) / a;
        dst.a = a;
    }

    int width_, height_;
    std::vector<Rgba> pixels_;
};

// ---- signed distances (negative inside) ----

float Circle(P p, P c, float r) { return glm::length(p - c) - r; }

// `half` is the full half size with the rounding included: the box is shrunk by `radius`, then
// grown back by it. Half (0.82, 0.20) with radius 0.18 is a core of (0.64, 0.02) with 0.18 around
// it. Keep `radius` at or below the shorter half side, or the core gets a negative size. In the
// sum, the first term measures outside the core and the second inside it.
float Box(P p, P c, P half, float radius = 0.0f) {
    const P q = glm::abs(p - c) - half + P{radius, radius};
    return glm::length(glm::max(q, P{0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    // The nearest point's place along the segment, 0 at `a` and 1 at `b`; the clamp is what rounds
    // the ends. `a` and `b` must differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// The nearest edge gives the distance and the parity of edge crossings gives the sign, so the
// points may run either way round. Needs at least one point, and no two neighbours may be equal,
// since an edge of zero length divides by zero. Distances stay squared until the end, so one
// square root is enough.
float Polygon(P p, std::span<const P> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e = v[j] - v[i];
        const P w = p - v[i];
        const P b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Counts the edges that a horizontal ray from `p` crosses. An edge includes its lower end
        // but not its upper one, so a ray through a corner between a rising edge and the next
        // rising edge counts once, and level edges never count.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ten corners, 36 degrees apart from straight up, alternating between the two radii: point 0 is
// the top tip at `outer`, point 1 a notch at `inner`. The y extent above `c` is therefore exactly
// `outer`.
std::array<P, 10> StarPoints(P c, float outer, float inner) {
    std::array<P, 10> points{};
    for (int i = 0; i < 10; ++i) {
        const float angle = 1.5707963f + static_cast<float>(i) * 0.62831853f;
        const float r = i % 2 == 0 ? outer : inner;
        points[static_cast<std::size_t>(i)] = c + P{std::cos(angle), std::sin(angle)} * r;
    }
    return points;
}

// The smallest distance wins. Outside the shapes this is still the true distance, so subtracting a
// width from a union gives an even outline round all of it. The list must not be empty.
float Union(std::initializer_list<float> ds) { return std::min(ds); }

// Grey from a sphere's lighting at `p` inside a disc of `radius` around `c`: lit from the top left.
float SphereLight(P p, P c, float radius) {
    const P q = (p - c) / radius;
    // Edge pixels can lie slightly outside the disc, where the value under the root is negative;
    // the max keeps them from turning into NaN.
    const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
    const glm::vec3 n{q.x, q.y, z};
    const glm::vec3 light = glm::normalize(glm::vec3{-0.45f, 0.55f, 0.75f});
    return std::max(0.0f, glm::dot(n, light));
}

Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// `t` is not clamped, so a value outside 0 to 1 runs past the two colours; callers keep it in
// range over the shape they fill.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A soft highlight of `radius` at `c`, `strength` at its middle.
void Shine(Painter& paint, P c, float radius, float strength) {
    // Falls with the square: halfway out, a quarter of `strength` is left. Soft does not clip to
    // the shape below, so a highlight that reaches past it would paint on empty pixels. Ball's
    // ends about 0.87 from the centre, within its 0.97 disc.
    paint.Soft([=](P p) {
        const float t = std::max(0.0f, 1.0f - glm::length(p - c) / radius);
        return Rgba{1, 1, 1, strength * t * t};
    });
}

const Rgba kInk{0.06f, 0.07f, 0.15f, 1.0f};  // outlines of icons and heroes

// ---- the looks ----

LookPicture Ball() {
    Painter paint(256, 256);
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.97f); }, Grey(0.42f));
    // Leaves a darker rim 0.08 wide from the disc below. The grey runs from 0.58 in shadow to 1 in
    // full light, so a tinted ball never shades to black.
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.89f); },
               [](P p) { return Grey(0.58f + 0.42f * SphereLight(p, {0, 0}, 0.89f)); });
    Shine(paint, {-0.34f, 0.40f}, 0.34f, 0.55f);
    return paint.Finish();
}

LookPicture Coin() {
    Painter paint(128, 128);
    const Rgba rim{0.70f, 0.45f, 0.07f, 1}, face{1.0f, 0.80f, 0.20f, 1}, light{1.0f, 0.93f, 0.50f, 1};
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.96f); }, rim);
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.80f); }, [=](P p) { return Mix(face, light, 0.5f + 0.5f * p.y); });
    // The absolute value turns a circle into a band: this ring covers radii from 0.555 to 0.645.
    paint.Fill([](P p) { return std::abs(glm::length(p) - 0.60f) - 0.045f; }, Rgba{0.86f, 0.58f, 0.10f, 1});
    const auto star = StarPoints({0, -0.02f}, 0.40f, 0.17f);
    paint.Fill([&](P p) { return Polygon(p, star); }, light);
    Shine(paint, {-0.35f, 0.38f}, 0.40f, 0.55f);
    return paint.Finish();
}

LookPicture Diamond() {
    Painter paint(128, 128);
    const std::array<P, 5> gem{P{-0.88f, 0.28f}, P{-0.48f, 0.72f}, P{0.48f, 0.72f}, P{0.88f, 0.28f}, P{0.0f, -0.86f}};
    const std::array<P, 4> table{P{-0.48f, 0.72f}, P{0.48f, 0.72f}, P{0.30f, 0.28f}, P{-0.30f, 0.28f}};
    const std::array<P, 3> left{P{-0.88f, 0.28f}, P{-0.30f, 0.28f}, P{0.0f, -0.86f}};
    const std::array<P, 3> right{P{0.30f, 0.28f}, P{0.88f, 0.28f}, P{0.0f, -0.86f}};
    // Subtracting from a distance grows the shape, here into an outline 0.07 wide. The facets
    // below add 0.015 instead, which shrinks them and lets the base colour show as thin lines
    // around them. The area between the left and right facets is also the base colour.
    paint.Fill([&](P p) { return Polygon(p, gem) - 0.07f; }, Rgba{0.08f, 0.28f, 0.52f, 1});
    paint.Fill([&](P p) { return Polygon(p, gem); }, Rgba{0.36f, 0.82f, 1.0f, 1});
    paint.Fill([&](P p) { return Polygon(p, table) + 0.015f; }, Rgba{0.74f, 0.97f, 1.0f, 1});
    paint.Fill([&](P p) { return Polygon(p, left) + 0.015f; }, Rgba{0.20f, 0.58f, 0.92f, 1});
    paint.Fill([&](P p) { return Polygon(p, right) + 0.015f; }, Rgba{0.50f, 0.90f, 1.0f, 1});
    Shine(paint, {-0.30f, 0.52f}, 0.25f, 0.8f);
    return paint.Finish();
}

enum class HeroKind { Regular, Crit, Splash, Blaster, Charger };

// A hover turret: a dark pad, a shaded body in the hero's colour, its barrel(s) up, a bright core.
LookPicture Hero(HeroKind kind) {
    Painter paint(192, 192);
    Rgba color{};
    // There is no default case: a new kind needs a colour here and barrels in the switch below.
    // Without them it would be white and have no barrels, as barrelsSdf would stay at 1e9
    // everywhere.
    switch (kind) {
        case HeroKind::Regular: color = {0.30f, 0.74f, 1.0f, 1}; break;
        case HeroKind::Crit: color = {1.0f, 0.36f, 0.30f, 1}; break;
        case HeroKind::Splash: color = {0.45f, 0.90f, 0.36f, 1}; break;
        case HeroKind::Blaster: color = {1.0f, 0.80f, 0.24f, 1}; break;
        case HeroKind::Charger: color = {0.76f, 0.46f, 1.0f, 1}; break;
    }
    const Rgba barrelColor = Mix(color, Rgba{1, 1, 1, 1}, 0.35f);
    const P bodyCentre{0.0f, -0.12f};
    constexpr float bodyRadius = 0.52f;

    // Barrels, widest look first so the outline follows their union.
    std::vector<std::array<P, 2>> barrels;
    float barrelRadius = 0.13f;
    switch (kind) {
        case HeroKind::Regular: barrels = {{P{0, 0.1f}, P{0, 0.84f}}}; break;
        case HeroKind::Crit: barrels = {{P{0, 0.1f}, P{0, 0.9f}}}; barrelRadius = 0.09f; break;
        case HeroKind::Splash: barrels = {{P{0, 0.1f}, P{0, 0.70f}}}; barrelRadius = 0.21f; break;
        case HeroKind::Blaster: barrels = {{P{-0.2f, 0.1f}, P{-0.2f, 0.8f}}, {P{0.2f, 0.1f}, P{0.2f, 0.8f}}}; break;
        case HeroKind::Charger: barrels = {{P{0, 0.1f}, P{0, 0.78f}}}; barrelRadius = 0.15f; break;
    }
    const std::array<P, 3> finLeft{P{-0.50f, 0.05f}, P{-0.86f, 0.40f}, P{-0.30f, 0.32f}};
    const std::array<P, 3> finRight{P{0.50f, 0.05f}, P{0.86f, 0.40f}, P{0.30f, 0.32f}};
    auto barrelsSdf = [&](P p) {
        float d = 1e9f;
        for (const auto& b : barrels) d = std::min(d, Capsule(p, b[0], b[1], barrelRadius));
        return d;
    };
    auto pad = [](P p) { return Box(p, {0, -0.66f}, {0.82f, 0.20f}, 0.18f); };
    auto fins = [&](P p) {
        // 1e9 is far outside at every point, so for other kinds the fins add nothing to the union
        // and their Fill paints nothing.
        return kind == HeroKind::Crit ? std::min(Polygon(p, finLeft), Polygon(p, finRight)) : 1e9f;
    };
    auto whole = [&](P p) { return Union({pad(p), Circle(p, bodyCentre, bodyRadius), barrelsSdf(p), fins(p)}); };

    // One outline round the whole silhouette, painted first. The parts then cover all but its 0.06
    // rim, so no ink lines appear where pad, body and barrels meet.
    paint.Fill([&](P p) { return whole(p) - 0.06f; }, kInk);
    paint.Fill(pad, [](P p) { return Grey(0.20f + 0.16f * std::clamp((p.y + 0.86f) / 0.4f, 0.0f, 1.0f)); });
    paint.Fill([](P p) { return Box(p, {0, -0.74f}, {0.58f, 0.05f}, 0.05f); }, Mix(color, Rgba{1, 1, 1, 1}, 0.2f));
    paint.Fill(fins, Scale(color, 0.8f));
    paint.Fill([&](P p) { return barrelsSdf(p) - 0.045f; }, kInk);
    // The shade follows x from the picture's middle, not from each barrel's, so Blaster's two
    // barrels darken towards their outer sides: about 0.99 at x = 0.07 and 0.79 at x = 0.33.
    paint.Fill(barrelsSdf, [&](P p) { return Scale(barrelColor, 0.85f + 0.15f * std::cos(p.x * 6.0f)); });
    // Painted after the barrels to hide their lower ends, which start at y = 0.1 while the body
    // reaches up to 0.40.
    paint.Fill([&](P p) { return Circle(p, bodyCentre, bodyRadius); },
               [&](P p) { return Scale(color, 0.55f + 0.5f * SphereLight(p, bodyCentre, bodyRadius)); });
    if (kind == HeroKind::Charger) {
        paint.Fill([&](P p) { return std::abs(glm::length(p - bodyCentre) - 0.34f) - 0.04f; }, Rgba{0.95f, 0.85f, 1.0f, 1});
    }
    paint.Fill([&](P p) { return Circle(p, bodyCentre, 0.19f); }, Mix(color, Rgba{1, 1, 1, 1}, 0.75f));
    Shine(paint, bodyCentre + P{-0.2f, 0.22f}, 0.25f, 0.5f);
    return paint.Finish();
}

LookPicture Glow(int size) {
    Painter paint(size, size);
    paint.Soft([](P p) {
        // The corners lie up to about 1.4 from the centre. Without the min, `t` would go negative
        // there and its square would light them faintly.
        const float r = std::min(1.0f, glm::length(p));
        const float t = 1.0f - r;
        return Rgba{1, 1, 1, t * t * (0.35f + 0.65f * t)};
    });
    return paint.Finish();
}

LookPicture Dot() {
    Painter paint(64, 64);
    paint.Soft([](P p) {
        const float r = glm::length(p);
        // Full out to r = 0.3, then a smooth fall to 0 at the edge; r = 0.65 gives t = 0.5 and
        // alpha 0.5.
        const float t = std::clamp((1.0f - r) / 0.7f, 0.0f, 1.0f);
        return Rgba{1, 1, 1, t * t * (3.0f - 2.0f * t)};
    });
    return paint.Finish();
}

LookPicture Nuke() {
    Painter paint(128, 128);
    // The halo goes under the core and is only seen outside it, starting at an alpha of about 0.15
    // at the core's edge (0.55 * 0.52 * 0.52).
    paint.Soft([](P p) {
        const float t = std::max(0.0f, 1.0f - glm::length(p));
        return Rgba{1.0f, 0.55f, 0.2f, 0.55f * t * t};
    });
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.48f); },
               [](P p) { return Mix(Rgba{1.0f, 0.42f, 0.16f, 1}, Rgba{1.0f, 0.86f, 0.45f, 1}, SphereLight(p, {0, 0}, 0.48f)); });
    paint.Fill([](P p) { return Circle(p, {-0.08f, 0.08f}, 0.2f); }, Rgba{1.0f, 0.97f, 0.85f, 1});
    return paint.Finish();
}

LookPicture Bullet() {
    Painter paint(128, 128);
    paint.Soft([](P p) {
        // Radius 0 gives the plain distance to the segment. The halo ends 0.45 from it, so it
        // reaches y = 1, exactly the picture's edge; a longer or wider one would be cut off.
        const float d = std::max(0.0f, Capsule(p, {0, -0.55f}, {0, 0.55f}, 0.0f));
        const float t = std::max(0.0f, 1.0f - d / 0.45f);
        return Rgba{1.0f, 0.82f, 0.35f, 0.5f * t * t};
    });
    paint.Fill([](P p) { return Capsule(p, {0, -0.5f}, {0, 0.5f}, 0.24f); }, Rgba{1.0f, 0.78f, 0.30f, 1});
    paint.Fill([](P p) { return Capsule(p, {0, -0.4f}, {0, 0.45f}, 0.11f); }, Rgba{1.0f, 0.98f, 0.88f, 1});
    return paint.Finish();
}

// Tall side panel, the same at every height so it stretches to any wall without distortion.
LookPicture Wall() {
    Painter paint(64, 256);
    const float h = paint.HalfHeight();
    // The box ends exactly at the picture's edges. The outermost pixel centres are half a pixel
    // inside, which is full coverage, so the wall has no faded border.
    paint.Fill([h](P p) { return Box(p, {0, 0}, {1.0f, h}); }, [](P p) {
        float g = 0.50f + 0.12f * p.x;                     // the panel catches light from one side
        if (p.x < -0.72f) g = 0.86f;                       // a bright edge
        if (p.x > 0.78f) g = 0.30f;                        // and a shaded one
        if (std::abs(p.x + 0.05f) < 0.06f) g -= 0.12f;     // a groove down the middle
        return Grey(g);
    });
    return paint.Finish();
}

// The bin coins roll into: a steel tray with a gold rim and a coin mark.
LookPicture Collector() {
    Painter paint(256, 128);
    const std::array<P, 4> body{P{-0.96f, 0.40f}, P{0.96f, 0.40f}, P{0.76f, -0.44f}, P{-0.76f, -0.44f}};
    const std::array<P, 4> inner{P{-0.84f, 0.36f}, P{0.84f, 0.36f}, P{0.68f, -0.36f}, P{-0.68f, -0.36f}};
    paint.Fill([&](P p) { return Polygon(p, body) - 0.03f; }, kInk);
    paint.Fill([&](P p) { return Polygon(p, body); }, Rgba{0.26f, 0.30f, 0.46f, 1});
    paint.Fill([&](P p) { return Polygon(p, inner); },
               [](P p) { return Mix(Rgba{0.10f, 0.11f, 0.22f, 1}, Rgba{0.18f, 0.20f, 0.34f, 1}, 0.5f - 0.6f * p.y); });
    // Painted over the tray's top edge at y = 0.40. The rim spans y from 0.33 to 0.47, which is
    // where the shade's 0.33 and 0.14 come from; move them together.
    paint.Fill([](P p) { return Box(p, {0, 0.40f}, {0.985f, 0.07f}, 0.06f); },
               [](P p) { return Mix(Rgba{0.85f, 0.58f, 0.12f, 1}, Rgba{1.0f, 0.88f, 0.42f, 1}, (p.y - 0.33f) / 0.14f); });
    paint.Fill([](P p) { return Circle(p, {0, -0.02f}, 0.17f); }, Rgba{1.0f, 0.80f, 0.22f, 1});
    paint.Fill([](P p) { return std::abs(glm::length(p - P{0, -0.02f}) - 0.11f) - 0.02f; }, Rgba{0.80f, 0.52f, 0.08f, 1});
    return paint.Finish();
}

// A slope bar, the same along its length.
LookPicture Funnel() {
    Painter paint(256, 64);
    // The bar's half height of 0.22 leaves a small margin in a picture that reaches 0.25.
    // Brightness climbs from 0.52 at the bottom to 0.92 at the top.
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.99f, 0.22f}, 0.2f); },
               [](P p) { return Grey(0.52f + 0.40f * std::clamp((p.y + 0.22f) / 0.44f, 0.0f, 1.0f)); });
    return paint.Finish();
}

// Icons: white (the tint colours them) with a dark rim, so they read on any ball.
void Icon(Painter& paint, const std::function<float(P)>& shape, float rim = 0.07f) {
    // The rim grows into holes as well as outwards, so a hole must be wider than `rim` to stay
    // open: Key's hole of radius 0.15 shrinks to 0.08.
    paint.Fill([&](P p) { return shape(p) - rim; }, Rgba{kInk.r, kInk.g, kInk.b, 0.75f});
    paint.Fill(shape, [](P p) { return Grey(0.86f + 0.14f * std::clamp(p.y + 0.5f, 0.0f, 1.0f)); });
}

LookPicture Key() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        // The max with a negated distance cuts the second circle out of the first.
        const float bow = std::max(Circle(p, {-0.45f, 0}, 0.34f), -Circle(p, {-0.45f, 0}, 0.15f));
        const float shaft = Box(p, {0.22f, 0}, {0.52f, 0.09f}, 0.03f);
        const float tooth1 = Box(p, {0.52f, -0.16f}, {0.07f, 0.12f}, 0.02f);
        const float tooth2 = Box(p, {0.72f, -0.12f}, {0.06f, 0.09f}, 0.02f);
        return Union({bow, shaft, tooth1, tooth2});
    };
    Icon(paint, shape);
    return paint.Finish();
}

LookPicture Boom() {
    Painter paint(128, 128);
    const P body{-0.08f, -0.14f};
    paint.Fill([&](P p) { return std::min(Circle(p, body, 0.62f), Box(p, {0.30f, 0.44f}, {0.15f, 0.12f}, 0.04f)) - 0.06f; },
               Rgba{kInk.r, kInk.g, kInk.b, 0.8f});
    // The neck goes before the body, which then covers its lower corners; the outline above was
    // taken from both together.
    paint.Fill([](P p) { return Box(p, {0.30f, 0.44f}, {0.15f, 0.12f}, 0.04f); }, Grey(0.45f));
    paint.Fill([&](P p) { return Circle(p, body, 0.62f); },
               [&](P p) { return Mix(Rgba{0.10f, 0.10f, 0.16f, 1}, Rgba{0.42f, 0.44f, 0.55f, 1}, SphereLight(p, body, 0.62f)); });
    paint.Fill([](P p) { return Capsule(p, {0.32f, 0.55f}, {0.52f, 0.74f}, 0.045f); }, Rgba{0.86f, 0.72f, 0.48f, 1});
    const auto flare = StarPoints({0.58f, 0.78f}, 0.24f, 0.10f);
    paint.Fill([&](P p) { return Polygon(p, flare); }, Rgba{1.0f, 0.62f, 0.15f, 1});
    paint.Fill([](P p) { return Circle(p, {0.58f, 0.78f}, 0.07f); }, Rgba{1.0f, 0.97f, 0.75f, 1});
    Shine(paint, body + P{-0.25f, 0.25f}, 0.22f, 0.6f);
    return paint.Finish();
}

LookPicture Hand() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        const float palm = Box(p, {0.06f, -0.36f}, {0.36f, 0.33f}, 0.16f);
        const float index = Capsule(p, {-0.14f, -0.15f}, {-0.14f, 0.74f}, 0.13f);
        const float folded = std::min({Capsule(p, {0.10f, -0.12f}, {0.10f, 0.02f}, 0.11f),
                                       Capsule(p, {0.28f, -0.14f}, {0.28f, -0.02f}, 0.10f)});
        const float thumb = Capsule(p, {-0.26f, -0.42f}, {-0.50f, -0.12f}, 0.11f);
        // A single union, so Icon draws its rim round the whole hand and not between the fingers.
        return Union({palm, index, folded, thumb});
    };
    Icon(paint, shape, 0.06f);
    return paint.Finish();
}

LookPicture Spark() {
    Painter paint(128, 128);
    paint.Soft([](P p) {
        const float along = 1.0f - std::min(1.0f, std::abs(p.x) / 0.98f);
        // A thin streak: alpha is down to about 0.37 at 0.077 from the middle line, while halfway
        // along to either tip it is a quarter.
        const float across = std::exp(-(p.y * p.y) / 0.006f);
        return Rgba{1, 1, 1, along * along * across};
    });
    return paint.Finish();
}

LookPicture Confetti() {
    Painter paint(64, 64);
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.92f, 0.52f}, 0.08f); },
               [](P p) { return Grey(0.86f + 0.14f * std::clamp(p.y + 0.5f, 0.0f, 1.0f)); });
    return paint.Finish();
}

LookPicture Ring() {
    Painter paint(128, 128);
    paint.Soft([](P p) {
        const float r = glm::length(p);
        // Distance from the ring's middle in band widths: at r = 0.71 or 0.89 this is 1 in size
        // and the band's alpha is about 0.37.
        const float band = (r - 0.80f) / 0.09f;
        const float inside = r < 0.8f ? 0.10f * r / 0.8f : 0.0f;
        // Just inside r = 0.8 the band and the faint inner fill add up to about 1.1, hence the
        // min. The last factor cuts the band's tail, still about 0.01 at r = 0.99, before the
        // picture's edge.
        return Rgba{1, 1, 1, std::min(1.0f, std::exp(-band * band) + inside) * (r < 0.99f ? 1.0f : 0.0f)};
    });
    return paint.Finish();
}

// Interface panel: a white rounded square with a slightly darker lower lip.
LookPicture Rounded() {
    Painter paint(128, 128);
    // A corner takes about 33 of the 128 pixels: 32 for the radius and 1 for the margin. That fits
    // in the 40 of 128 given as sliceFraction in kEntries, so a larger radius needs a larger
    // fraction.
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.985f, 0.985f}, 0.5f); },
               [](P p) { return Grey(p.y < -0.86f ? 0.82f : 1.0f); });
    return paint.Finish();
}

// A button with round ends and a darker lower lip.
LookPicture Pill() {
    Painter paint(256, 128);
    // The radius equals the half height, which makes each end a half circle.
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.99f, 0.49f}, 0.49f); },
               [](P p) { return Grey(p.y < -0.40f ? 0.80f : 1.0f); });
    return paint.Finish();
}

LookPicture SolidCircle() {
    Painter paint(128, 128);
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.98f); }, Grey(1.0f));
    return paint.Finish();
}

LookPicture Lock() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        const float body = Box(p, {0, -0.32f}, {0.60f, 0.46f}, 0.14f);
        // A ring from radius 0.26 to 0.46, cut by the max to the part above y = 0.22.
        const float arc = std::max(std::abs(Circle(p, {0, 0.22f}, 0.36f)) - 0.10f, -(p.y - 0.22f));
        // As wide as the ring's band, and overlapping both the arc above and the body below, so no
        // gap opens between them.
        const float legs = std::min(Box(p, {-0.36f, 0.12f}, {0.10f, 0.12f}), Box(p, {0.36f, 0.12f}, {0.10f, 0.12f}));
        return Union({body, arc, legs});
    };
    Icon(paint, shape);
    paint.Fill([](P p) { return std::min(Circle(p, {0, -0.24f}, 0.12f), Box(p, {0, -0.42f}, {0.05f, 0.14f}, 0.02f)); },
               Rgba{0.14f, 0.15f, 0.26f, 1});
    return paint.Finish();
}

LookPicture Skull() {
    Painter paint(128, 128);
    auto shape = [](P p) { return std::min(Circle(p, {0, 0.12f}, 0.64f), Box(p, {0, -0.50f}, {0.38f, 0.24f}, 0.10f)); };
    Icon(paint, shape);
    const Rgba hole{0.12f, 0.07f, 0.12f, 1};
    // The holes come after Icon, since they are dark paint laid over the white shape, not openings
    // in it.
    paint.Fill([](P p) { return std::min(Circle(p, {-0.26f, 0.04f}, 0.18f), Circle(p, {0.26f, 0.04f}, 0.18f)); }, hole);
    const std::array<P, 3> nose{P{0, -0.10f}, P{0.09f, -0.28f}, P{-0.09f, -0.28f}};
    paint.Fill([&](P p) { return Polygon(p, nose); }, hole);
    paint.Fill([](P p) {
        float d = 1e9f;
        for (float x : {-0.14f, 0.0f, 0.14f}) d = std::min(d, Box(p, {x, -0.60f}, {0.022f, 0.12f}));
        return d;
    }, hole);
    return paint.Finish();
}

LookPicture Star() {
    Painter paint(128, 128);
    const auto star = StarPoints({0, -0.04f}, 0.98f, 0.44f);
    paint.Fill([&](P p) { return Polygon(p, star); }, Grey(0.55f));
    // The same star shrunk by 0.07, which leaves the darker one showing as a rim, longest at the
    // sharp tips.
    paint.Fill([&](P p) { return Polygon(p, star) + 0.07f; },
               [](P p) { return Grey(0.84f + 0.16f * std::clamp(p.y + 0.3f, 0.0f, 1.0f)); });
    return paint.Finish();
}

// The cross-section of a beam, the same along its length: the beam itself is full across most
// of its width and fades at its edges; its glow is brightest on its middle line and fades out.
LookPicture Beam(bool glow) {
    Painter paint(32, 64);
    const float h = paint.HalfHeight();
    paint.Soft([h, glow](P p) {
        // Scaled so that 1 is the picture's top or bottom edge, whatever its proportions.
        const float y = std::min(1.0f, std::abs(p.y) / h);
        // The exponential alone would leave about 0.007 at the edge; the second factor brings it
        // to exactly 0.
        if (glow) return Rgba{1, 1, 1, std::exp(-y * y * 5.0f) * (1.0f - y * y)};
        // Full out to y = 0.55, half at 0.775, and 0 at the edge.
        const float t = std::clamp((1.0f - y) / 0.45f, 0.0f, 1.0f);
        return Rgba{1, 1, 1, t * t * (3.0f - 2.0f * t)};
    });
    return paint.Finish();
}

struct Entry {
    std::string_view name;
    // A plain function pointer: a painter that takes an argument is wrapped in a lambda, which
    // must capture nothing.
    LookPicture (*make)();
    LookStyle style;
};

// The one list behind LookNames, StyleOf and MakeLook, so a new look needs only its painter and a
// line here. Names must be unique, because the search stops at the first match.
const Entry kEntries[] = {
    {"ball", Ball, {}},
    {"coin", Coin, {}},
    {"diamond", Diamond, {}},
    {"hero_regular", [] { return Hero(HeroKind::Regular); }, {}},
    {"hero_crit", [] { return Hero(HeroKind::Crit); }, {}},
    {"hero_splash", [] { return Hero(HeroKind::Splash); }, {}},
    {"hero_blaster", [] { return Hero(HeroKind::Blaster); }, {}},
    {"hero_charger", [] { return Hero(HeroKind::Charger); }, {}},
    {"glow", [] { return Glow(128); }, {.additive = true}},
    {"nuke", Nuke, {}},
    {"bullet", Bullet, {}},
    {"wall", Wall, {}},
    {"collector", Collector, {}},
    {"funnel", Funnel, {}},
    {"key", Key, {}},
    {"boom", Boom, {}},
    {"hand", Hand, {}},
    {"spark", Spark, {.additive = true}},
    {"confetti", Confetti, {}},
    {"ring", Ring, {.additive = true}},
    {"rounded", Rounded, {.sliceFraction = 40.0f / 128.0f, .cornerUnits = 24.0f}},
    {"pill", Pill, {.sliceFraction = 0.5f, .cornerUnits = 0.0f}},
    {"circle", SolidCircle, {}},
    {"lock", Lock, {}},
    {"skull", Skull, {}},
    {"star", Star, {}},
    {"dot", Dot, {.additive = true}},
    {"beam", [] { return Beam(false); }, {.additive = true}},
    {"beam_glow", [] { return Beam(true); }, {.additive = true}},
};

const Entry* FindEntry(std::string_view name) {
    for (const Entry& entry : kEntries)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

std::span<const std::string_view> LookNames() {
    // Built on the first call and kept for the rest of the program, so the returned span stays
    // valid; the names come in table order.
    static const auto names = [] {
        std::array<std::string_view, std::size(kEntries)> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = kEntries[i].name;
        return out;
    }();
    return names;
}

LookStyle StyleOf(std::string_view name) {
    const Entry* entry = FindEntry(name);
    // An unknown name gets the default style, just like an entry with an empty one, so this cannot
    // tell whether a look exists.
    return entry ? entry->style : LookStyle{};
}

std::optional<LookPicture> MakeLook(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (entry == nullptr) return std::nullopt;
    // Paints the whole picture again on each call, pixel by pixel for every layer, so it is too
    // slow to call for each drawn sprite.
    return entry->make();
}

}  // namespace engine::render_detail
