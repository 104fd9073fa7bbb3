// The field's looks: the ball, the coin and the diamond, each hero kind, the projectiles, the
// walls, the collector and the funnel, and the icons a ball carries.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/looks.h"
#include "scenes/looks_parts.h"

namespace scenes {

namespace {

using engine::LookPicture;
using namespace engine::paint;
using P = Point;

// Painted back to front, as later fills cover earlier ones. Each shape is a signed distance,
// negative inside: the dark disc reaches 0.97 and the lit one 0.89, so a rim 0.08 wide stays
// visible. The body is plain grey, so it carries no hue of its own.
LookPicture Ball() {
    Painter paint(256, 256);
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.97f); }, Grey(0.42f));
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.89f); },
               [](P p) { return Grey(0.58f + 0.42f * SphereLight(p, {0, 0}, 0.89f)); });
    Shine(paint, {-0.34f, 0.40f}, 0.34f, 0.55f);
    return paint.Finish();
}

LookPicture Coin() {
    Painter paint(128, 128);
    const Rgba rim{0.70f, 0.45f, 0.07f, 1}, face{1.0f, 0.80f, 0.20f, 1}, light{1.0f, 0.93f, 0.50f, 1};
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.96f); }, rim);
    // The blend weight needs no clamp because the face ends at 0.80: it runs from 0.1 at the
    // bottom to 0.9 at the top. A larger face than 1.0 would push it out of range.
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.80f); }, [=](P p) { return Mix(face, light, 0.5f + 0.5f * p.y); });
    // The absolute value turns a circle into a ring: a centre line at 0.60, 0.045 to either side,
    // so gold from 0.555 to 0.645. The star's points reach only 0.40 from its centre and stay
    // clear of it.
    paint.Fill([](P p) { return std::abs(glm::length(p) - 0.60f) - 0.045f; }, Rgba{0.86f, 0.58f, 0.10f, 1});
    const auto star = StarPoints({0, -0.02f}, 0.40f, 0.17f);
    paint.Fill([&](P p) { return Polygon(p, star); }, light);
    Shine(paint, {-0.35f, 0.38f}, 0.40f, 0.55f);
    return paint.Finish();
}

LookPicture Diamond() {
    Painter paint(128, 128);
    // The facets below reuse these corners, so moving one here means moving it there too. The
    // middle of the lower half and the two upper corners have no facet and show the gem's base
    // colour.
    const std::array<P, 5> gem{P{-0.88f, 0.28f}, P{-0.48f, 0.72f}, P{0.48f, 0.72f}, P{0.88f, 0.28f}, P{0.0f, -0.86f}};
    const std::array<P, 4> table{P{-0.48f, 0.72f}, P{0.48f, 0.72f}, P{0.30f, 0.28f}, P{-0.30f, 0.28f}};
    const std::array<P, 3> left{P{-0.88f, 0.28f}, P{-0.30f, 0.28f}, P{0.0f, -0.86f}};
    const std::array<P, 3> right{P{0.30f, 0.28f}, P{0.88f, 0.28f}, P{0.0f, -0.86f}};
    // Subtracting from a distance grows the shape and adding shrinks it. The outline is thus 0.07
    // wider than the gem, while each facet is drawn 0.015 inside its edges so the base colour
    // shows as seams.
    paint.Fill([&](P p) { return Polygon(p, gem) - 0.07f; }, Rgba{0.08f, 0.28f, 0.52f, 1});
    paint.Fill([&](P p) { return Polygon(p, gem); }, Rgba{0.36f, 0.82f, 1.0f, 1});
    paint.Fill([&](P p) { return Polygon(p, table) + 0.015f; }, Rgba{0.74f, 0.97f, 1.0f, 1});
    paint.Fill([&](P p) { return Polygon(p, left) + 0.015f; }, Rgba{0.20f, 0.58f, 0.92f, 1});
    paint.Fill([&](P p) { return Polygon(p, right) + 0.015f; }, Rgba{0.50f, 0.90f, 1.0f, 1});
    Shine(paint, {-0.30f, 0.52f}, 0.25f, 0.8f);
    return paint.Finish();
}

// What tells the hero kinds apart: the colour, the barrels (widest look first, so the outline
// follows their union), fins and a coil ring.
struct HeroShape {
    // Appended to "hero_" to make the look's name, so it has to be unique within the table.
    const char* kind;
    Rgba color;
    // Each barrel is a pair of points, the base first and then the tip; the radius adds a round
    // cap beyond both.
    std::vector<std::array<P, 2>> barrels;
    float barrelRadius = 0.13f;
    bool fins = false;
    bool coil = false;
};

// Rows are filled by position and omitted fields keep their defaults, so the charger has to spell
// out false for fins to reach coil. The table lives for the whole program, which the registered
// painters rely on.
const HeroShape kHeroShapes[] = {
    {"regular", {0.30f, 0.74f, 1.0f, 1}, {{P{0, 0.1f}, P{0, 0.84f}}}},
    {"crit", {1.0f, 0.36f, 0.30f, 1}, {{P{0, 0.1f}, P{0, 0.9f}}}, 0.09f, true},
    {"splash", {0.45f, 0.90f, 0.36f, 1}, {{P{0, 0.1f}, P{0, 0.70f}}}, 0.21f},
    {"blaster", {1.0f, 0.80f, 0.24f, 1}, {{P{-0.2f, 0.1f}, P{-0.2f, 0.8f}}, {P{0.2f, 0.1f}, P{0.2f, 0.8f}}}},
    {"charger", {0.76f, 0.46f, 1.0f, 1}, {{P{0, 0.1f}, P{0, 0.78f}}}, 0.15f, false, true},
};

// A hover turret: a dark pad, a shaded body in the hero's colour, its barrel(s) up, a bright core.
LookPicture Hero(const HeroShape& shape) {
    Painter paint(192, 192);
    const Rgba color = shape.color;
    const Rgba barrelColor = Mix(color, Rgba{1, 1, 1, 1}, 0.35f);
    const P bodyCentre{0.0f, -0.12f};
    constexpr float bodyRadius = 0.52f;

    const std::array<P, 3> finLeft{P{-0.50f, 0.05f}, P{-0.86f, 0.40f}, P{-0.30f, 0.32f}};
    const std::array<P, 3> finRight{P{0.50f, 0.05f}, P{0.86f, 0.40f}, P{0.30f, 0.32f}};
    // The smallest distance wins, which joins the barrels into one shape. The huge starting value
    // means "nowhere near", so it never affects the result once there is a barrel.
    auto barrelsSdf = [&](P p) {
        float d = 1e9f;
        for (const auto& b : shape.barrels) d = std::min(d, Capsule(p, b[0], b[1], shape.barrelRadius));
        return d;
    };
    auto pad = [](P p) { return Box(p, {0, -0.66f}, {0.82f, 0.20f}, 0.18f); };
    // Without fins the distance is huge everywhere, so the same fills run for every kind and
    // simply cover nothing.
    auto fins = [&](P p) { return shape.fins ? std::min(Polygon(p, finLeft), Polygon(p, finRight)) : 1e9f; };
    // One union gives the silhouette a single outline with no ink lines where the parts meet. The
    // coil is left out because it lies well inside the body.
    auto whole = [&](P p) { return Union({pad(p), Circle(p, bodyCentre, bodyRadius), barrelsSdf(p), fins(p)}); };

    paint.Fill([&](P p) { return whole(p) - 0.06f; }, kInk);
    // The pad spans y from -0.86 to -0.46, which the division maps to 0 to 1: grey 0.20 at the
    // foot, 0.36 at the top.
    paint.Fill(pad, [](P p) { return Grey(0.20f + 0.16f * std::clamp((p.y + 0.86f) / 0.4f, 0.0f, 1.0f)); });
    paint.Fill([](P p) { return Box(p, {0, -0.74f}, {0.58f, 0.05f}, 0.05f); }, Mix(color, Rgba{1, 1, 1, 1}, 0.2f));
    paint.Fill(fins, Scale(color, 0.8f));
    // The barrels get an outline of their own to set them off from the fins and pad. They start at
    // y 0.1, inside the body, so the body has to be painted after them to hide their bases.
    paint.Fill([&](P p) { return barrelsSdf(p) - 0.045f; }, kInk);
    // The shading follows x across the picture, not each barrel's own axis. A central barrel is
    // brightest along its middle, while the blaster's pair at x -0.2 and 0.2 is brighter on the
    // inner sides.
    paint.Fill(barrelsSdf, [&](P p) { return Scale(barrelColor, 0.85f + 0.15f * std::cos(p.x * 6.0f)); });
    paint.Fill([&](P p) { return Circle(p, bodyCentre, bodyRadius); },
               [&](P p) { return Scale(color, 0.55f + 0.5f * SphereLight(p, bodyCentre, bodyRadius)); });
    if (shape.coil) {
        // The ring covers radii 0.30 to 0.38, between the core at 0.19 and the body's edge at
        // 0.52.
        paint.Fill([&](P p) { return std::abs(glm::length(p - bodyCentre) - 0.34f) - 0.04f; }, Rgba{0.95f, 0.85f, 1.0f, 1});
    }
    paint.Fill([&](P p) { return Circle(p, bodyCentre, 0.19f); }, Mix(color, Rgba{1, 1, 1, 1}, 0.75f));
    Shine(paint, bodyCentre + P{-0.2f, 0.22f}, 0.25f, 0.5f);
    return paint.Finish();
}

LookPicture Nuke() {
    Painter paint(128, 128);
    paint.Soft([](P p) {
        // The clamp has to come before the squaring: in the corners the length exceeds 1, and a
        // negative value squared would light them up again. Halfway out, t is 0.5 and the alpha
        // 0.1375.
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
        // With a zero radius this is the distance to the line itself. The glow fades over 0.45, so
        // it ends at y 1.0 and -1.0, just as the line's ends are 0.55 from the centre.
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
    paint.Fill([h](P p) { return Box(p, {0, 0}, {1.0f, h}); }, [](P p) {
        // Only x enters the grey, which is what lets the panel stretch. The edge tests replace the
        // value and the groove subtracts from it; their ranges do not overlap. At x -0.05 the
        // result is 0.494 - 0.12 = 0.374.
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
    // The weight falls with height, from about 0.72 at the bottom of the hollow to 0.28 at its
    // top, so the inside darkens towards the rim.
    paint.Fill([&](P p) { return Polygon(p, inner); },
               [](P p) { return Mix(Rgba{0.10f, 0.11f, 0.22f, 1}, Rgba{0.18f, 0.20f, 0.34f, 1}, 0.5f - 0.6f * p.y); });
    // Painted after the tray so that it covers the upper edges of both polygons. It spans y 0.33
    // to 0.47, which the colour maps to 0 to 1.
    paint.Fill([](P p) { return Box(p, {0, 0.40f}, {0.985f, 0.07f}, 0.06f); },
               [](P p) { return Mix(Rgba{0.85f, 0.58f, 0.12f, 1}, Rgba{1.0f, 0.88f, 0.42f, 1}, (p.y - 0.33f) / 0.14f); });
    paint.Fill([](P p) { return Circle(p, {0, -0.02f}, 0.17f); }, Rgba{1.0f, 0.80f, 0.22f, 1});
    paint.Fill([](P p) { return std::abs(glm::length(p - P{0, -0.02f}) - 0.11f) - 0.02f; }, Rgba{0.80f, 0.52f, 0.08f, 1});
    return paint.Finish();
}

// A slope bar, the same along its length.
LookPicture Funnel() {
    Painter paint(256, 64);
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.99f, 0.22f}, 0.2f); },
               [](P p) { return Grey(0.52f + 0.40f * std::clamp((p.y + 0.22f) / 0.44f, 0.0f, 1.0f)); });
    return paint.Finish();
}

LookPicture Key() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        // Taking the larger of one distance and another's negative cuts the second shape out, here
        // a hole of 0.15 in a disc of 0.34. The shaft starts at x -0.30, exactly the hole's right
        // edge, so the later union does not fill it.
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
    // The cap goes under the body, which covers its lower corners; the fuse then starts just
    // inside the cap's top, so no gap shows between the parts.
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
        // The fingers and the thumb start inside the palm, so the union leaves no seams. The index
        // finger reaches y 0.87, the folded ones only 0.13 and 0.08.
        const float index = Capsule(p, {-0.14f, -0.15f}, {-0.14f, 0.74f}, 0.13f);
        const float folded = std::min({Capsule(p, {0.10f, -0.12f}, {0.10f, 0.02f}, 0.11f),
                                       Capsule(p, {0.28f, -0.14f}, {0.28f, -0.02f}, 0.10f)});
        const float thumb = Capsule(p, {-0.26f, -0.42f}, {-0.50f, -0.12f}, 0.11f);
        return Union({palm, index, folded, thumb});
    };
    Icon(paint, shape, 0.06f);
    return paint.Finish();
}

LookPicture Lock() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        const float body = Box(p, {0, -0.32f}, {0.60f, 0.46f}, 0.14f);
        // A ring from 0.26 to 0.46, with the second term keeping only the part above y 0.22.
        const float arc = std::max(std::abs(Circle(p, {0, 0.22f}, 0.36f)) - 0.10f, -(p.y - 0.22f));
        // The legs must match the arc: centred at 0.36 and 0.10 to either side, they have the
        // ring's width. They run from y 0 to 0.24, overlapping the arc above and the body, whose
        // top is 0.14, below.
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
    paint.Fill([](P p) { return std::min(Circle(p, {-0.26f, 0.04f}, 0.18f), Circle(p, {0.26f, 0.04f}, 0.18f)); }, hole);
    const std::array<P, 3> nose{P{0, -0.10f}, P{0.09f, -0.28f}, P{-0.09f, -0.28f}};
    paint.Fill([&](P p) { return Polygon(p, nose); }, hole);
    paint.Fill([](P p) {
        float d = 1e9f;
        // Three narrow slits mark the teeth. They span y -0.72 to -0.48, within the jaw box, so
        // they do not cut through its lower edge.
        for (float x : {-0.14f, 0.0f, 0.14f}) d = std::min(d, Box(p, {x, -0.60f}, {0.022f, 0.12f}));
        return d;
    }, hole);
    return paint.Finish();
}

LookPicture Star() {
    Painter paint(128, 128);
    const auto star = StarPoints({0, -0.04f}, 0.98f, 0.44f);
    paint.Fill([&](P p) { return Polygon(p, star); }, Grey(0.55f));
    // The same star drawn 0.07 inside its edges leaves the darker one as a rim. The grey is 0.84
    // up to y -0.3 and reaches 1.0 at y 0.7.
    paint.Fill([&](P p) { return Polygon(p, star) + 0.07f; },
               [](P p) { return Grey(0.84f + 0.16f * std::clamp(p.y + 0.3f, 0.0f, 1.0f)); });
    return paint.Finish();
}
}  // namespace

void RegisterFieldLooks(engine::LookRegistry& looks) {
    // Round: drawn as a polygon round the disc, its soft edge and a texel of filtering included;
    // opaque inside the rim, short of its soft edge and a texel of filtering.
    looks.Add("ball", Ball, {.inkRadius = 0.985f, .opaqueRadius = 0.95f});
    // These radii follow the rim of 0.96 that Coin paints, a little outside it and a little
    // inside; change them together.
    looks.Add("coin", Coin, {.inkRadius = 0.985f, .opaqueRadius = 0.93f});
    looks.Add("diamond", Diamond);
    // Capturing by reference is sound because shape refers to an element of the static table, not
    // to a loop copy, so the painter can run after the loop has ended.
    for (const HeroShape& shape : kHeroShapes) looks.Add(std::string("hero_") + shape.kind, [&shape] { return Hero(shape); });
    // The glow's alpha reaches zero at radius 1, so nothing is painted beyond it. No opaque radius
    // is given, as much of the disc is see-through.
    looks.Add("nuke", Nuke, {.inkRadius = 1.0f});
    looks.Add("bullet", Bullet);
    looks.Add("wall", Wall);
    looks.Add("collector", Collector);
    looks.Add("funnel", Funnel);
    looks.Add("key", Key);
    looks.Add("boom", Boom);
    looks.Add("hand", Hand);
    looks.Add("lock", Lock);
    looks.Add("skull", Skull);
    looks.Add("star", Star);
}

}  // namespace scenes
