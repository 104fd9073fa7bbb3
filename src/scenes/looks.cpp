/*
 * Paints the game's pictures in code and registers each under the name sprites use. Shapes are
 * functions giving the signed distance from a point to an outline, negative inside, so they
 * combine by arithmetic: min joins, max intersects, max with a negated distance cuts a hole, and
 * subtracting a constant grows the outline. A picture function lays fills from back to front, so
 * their order matters. x runs from -1 to 1 and y upwards at the same scale, so a picture twice as
 * wide as tall ends at y = 0.5. RegisterLooks is the way in.
 */
#include "scenes/looks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/looks.h"
#include "engine/render/painter.h"

namespace scenes {

namespace {

using engine::LookPicture;
using namespace engine::paint;
using P = Point;

const Rgba kInk{0.06f, 0.07f, 0.15f, 1.0f};  // outlines of icons and heroes

// The lit disc of radius 0.89 covers all but the outer ring of the darker one, which remains as a
// rim up to 0.97. The fills use only greys, which leaves the hue to the sprite's tint.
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
    // The face brightens upwards: the mix is 0.5 + 0.5 * 0.8 = 0.9 at its top edge and 0.1 at its
    // bottom edge.
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.80f); }, [=](P p) { return Mix(face, light, 0.5f + 0.5f * p.y); });
    // The absolute value turns the distance to a circle into the distance to its line, so this
    // paints a ring from radius 0.555 to 0.645.
    paint.Fill([](P p) { return std::abs(glm::length(p) - 0.60f) - 0.045f; }, Rgba{0.86f, 0.58f, 0.10f, 1});
    // Computed once out here, because the lambda below runs again for every point it is asked
    // about.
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
    // The gem grown by 0.07 is painted first and shows round the next fill as its dark border.
    paint.Fill([&](P p) { return Polygon(p, gem) - 0.07f; }, Rgba{0.08f, 0.28f, 0.52f, 1});
    paint.Fill([&](P p) { return Polygon(p, gem); }, Rgba{0.36f, 0.82f, 1.0f, 1});
    // Adding 0.015 shrinks a facet, so a thin line of the gem's own blue stays visible along its
    // edges. The middle and the two upper corners have no facet and keep that blue as well.
    paint.Fill([&](P p) { return Polygon(p, table) + 0.015f; }, Rgba{0.74f, 0.97f, 1.0f, 1});
    paint.Fill([&](P p) { return Polygon(p, left) + 0.015f; }, Rgba{0.20f, 0.58f, 0.92f, 1});
    paint.Fill([&](P p) { return Polygon(p, right) + 0.015f; }, Rgba{0.50f, 0.90f, 1.0f, 1});
    Shine(paint, {-0.30f, 0.52f}, 0.25f, 0.8f);
    return paint.Finish();
}

// What tells the hero kinds apart: the colour, the barrels (widest look first, so the outline
// follows their union), fins and a coil ring.
struct HeroShape {
    // Joined to "hero_" this makes the look's name, so it has to equal the laser kind that
    // BuildHero puts into its sprite name.
    const char* kind;
    Rgba color;
    // Each barrel is a capsule between two points, lower end first; all barrels of a hero share
    // barrelRadius.
    std::vector<std::array<P, 2>> barrels;
    float barrelRadius = 0.13f;
    bool fins = false;
    bool coil = false;
};

// The values go by position: kind, colour, barrels, radius, fins, coil. Fields left out at the end
// take their defaults, which is why the charger has to write false for the fins to reach the coil.
// The registered painters refer to these rows, so the array has to live as long as the program.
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
    auto barrelsSdf = [&](P p) {
        // Starts far outside everything, so the first barrel replaces it and the nearest barrel
        // wins.
        float d = 1e9f;
        for (const auto& b : shape.barrels) d = std::min(d, Capsule(p, b[0], b[1], shape.barrelRadius));
        return d;
    };
    auto pad = [](P p) { return Box(p, {0, -0.66f}, {0.82f, 0.20f}, 0.18f); };
    // A distance of 1e9 means far outside: without fins this part adds nothing to the union, and
    // its own fill paints nothing.
    auto fins = [&](P p) { return shape.fins ? std::min(Polygon(p, finLeft), Polygon(p, finRight)) : 1e9f; };
    // One joined shape for the outline, so that the dark edge follows the whole silhouette and
    // draws no lines where the parts overlap.
    auto whole = [&](P p) { return Union({pad(p), Circle(p, bodyCentre, bodyRadius), barrelsSdf(p), fins(p)}); };

    paint.Fill([&](P p) { return whole(p) - 0.06f; }, kInk);
    // The grey climbs from 0.20 at the pad's lower edge, y = -0.86, to 0.36 at its upper edge, y =
    // -0.46.
    paint.Fill(pad, [](P p) { return Grey(0.20f + 0.16f * std::clamp((p.y + 0.86f) / 0.4f, 0.0f, 1.0f)); });
    paint.Fill([](P p) { return Box(p, {0, -0.74f}, {0.58f, 0.05f}, 0.05f); }, Mix(color, Rgba{1, 1, 1, 1}, 0.2f));
    paint.Fill(fins, Scale(color, 0.8f));
    // A second, thinner edge for the barrels alone separates them from the pad and the fins
    // already painted under them.
    paint.Fill([&](P p) { return barrelsSdf(p) - 0.045f; }, kInk);
    // The cosine darkens a barrel away from the middle of the picture: full colour at x = 0, and
    // about 0.85 + 0.15 * 0.31 = 0.90 at the edge of the splash barrel, x = 0.21.
    paint.Fill(barrelsSdf, [&](P p) { return Scale(barrelColor, 0.85f + 0.15f * std::cos(p.x * 6.0f)); });
    // Painted after the barrels to hide their lower ends: the body reaches up to -0.12 + 0.52 =
    // 0.40, while the barrels begin at 0.1.
    paint.Fill([&](P p) { return Circle(p, bodyCentre, bodyRadius); },
               [&](P p) { return Scale(color, 0.55f + 0.5f * SphereLight(p, bodyCentre, bodyRadius)); });
    if (shape.coil) {
        paint.Fill([&](P p) { return std::abs(glm::length(p - bodyCentre) - 0.34f) - 0.04f; }, Rgba{0.95f, 0.85f, 1.0f, 1});
    }
    paint.Fill([&](P p) { return Circle(p, bodyCentre, 0.19f); }, Mix(color, Rgba{1, 1, 1, 1}, 0.75f));
    Shine(paint, bodyCentre + P{-0.2f, 0.22f}, 0.25f, 0.5f);
    return paint.Finish();
}

LookPicture Nuke() {
    Painter paint(128, 128);
    // The glow goes down first, under the body. Its alpha falls with the square of the distance
    // left to the edge: 0.55 in the centre, 0.55 * 0.25 = 0.14 halfway out and 0 from radius 1 on,
    // so it ends without a visible border.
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
        // A capsule of radius 0 gives the plain distance to a line segment. The glow ends 0.45
        // away from it, so it reaches y = 0.55 + 0.45 = 1, exactly the picture's edge.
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
        // The shade depends on x alone. The two edge bands below replace this value, while the
        // groove only lowers it: at x = -0.05 it goes from 0.494 to 0.374.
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
    // The factor falls as y rises, from about 0.72 at the bottom of the tray to 0.28 at the top,
    // so the inside is darkest just under the rim.
    paint.Fill([&](P p) { return Polygon(p, inner); },
               [](P p) { return Mix(Rgba{0.10f, 0.11f, 0.22f, 1}, Rgba{0.18f, 0.20f, 0.34f, 1}, 0.5f - 0.6f * p.y); });
    // The rim spans y = 0.33 to 0.47, and its gradient runs over just this height, from dark gold
    // below to light gold above.
    paint.Fill([](P p) { return Box(p, {0, 0.40f}, {0.985f, 0.07f}, 0.06f); },
               [](P p) { return Mix(Rgba{0.85f, 0.58f, 0.12f, 1}, Rgba{1.0f, 0.88f, 0.42f, 1}, (p.y - 0.33f) / 0.14f); });
    paint.Fill([](P p) { return Circle(p, {0, -0.02f}, 0.17f); }, Rgba{1.0f, 0.80f, 0.22f, 1});
    paint.Fill([](P p) { return std::abs(glm::length(p - P{0, -0.02f}) - 0.11f) - 0.02f; }, Rgba{0.80f, 0.52f, 0.08f, 1});
    return paint.Finish();
}

// A slope bar, the same along its length.
LookPicture Funnel() {
    Painter paint(256, 64);
    // Shaded by height only, from grey 0.52 at y = -0.22 to 0.92 at y = 0.22, so a slope can
    // stretch the bar to its length without smearing the light.
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.99f, 0.22f}, 0.2f); },
               [](P p) { return Grey(0.52f + 0.40f * std::clamp((p.y + 0.22f) / 0.44f, 0.0f, 1.0f)); });
    return paint.Finish();
}

// Icons: white (the tint colours them) with a dark rim, so they read on any ball.
void Icon(Painter& paint, const std::function<float(P)>& shape, float rim = 0.07f) {
    // The same shape grown by `rim` and three quarters opaque. The light fill then covers all but
    // its border, so a caller supplies one shape and gets a matching outline.
    paint.Fill([&](P p) { return shape(p) - rim; }, Rgba{kInk.r, kInk.g, kInk.b, 0.75f});
    paint.Fill(shape, [](P p) { return Grey(0.86f + 0.14f * std::clamp(p.y + 0.5f, 0.0f, 1.0f)); });
}

LookPicture Key() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        // Cutting the small disc out of the large one leaves a ring with a hole through it.
        const float bow = std::max(Circle(p, {-0.45f, 0}, 0.34f), -Circle(p, {-0.45f, 0}, 0.15f));
        const float shaft = Box(p, {0.22f, 0}, {0.52f, 0.09f}, 0.03f);
        const float tooth1 = Box(p, {0.52f, -0.16f}, {0.07f, 0.12f}, 0.02f);
        const float tooth2 = Box(p, {0.72f, -0.12f}, {0.06f, 0.09f}, 0.02f);
        return Union({bow, shaft, tooth1, tooth2});
    };
    Icon(paint, shape);
    return paint.Finish();
}

// Does not go through Icon, because its parts have colours of their own. The neck is painted
// before the body, which covers its foot, and the flare comes after the fuse to hide the fuse's
// end.
LookPicture Boom() {
    Painter paint(128, 128);
    const P body{-0.08f, -0.14f};
    paint.Fill([&](P p) { return std::min(Circle(p, body, 0.62f), Box(p, {0.30f, 0.44f}, {0.15f, 0.12f}, 0.04f)) - 0.06f; },
               Rgba{kInk.r, kInk.g, kInk.b, 0.8f});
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
        // Icon puts a rim round the union only, so no lines are drawn where the fingers overlap
        // the palm; the silhouette alone has to show them.
        return Union({palm, index, folded, thumb});
    };
    Icon(paint, shape, 0.06f);
    return paint.Finish();
}

LookPicture Lock() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        const float body = Box(p, {0, -0.32f}, {0.60f, 0.46f}, 0.14f);
        // A ring from radius 0.26 to 0.46, cut at y = 0.22 so that only its upper half stays.
        const float arc = std::max(std::abs(Circle(p, {0, 0.22f}, 0.36f)) - 0.10f, -(p.y - 0.22f));
        // The legs carry on the ring's two ends: centred on its middle radius 0.36 and just as
        // thick, they reach down to y = 0, inside the body, whose top is at 0.14.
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
    // Three narrow slots in the colour of the eye holes split the jaw into teeth. They span y =
    // -0.72 to -0.48, inside the jaw's -0.74 to -0.26.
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
    // The points reach out to 0.98, which leaves hardly any room for a rim outside. The light star
    // is shrunk by 0.07 instead, and the darker one under it shows as the edge.
    paint.Fill([&](P p) { return Polygon(p, star) + 0.07f; },
               [](P p) { return Grey(0.84f + 0.16f * std::clamp(p.y + 0.3f, 0.0f, 1.0f)); });
    return paint.Finish();
}

// The idle upgrades' icons: a clock (the offline time) and rising bars (the offline earnings).
LookPicture Clock() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        // A band 0.24 wide, from radius 0.60 to 0.84; the hands start in the centre and end short
        // of it.
        const float ring = std::abs(Circle(p, {0, 0}, 0.72f)) - 0.12f;
        const float minute = Capsule(p, {0, 0}, {0, 0.46f}, 0.08f);
        const float hour = Capsule(p, {0, 0}, {0.32f, -0.16f}, 0.08f);
        return Union({ring, minute, hour});
    };
    Icon(paint, shape);
    return paint.Finish();
}

LookPicture Chart() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        // Centre and half height change together so that the bars stand on one line: -0.46 - 0.26,
        // -0.28 - 0.44 and -0.06 - 0.66 all give -0.72, just above the base.
        const float low = Box(p, {-0.52f, -0.46f}, {0.16f, 0.26f}, 0.05f);
        const float mid = Box(p, {0.0f, -0.28f}, {0.16f, 0.44f}, 0.05f);
        const float high = Box(p, {0.52f, -0.06f}, {0.16f, 0.66f}, 0.05f);
        const float base = Box(p, {0, -0.80f}, {0.80f, 0.06f}, 0.03f);
        return Union({low, mid, high, base});
    };
    Icon(paint, shape);
    return paint.Finish();
}

// The statistics' menu icon: a line rising over its two axes, a dot at every reading.
LookPicture Graph() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        const std::array<P, 4> readings{P{-0.50f, -0.42f}, P{-0.12f, 0.04f}, P{0.18f, -0.16f}, P{0.62f, 0.52f}};
        float d = std::min(Capsule(p, {-0.84f, -0.80f}, {-0.84f, 0.82f}, 0.07f), Capsule(p, {-0.84f, -0.80f}, {0.86f, -0.80f}, 0.07f));
        // Four readings make three segments, each starting where the last one ended; testing i + 1
        // keeps the second index inside the array.
        for (std::size_t i = 0; i + 1 < readings.size(); ++i) d = std::min(d, Capsule(p, readings[i], readings[i + 1], 0.07f));
        for (const P& reading : readings) d = std::min(d, Circle(p, reading, 0.14f));
        return d;
    };
    Icon(paint, shape);
    return paint.Finish();
}

}  // namespace

// ---- the mini-boss chest: the laser chest, the money chest and the light of an opened one ----
namespace {

// What tells the two chests apart: the wood (or steel) of the body and the lid, the metal of the
// bands and rims, and the mark on the lock plate.
struct ChestPalette {
    // Each dark and light pair holds the two ends of a vertical gradient, dark at the bottom. The
    // two palettes below fill the fields by position, so a new field in the middle shifts all that
    // follow.
    Rgba bodyDark, bodyLight;
    Rgba lidDark, lidLight;
    Rgba metalDark, metalLight;
    Rgba plate, mark;
    bool bolt;  // a lightning bolt on the plate (the laser chest); else a keyhole
};

const ChestPalette kGoldChest{{0.36f, 0.19f, 0.08f, 1}, {0.60f, 0.34f, 0.15f, 1}, {0.44f, 0.24f, 0.10f, 1},
                              {0.72f, 0.43f, 0.19f, 1}, {0.78f, 0.50f, 0.09f, 1}, {1.0f, 0.88f, 0.42f, 1},
                              {0.96f, 0.76f, 0.26f, 1}, {0.22f, 0.12f, 0.06f, 1}, false};
const ChestPalette kLaserChest{{0.10f, 0.13f, 0.30f, 1}, {0.22f, 0.28f, 0.54f, 1}, {0.14f, 0.18f, 0.40f, 1},
                               {0.30f, 0.38f, 0.70f, 1}, {0.16f, 0.62f, 0.92f, 1}, {0.72f, 0.97f, 1.0f, 1},
                               {0.08f, 0.10f, 0.22f, 1}, {0.55f, 0.95f, 1.0f, 1}, true};

// A closed chest, front on: a round-topped lid over a box, two bands over both, rims at the
// seam and the foot, and a lock plate on the seam.
LookPicture Chest(const ChestPalette& c) {
    Painter paint(256, 224);
    // The corner radius equals the half height of 0.30, which rounds the lid's ends fully. The lid
    // starts at y = 0 and the body ends at 0.04, so the two overlap and leave no gap at the seam.
    auto lid = [](P p) { return Box(p, {0, 0.30f}, {0.84f, 0.30f}, 0.30f); };
    auto body = [](P p) { return Box(p, {0, -0.36f}, {0.84f, 0.40f}, 0.08f); };
    auto whole = [&](P p) { return std::min(lid(p), body(p)); };
    // Taller than the chest on purpose: the fill further down intersects them with the whole
    // silhouette, so they follow the curve of the lid.
    auto bands = [](P p) { return std::min(Box(p, {-0.52f, 0}, {0.075f, 0.9f}), Box(p, {0.52f, 0}, {0.075f, 0.9f})); };
    // Shared by the bands and both rims and based on the picture's y, so all the metal seems lit
    // by one light. It is fully dark below about y = -0.56 and fully light above 0.56.
    auto metal = [&c](P p) { return Mix(c.metalDark, c.metalLight, std::clamp(0.5f + 0.9f * p.y, 0.0f, 1.0f)); };

    paint.Fill([&](P p) { return whole(p) - 0.05f; }, kInk);
    paint.Fill(body, [&c](P p) { return Mix(c.bodyDark, c.bodyLight, std::clamp((p.y + 0.76f) / 0.8f, 0.0f, 1.0f)); });
    for (float y : {-0.22f, -0.50f})  // the planks (or plates) of the front
        paint.Fill([&, y](P p) { return std::max(body(p), Box(p, {0, y}, {0.9f, 0.014f})); }, Scale(c.bodyDark, 0.7f));
    paint.Fill(lid, [&c](P p) { return Mix(c.lidDark, c.lidLight, std::clamp(p.y / 0.6f, 0.0f, 1.0f)); });
    paint.Fill([&](P p) { return std::max(whole(p), bands(p)); }, metal);
    // Covers the seam between lid and body, from y = -0.025 to 0.085, so it has to come after both
    // of them and after the bands.
    paint.Fill([](P p) { return Box(p, {0, 0.03f}, {0.87f, 0.055f}, 0.03f); }, metal);
    paint.Fill([](P p) { return Box(p, {0, -0.73f}, {0.87f, 0.055f}, 0.03f); }, metal);

    auto plate = [](P p) { return Box(p, {0, -0.10f}, {0.17f, 0.20f}, 0.06f); };
    paint.Fill([&](P p) { return plate(p) - 0.035f; }, kInk);
    paint.Fill(plate, c.plate);
    if (c.bolt) {
        const std::array<P, 6> bolt{P{0.04f, 0.06f}, P{-0.09f, -0.12f}, P{-0.005f, -0.12f},
                                    P{-0.04f, -0.27f}, P{0.09f, -0.07f}, P{0.005f, -0.07f}};
        // A wider, fainter copy under the bolt looks like a glow round it.
        paint.Fill([&](P p) { return Polygon(p, bolt) - 0.03f; }, Rgba{c.mark.r, c.mark.g, c.mark.b, 0.35f});
        paint.Fill([&](P p) { return Polygon(p, bolt); }, c.mark);
    } else {
        paint.Fill([](P p) { return std::min(Circle(p, {0, -0.05f}, 0.05f), Box(p, {0, -0.15f}, {0.022f, 0.07f}, 0.01f)); },
                   c.mark);
    }
    Shine(paint, {-0.42f, 0.42f}, 0.22f, 0.42f);
    return paint.Finish();
}

// Light bursting out of an opened chest: rays all round and a bright core, fading out to the
// edge (drawn adding light).
LookPicture ChestRays() {
    Painter paint(256, 256);
    paint.Soft([](P p) {
        const float r = glm::length(p);
        const float angle = std::atan2(p.y, p.x);
        // Fourteen rays: the cosine peaks 14 times in a full turn, and the fourth power narrows
        // the peaks. The count has to be a whole number, or the pattern would break where atan2
        // jumps from pi to -pi.
        const float rays = std::pow(0.5f + 0.5f * std::cos(14.0f * angle), 4.0f);
        // The max is needed because the corners of the picture lie up to 1.41 from the centre, and
        // pow of a negative base with a fractional exponent is not a number.
        const float fade = std::pow(std::max(0.0f, 1.0f - r), 1.3f);
        const float core = std::pow(std::max(0.0f, 1.0f - r / 0.45f), 2.0f);
        // In the centre the two parts add up to 0.75 + 0.85 = 1.6, so the sum is capped at full
        // alpha.
        return Rgba{1.0f, 0.92f, 0.70f, std::min(1.0f, 0.75f * rays * fade + 0.85f * core)};
    });
    return paint.Finish();
}

}  // namespace

// ---- the mini-boss: the brute's body and its ring of spikes, the warden's saucer ----
namespace {

// A round brute: a crimson body lit from the top left, angry eyes under heavy brows and a
// toothed grin. Its spikes are a picture of their own that turns behind it.
LookPicture MiniBossBrute() {
    Painter paint(256, 256);
    const P centre{0, 0};
    paint.Fill([&](P p) { return Circle(p, centre, 0.97f); }, kInk);
    paint.Fill([&](P p) { return Circle(p, centre, 0.91f); }, [&](P p) {
        return Mix(Rgba{0.38f, 0.05f, 0.10f, 1}, Rgba{0.98f, 0.30f, 0.26f, 1}, SphereLight(p, centre, 0.91f));
    });
    // A darker plate over the brow, the eyes in it.
    paint.Fill([](P p) { return std::max(Circle(p, {0, 0}, 0.91f), Box(p, {0, 0.20f}, {0.9f, 0.22f}, 0.1f)); },
               Rgba{0.30f, 0.05f, 0.09f, 0.55f});
    // One half of the face is painted per pass, mirrored by `side`. The pupils sit 0.04 further in
    // and 0.04 lower than the eyes, so the gaze goes down to the middle.
    for (float side : {-1.0f, 1.0f}) {
        paint.Fill([side](P p) { return Circle(p, {side * 0.33f, 0.17f}, 0.19f); }, Rgba{1.0f, 0.93f, 0.62f, 1});
        paint.Fill([side](P p) { return Circle(p, {side * 0.29f, 0.13f}, 0.09f); }, kInk);
        paint.Fill([side](P p) { return Circle(p, {side * 0.26f, 0.17f}, 0.03f); }, Grey(1.0f));
        // The inner end lies lower than the outer one, 0.30 against 0.46 along the top, which
        // gives the angry slant. Mirroring reverses the order in which the corners go round, so
        // this relies on Polygon accepting both directions.
        const std::array<P, 4> brow{P{side * 0.10f, 0.30f}, P{side * 0.58f, 0.46f}, P{side * 0.60f, 0.36f},
                                    P{side * 0.12f, 0.20f}};
        paint.Fill([&brow](P p) { return Polygon(p, brow) - 0.02f; }, kInk);
    }
    auto mouth = [](P p) { return Box(p, {0, -0.38f}, {0.44f, 0.15f}, 0.12f); };
    paint.Fill([&](P p) { return mouth(p) - 0.03f; }, kInk);
    paint.Fill(mouth, Rgba{0.22f, 0.02f, 0.06f, 1});
    auto teeth = [](P p) {
        float d = 1e9f;
        // Five pairs of teeth, at x = -0.33 to 0.33. The bound lies a little above the last value,
        // so rounding in the repeated addition cannot drop the fifth.
        for (float x = -0.33f; x < 0.34f; x += 0.165f) {
            const std::array<P, 3> upper{P{x - 0.06f, -0.24f}, P{x + 0.06f, -0.24f}, P{x, -0.36f}};
            const std::array<P, 3> lower{P{x + 0.02f, -0.52f}, P{x + 0.12f, -0.52f}, P{x + 0.07f, -0.42f}};
            d = std::min({d, Polygon(p, upper), Polygon(p, lower)});
        }
        // Cuts the teeth to the mouth; the last lower one would otherwise stick out to x = 0.45.
        // The lambda captures nothing and so repeats the box of `mouth`: change both together.
        return std::max(d, Box(p, {0, -0.38f}, {0.44f, 0.15f}, 0.12f));
    };
    paint.Fill(teeth, Rgba{0.97f, 0.94f, 0.86f, 1});
    Shine(paint, {-0.40f, 0.52f}, 0.30f, 0.5f);
    return paint.Finish();
}

// Twelve steel spikes round a dark hub (the body covers the hub).
LookPicture MiniBossSpikes() {
    Painter paint(256, 256);
    auto spikes = [](P p) {
        float d = Circle(p, {0, 0}, 0.78f);
        for (int i = 0; i < 12; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
            const P out{std::cos(a), std::sin(a)};
            const P across{-out.y, out.x};
            // The base corners lie at radius 0.70, inside the hub's 0.78, so no gap opens between
            // spike and hub; the tip stops at 0.98, within the picture.
            const std::array<P, 3> spike{out * 0.70f + across * 0.16f, out * 0.98f, out * 0.70f - across * 0.16f};
            d = std::min(d, Polygon(p, spike));
        }
        return d;
    };
    paint.Fill([&](P p) { return spikes(p) - 0.015f; }, kInk);
    paint.Fill(spikes, [](P p) {
        const float r = glm::length(p);
        // The steel goes from dark at radius 0.7 to light at the tips, 0.98. The last factor dims
        // the lower side: 1.0 at the very top, 0.4 at the very bottom.
        return Mix(Grey(0.38f), Grey(0.90f), std::clamp((r - 0.7f) / 0.28f, 0.0f, 1.0f) * (0.7f + 0.3f * p.y));
    });
    return paint.Finish();
}

// An armoured saucer, twice as wide as tall: a steel hull with a belt of lights, plates on its
// dome and one big eye.
LookPicture MiniBossWarden() {
    Painter paint(256, 128);
    const std::array<P, 8> hull{P{-0.95f, -0.10f}, P{-0.76f, -0.35f}, P{0.76f, -0.35f}, P{0.95f, -0.10f},
                                P{0.76f, 0.25f},   P{0.36f, 0.45f},   P{-0.36f, 0.45f}, P{-0.76f, 0.25f}};
    // Growing the polygon by 0.025 also rounds its corners. The seams and the belt are intersected
    // with this shape, so they end at the hull.
    auto shape = [&](P p) { return Polygon(p, hull) - 0.025f; };
    paint.Fill([&](P p) { return shape(p) - 0.03f; }, kInk);
    paint.Fill(shape, [](P p) {
        return Mix(Rgba{0.14f, 0.13f, 0.30f, 1}, Rgba{0.52f, 0.50f, 0.80f, 1}, std::clamp(0.45f + 1.1f * p.y, 0.0f, 1.0f));
    });
    // The dome's plates: seams fanning out from the eye.
    for (float x : {-0.52f, -0.26f, 0.26f, 0.52f})
        paint.Fill([&, x](P p) { return std::max(shape(p), Capsule(p, {x * 0.35f, 0.0f}, {x, 0.42f}, 0.012f)); },
                   Rgba{0.10f, 0.09f, 0.22f, 0.8f});
    // The belt, with its lights.
    auto belt = [&](P p) { return std::max(shape(p), Box(p, {0, -0.13f}, {1.0f, 0.06f})); };
    paint.Fill(belt, Rgba{0.09f, 0.08f, 0.18f, 1});
    // Nine lights, from x = -0.68 to 0.68, placed evenly round the middle.
    for (int i = -4; i <= 4; ++i) {
        const P at{0.17f * static_cast<float>(i), -0.13f};
        paint.Fill([at](P p) { return Circle(p, at, 0.035f); }, Rgba{0.45f, 1.0f, 0.88f, 1});
    }
    // The eye.
    paint.Fill([](P p) { return Circle(p, {0, 0.14f}, 0.21f); }, kInk);
    paint.Fill([](P p) { return Circle(p, {0, 0.14f}, 0.18f); }, Rgba{0.95f, 0.97f, 0.88f, 1});
    paint.Fill([](P p) { return Circle(p, {0, 0.13f}, 0.11f); },
               [](P p) { return Mix(Rgba{0.05f, 0.55f, 0.50f, 1}, Rgba{0.45f, 1.0f, 0.85f, 1}, SphereLight(p, {0, 0.13f}, 0.11f)); });
    paint.Fill([](P p) { return Box(p, {0, 0.13f}, {0.022f, 0.085f}, 0.02f); }, kInk);
    Shine(paint, {-0.45f, 0.30f}, 0.16f, 0.45f);
    return paint.Finish();
}

}  // namespace

// ---- the bosses of the roster, the frost over a card that cools down, and the menu's icons ----
namespace {

// What tells the bosses apart: the body's outline and colours, the eyes, the horns, the spikes
// and the mouth. The fight shows the same pictures ("boss_" + the lowercase name).
enum class BossBody { Round, Blob, Crystal, Block };
// Visor is not drawn as a mouth: Boss() paints it across the face, and BossMouthOf does nothing
// for it.
enum class BossMouth { Fangs, Grin, Jagged, Visor };

// The boss constants below fill these fields by position, so keep the order when adding one.
struct BossFace {
    BossBody body;
    Rgba dark, light;  // the body's shadow and lit colours
    Rgba eye;          // the irises (or the visor's glow)
    // Zero occurs as well: the boss with the visor has no eyes, and the switch in Boss() then
    // paints none.
    int eyes;          // 1, 2 or 3
    bool horns;
    int spikes;        // spikes round the rim (0: none)
    BossMouth mouth;
};

const BossFace kOrangeBoss{BossBody::Round, {0.62f, 0.22f, 0.04f, 1}, {1.0f, 0.66f, 0.22f, 1}, {0.98f, 0.20f, 0.12f, 1},
                           2, true, 0, BossMouth::Fangs};
const BossFace kGreenBoss{BossBody::Blob, {0.06f, 0.36f, 0.16f, 1}, {0.52f, 0.96f, 0.40f, 1}, {0.95f, 0.80f, 0.10f, 1},
                          1, false, 0, BossMouth::Grin};
const BossFace kPurpleBoss{BossBody::Crystal, {0.26f, 0.08f, 0.44f, 1}, {0.80f, 0.50f, 1.0f, 1}, {0.40f, 1.0f, 0.92f, 1},
                           3, false, 0, BossMouth::Jagged};
const BossFace kRedBoss{BossBody::Round, {0.46f, 0.03f, 0.08f, 1}, {1.0f, 0.30f, 0.28f, 1}, {1.0f, 0.86f, 0.20f, 1},
                        2, true, 10, BossMouth::Jagged};
const BossFace kBlueBoss{BossBody::Block, {0.06f, 0.16f, 0.44f, 1}, {0.42f, 0.74f, 1.0f, 1}, {0.55f, 1.0f, 1.0f, 1},
                         0, false, 0, BossMouth::Visor};
const BossFace kBlackBoss{BossBody::Round, {0.05f, 0.05f, 0.09f, 1}, {0.30f, 0.30f, 0.40f, 1}, {0.85f, 0.25f, 1.0f, 1},
                          2, true, 14, BossMouth::Grin};

// Gives the distance to the bare body, without horns or spikes. Boss() uses it for the outline,
// the fill and the cutting of the facet lines, so a change here moves all three alike.
float BossOutline(BossBody body, P p) {
    switch (body) {
        case BossBody::Round:
            return Circle(p, {0, -0.04f}, 0.74f);
        case BossBody::Blob: {
            // A dome on a flat base, with drips hanging from the base.
            float d = std::min(Circle(p, {0, 0.02f}, 0.72f), Box(p, {0, -0.40f}, {0.72f, 0.36f}, 0.12f));
            // The drips start at y = -0.70, above the base's lower edge of -0.76, so they join it;
            // with their radius they hang down to -0.93.
            for (float x : {-0.46f, 0.08f, 0.52f}) d = std::min(d, Capsule(p, {x, -0.70f}, {x, -0.84f}, 0.09f));
            return d;
        }
        case BossBody::Crystal: {
            const std::array<P, 6> gem{P{0, 0.86f},   P{0.74f, 0.34f},  P{0.62f, -0.50f},
                                       P{0, -0.86f},  P{-0.62f, -0.50f}, P{-0.74f, 0.34f}};
            return Polygon(p, gem) - 0.04f;
        }
        case BossBody::Block:
            return Box(p, {0, -0.04f}, {0.70f, 0.70f}, 0.24f);
    }
    // Reached only by a value outside the enum, which counts as far outside and paints nothing.
    return 1e9f;
}

float BossHorns(P p) {
    float d = 1e9f;
    for (float side : {-1.0f, 1.0f}) {
        const std::array<P, 3> horn{P{side * 0.30f, 0.52f}, P{side * 0.62f, 0.36f}, P{side * 0.80f, 0.96f}};
        d = std::min(d, Polygon(p, horn));
    }
    return d;
}

// Spreads `count` spikes evenly round the body's centre. With 0 the loop does not run, so nothing
// is divided by zero and the result stays far outside.
float BossSpikes(int count, P p) {
    float d = 1e9f;
    for (int i = 0; i < count; ++i) {
        // The half step turns the ring so that a spike points straight up for the counts in use:
        // with 10 they stand at 18, 54, 90 degrees and so on.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const P out{std::cos(a), std::sin(a)};
        const P across{-out.y, out.x};
        // The base sits at radius 0.66, inside the round body's 0.74, so the body covers it.
        const P base = P{0, -0.04f} + out * 0.66f;
        const std::array<P, 3> spike{base + across * 0.13f, P{0, -0.04f} + out * 0.97f, base - across * 0.13f};
        d = std::min(d, Polygon(p, spike));
    }
    return d;
}

// An eye at `c` of radius `r`: the white, the iris looking down at the hero line, a glint; an
// angry brow over it, slanting down to the middle (`browSide` 1 for the left eye, -1 for the
// right, 0 for none).
void BossEye(Painter& paint, P c, float r, Rgba iris, float browSide) {
    paint.Fill([=](P p) { return Circle(p, c, r + 0.035f); }, kInk);
    paint.Fill([=](P p) { return Circle(p, c, r); }, Rgba{1.0f, 0.97f, 0.90f, 1});
    // The iris is lowered by 0.30 r and has a radius of 0.58 r, so it reaches 0.88 r down and
    // stays inside the white.
    const P look = c + P{0, -r * 0.30f};
    paint.Fill([=](P p) { return Circle(p, look, r * 0.58f); },
               [=](P p) { return Mix(Scale(iris, 0.55f), iris, SphereLight(p, look, r * 0.58f)); });
    paint.Fill([=](P p) { return Circle(p, look, r * 0.28f); }, kInk);
    // Up and to the left in either eye, not mirrored, to agree with the highlight on the body.
    paint.Fill([=](P p) { return Circle(p, look + P{-r * 0.22f, r * 0.22f}, r * 0.13f); }, Grey(1.0f));
    if (browSide == 0.0f) return;
    // The sign of browSide picks the inner end. For the left eye it is 1, so the end at +1.10 r
    // points to the middle and lies lower, 0.95 r against 1.30 r at the outer end.
    const std::array<P, 4> brow{c + P{-browSide * r * 1.15f, r * 1.30f}, c + P{browSide * r * 1.10f, r * 0.95f},
                                c + P{browSide * r * 1.10f, r * 0.62f}, c + P{-browSide * r * 1.15f, r * 1.02f}};
    paint.Fill([=](P p) { return Polygon(p, brow) - 0.015f; }, kInk);
}

// Painted after the eyes, on top of the finished body. In each case a dark grown copy comes first
// as the lip, then the inside, then the teeth.
void BossMouthOf(Painter& paint, const BossFace& face) {
    const Rgba inside{0.20f, 0.02f, 0.06f, 1};
    const Rgba tooth{0.98f, 0.95f, 0.86f, 1};
    switch (face.mouth) {
        case BossMouth::Fangs: {
            auto mouth = [](P p) { return Box(p, {0, -0.40f}, {0.36f, 0.10f}, 0.10f); };
            paint.Fill([&](P p) { return mouth(p) - 0.03f; }, kInk);
            paint.Fill(mouth, inside);
            for (float side : {-1.0f, 1.0f}) {
                // The fangs are not cut to the mouth: its lower edge is at -0.50 and they end at
                // -0.52, so their tips lie over the lip.
                const std::array<P, 3> fang{P{side * 0.26f, -0.31f}, P{side * 0.12f, -0.31f}, P{side * 0.19f, -0.52f}};
                paint.Fill([&](P p) { return Polygon(p, fang); }, tooth);
            }
            break;
        }
        case BossMouth::Grin: {
            // A wide crescent: a disc cut by a higher, bigger one.
            auto grin = [](P p) { return std::max(Circle(p, {0, -0.18f}, 0.44f), -Circle(p, {0, 0.02f}, 0.50f)); };
            paint.Fill([&](P p) { return grin(p) - 0.03f; }, kInk);
            paint.Fill(grin, inside);
            // A band of teeth across the grin, from y = -0.54 to -0.46, cut to the crescent so
            // that it tapers with it.
            paint.Fill([&](P p) { return std::max(grin(p), Box(p, {0, -0.50f}, {0.5f, 0.04f})); }, tooth);
            break;
        }
        case BossMouth::Jagged: {
            auto mouth = [](P p) { return Box(p, {0, -0.42f}, {0.40f, 0.13f}, 0.06f); };
            paint.Fill([&](P p) { return mouth(p) - 0.03f; }, kInk);
            paint.Fill(mouth, inside);
            auto teeth = [&](P p) {
                float d = 1e9f;
                // Five passes, from -0.30 to 0.30, again with a bound slightly above the last
                // value against rounding.
                for (float x = -0.30f; x < 0.31f; x += 0.15f) {
                    const std::array<P, 3> upper{P{x - 0.075f, -0.29f}, P{x + 0.075f, -0.29f}, P{x, -0.42f}};
                    // Shifted half a tooth to the right of the upper ones, so the points
                    // interlock. The last one would end at x = 0.45, beyond the mouth's 0.40, and
                    // is cut off by the max below.
                    const std::array<P, 3> lower{P{x, -0.55f}, P{x + 0.15f, -0.55f}, P{x + 0.075f, -0.44f}};
                    d = std::min({d, Polygon(p, upper), Polygon(p, lower)});
                }
                return std::max(d, mouth(p));
            };
            paint.Fill(teeth, tooth);
            break;
        }
        case BossMouth::Visor:
            break;  // the visor is the face
    }
}

// Paints one boss from its description: first a common outline, then horns and spikes, the body
// over their bases, what belongs to the body's kind, and last the visor or eyes and the mouth. A
// part moved up in this order would be covered by the body.
LookPicture Boss(const BossFace& face) {
    Painter paint(256, 256);
    const P centre{0, -0.04f};
    auto body = [&](P p) { return BossOutline(face.body, p); };
    auto extras = [&](P p) {
        // 1e9 stands for no shape, so a boss with neither spikes nor horns gets no outline and no
        // fill from this.
        float d = face.spikes > 0 ? BossSpikes(face.spikes, p) : 1e9f;
        if (face.horns) d = std::min(d, BossHorns(p));
        return d;
    };
    paint.Fill([&](P p) { return std::min(body(p), extras(p)) - 0.05f; }, kInk);
    paint.Fill(extras, [&](P p) { return Mix(Grey(0.55f), Grey(0.95f), std::clamp(0.5f + 0.6f * p.y, 0.0f, 1.0f)); });
    paint.Fill(body, [&](P p) { return Mix(face.dark, face.light, SphereLight(p, centre, 0.80f)); });
    if (face.body == BossBody::Crystal) {  // the facets
        // Three lines between opposite corners of the gem, cut to the body and mostly transparent,
        // so the shading shows through.
        for (const auto& edge : {std::array<P, 2>{P{0, 0.86f}, P{0, -0.86f}}, std::array<P, 2>{P{-0.74f, 0.34f}, P{0.62f, -0.50f}},
                                 std::array<P, 2>{P{0.74f, 0.34f}, P{-0.62f, -0.50f}}})
            paint.Fill([&](P p) { return std::max(body(p), Capsule(p, edge[0], edge[1], 0.012f)); },
                       Rgba{1.0f, 1.0f, 1.0f, 0.18f});
    }
    if (face.body == BossBody::Block) {  // an antenna and the bolts at the temples, behind the face
        // Starts at y = 0.66, the block's upper edge, so the antenna stands on the body; the lit
        // knob takes the colour of the visor.
        paint.Fill([](P p) { return Capsule(p, {0, 0.66f}, {0, 0.92f}, 0.05f); }, kInk);
        paint.Fill([&face](P p) { return Circle(p, {0, 0.92f}, 0.09f); }, face.eye);
        for (float side : {-1.0f, 1.0f}) {
            // The dark box is 0.03 larger on each side than the light one painted over it, which
            // leaves an even edge.
            paint.Fill([side](P p) { return Box(p, {side * 0.76f, 0.06f}, {0.08f, 0.20f}, 0.05f); }, kInk);
            paint.Fill([side](P p) { return Box(p, {side * 0.76f, 0.06f}, {0.05f, 0.17f}, 0.04f); }, Grey(0.72f));
        }
    }
    if (face.mouth == BossMouth::Visor) {
        auto visor = [](P p) { return Box(p, {0, 0.10f}, {0.56f, 0.14f}, 0.12f); };
        paint.Fill([&](P p) { return visor(p) - 0.035f; }, kInk);
        // The glow peaks off-centre at x = 0.12, where the mix is 0.5, and falls to the dimmed
        // colour 0.2 to either side.
        paint.Fill(visor, [&face](P p) { return Mix(Scale(face.eye, 0.5f), face.eye, std::clamp(0.5f - 2.5f * std::abs(p.x - 0.12f), 0.0f, 1.0f)); });
        paint.Fill([](P p) { return Box(p, {0, -0.40f}, {0.30f, 0.05f}, 0.05f); }, kInk);
        for (float x : {-0.18f, 0.0f, 0.18f})
            paint.Fill([x](P p) { return Box(p, {x, -0.40f}, {0.02f, 0.10f}); }, kInk);
    }
    // The count decides both size and place: one eye of radius 0.26, two of 0.17 with angry brows,
    // or three of at most 0.16 without.
    switch (face.eyes) {
        case 1:
            BossEye(paint, {0, 0.14f}, 0.26f, face.eye, 0.0f);
            break;
        case 2:
            BossEye(paint, {-0.28f, 0.12f}, 0.17f, face.eye, 1.0f);
            BossEye(paint, {0.28f, 0.12f}, 0.17f, face.eye, -1.0f);
            break;
        case 3:
            BossEye(paint, {-0.32f, 0.06f}, 0.13f, face.eye, 0.0f);
            BossEye(paint, {0.32f, 0.06f}, 0.13f, face.eye, 0.0f);
            BossEye(paint, {0, 0.38f}, 0.16f, face.eye, 0.0f);
            break;
        default:
            break;
    }
    BossMouthOf(paint, face);
    Shine(paint, {-0.36f, 0.40f}, 0.26f, 0.45f);
    return paint.Finish();
}

// Frost over the picture of a boss that cools down: a cold, clear middle and ice crystals
// growing in from the edges.
LookPicture BossFrost() {
    Painter paint(256, 256);
    // Cut to the rounded corners of the plate it covers.
    auto plate = [](P p) { return Box(p, {0, 0}, {0.995f, 0.995f}, 0.14f); };
    paint.Soft([&plate](P p) {
        // The larger of the two coordinates measures distance in squares, so the frost thickens
        // along straight edges and not in a circle.
        const float edge = std::max(std::abs(p.x), std::abs(p.y));
        // Zero up to 0.45 from the middle and 1 at the edge. Squared below, it takes the alpha
        // from 0.22 in the clear middle to 0.72 at the rim.
        const float rim = std::clamp((edge - 0.45f) / 0.55f, 0.0f, 1.0f);
        // Soft has no outline of its own to cut by, so this does it: the alpha fades over the last
        // 0.008 inside the plate, about one pixel, since 2 units over 256 pixels are 0.0078 each.
        const float inside = std::clamp(-plate(p) / 0.008f, 0.0f, 1.0f);
        return Rgba{0.80f, 0.93f, 1.0f, (0.22f + 0.50f * rim * rim) * inside};
    });
    // Fern-like ice from each corner: three branches fanning inward, each with twigs on both
    // sides that shorten toward its tip.
    auto turned = [](P v, float angle) {
        // Turns a vector anticlockwise by an angle in radians and keeps its length.
        return P{v.x * std::cos(angle) - v.y * std::sin(angle), v.x * std::sin(angle) + v.y * std::cos(angle)};
    };
    auto crystals = [turned](P p) {
        float d = 1e9f;
        const P corners[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        for (const P& corner : corners) {
            const P root = corner * 0.97f;
            for (float turn : {-0.62f, 0.0f, 0.62f}) {
                // A corner such as (-1, 1) has length 1.41, so the factor 0.7071 makes the
                // direction to the centre a unit vector, and `length` below is the branch's true
                // length.
                const P dir = turned(-corner * 0.7071f, turn);
                // The comparison is exact, as `turn` comes straight from the list above: the
                // middle branch is the long one.
                const float length = turn == 0.0f ? 0.50f : 0.36f;
                d = std::min(d, Capsule(p, root, root + dir * length, 0.020f));
                for (float along : {0.35f, 0.65f}) {
                    const P at = root + dir * (length * along);
                    // Shorter the further out the twig sits: on the middle branch 0.50 * 0.65 *
                    // 0.55 = 0.18 at the first place and 0.10 at the second.
                    const float twig = length * (1.0f - along) * 0.55f;
                    for (float side : {-1.0f, 1.0f}) d = std::min(d, Capsule(p, at, at + turned(dir, side * 0.8f) * twig, 0.014f));
                }
            }
        }
        return d;
    };
    // Cut to the same plate as the frost, because the branches start near the corners, which the
    // plate rounds off.
    paint.Fill([&](P p) { return std::max(crystals(p), plate(p)); }, Rgba{1.0f, 1.0f, 1.0f, 0.85f});
    return paint.Finish();
}

// A snowflake: six arms with two twigs each.
LookPicture Snowflake() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) {
            // Steps of 60 degrees; the added quarter turn makes the first arm point straight up.
            const float a = 6.2831853f * static_cast<float>(i) / 6.0f + 1.5707963f;
            const P out{std::cos(a), std::sin(a)};
            d = std::min(d, Capsule(p, {0, 0}, out * 0.80f, 0.07f));
            for (float side : {-1.0f, 1.0f}) {
                // The twigs leave the arm at 0.75 radians, about 43 degrees, to either side and
                // slant outwards.
                const float b = a + side * 0.75f;
                const P start = out * 0.46f;
                d = std::min(d, Capsule(p, start, start + P{std::cos(b), std::sin(b)} * 0.26f, 0.055f));
            }
        }
        return d;
    };
    Icon(paint, shape, 0.06f);
    return paint.Finish();
}

// The laser chooser's menu icon: a crosshair, a ring with four ticks and a dot.
LookPicture Crosshair() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        const float ring = std::abs(Circle(p, {0, 0}, 0.56f)) - 0.09f;
        // Each tick runs from 0.40 to 0.90 and so crosses the ring, which lies between 0.47 and
        // 0.65.
        const float ticks = Union({Capsule(p, {0, 0.40f}, {0, 0.90f}, 0.08f), Capsule(p, {0, -0.40f}, {0, -0.90f}, 0.08f),
                                   Capsule(p, {0.40f, 0}, {0.90f, 0}, 0.08f), Capsule(p, {-0.40f, 0}, {-0.90f, 0}, 0.08f)});
        return Union({ring, ticks, Circle(p, {0, 0}, 0.13f)});
    };
    Icon(paint, shape);
    return paint.Finish();
}

// The mark of the chosen laser: a tick.
LookPicture Check() {
    Painter paint(128, 128);
    // Both strokes share the point (-0.18, -0.42) and the same radius, so the bend is round and
    // has no notch.
    Icon(paint, [](P p) { return std::min(Capsule(p, {-0.60f, 0.02f}, {-0.18f, -0.42f}, 0.14f),
                                          Capsule(p, {-0.18f, -0.42f}, {0.66f, 0.50f}, 0.14f)); });
    return paint.Finish();
}

void RegisterBossRosterLooks(engine::LookRegistry& looks) {
    const std::pair<const char*, const BossFace*> bosses[] = {{"boss_orange", &kOrangeBoss}, {"boss_green", &kGreenBoss},
                                                              {"boss_purple", &kPurpleBoss}, {"boss_red", &kRedBoss},
                                                              {"boss_blue", &kBlueBoss},     {"boss_black", &kBlackBoss}};
    // The lambda copies the pointer, not the loop's pair, and the faces are constants of the file,
    // so the painter stays valid after this function has returned.
    for (const auto& [name, face] : bosses) looks.Add(name, [face] { return Boss(*face); });
    looks.Add("boss_frost", BossFrost);
    looks.Add("snowflake", Snowflake);
    looks.Add("crosshair", Crosshair);
    looks.Add("check", Check);
}

}  // namespace

// ---- the boss arena: the hero's platform, the pit under the arena, the halo behind a boss, the
// hero's shield and the pause icon ----
namespace {

// The hero's drag area: a dark glassy plate with a faint hexagon grid and a bright rim (tinted).
LookPicture BossZone() {
    Painter paint(256, 192);
    const float h = paint.HalfHeight();
    auto plate = [h](P p) { return Box(p, {0, 0}, {0.97f, h - 0.03f}, 0.12f); };
    // Only 0.22 opaque, which lets the field show through; the grey rises from 0.55 at the bottom
    // to 0.80 at the top.
    paint.Fill(plate, [h](P p) { return Grey(0.55f + 0.25f * (p.y + h) / (2.0f * h), 0.22f); });
    // Hexagon cells: the distance to the nearest cell edge of a grid of flat-topped hexagons.
    auto cellEdge = [](P p) {
        const P scale{p.x / 0.16f, p.y / 0.16f};
        const P r{1.0f, 1.7320508f};
        auto hexDistance = [](P q) {
            q = P{std::abs(q.x), std::abs(q.y)};
            return std::max(q.x * 0.8660254f + q.y * 0.5f, q.y);
        };
        // fmod keeps the sign of its first argument, so adding the period and taking fmod again
        // brings negative coordinates into range as well: with a period of 1, -0.3 becomes 0.7,
        // and 0.2 once centred.
        const P a{std::fmod(std::fmod(scale.x, r.x) + r.x, r.x) - 0.5f * r.x,
                  std::fmod(std::fmod(scale.y, r.y) + r.y, r.y) - 0.5f * r.y};
        const P shifted{scale.x - 0.5f * r.x, scale.y - 0.5f * r.y};
        const P b{std::fmod(std::fmod(shifted.x, r.x) + r.x, r.x) - 0.5f * r.x,
                  std::fmod(std::fmod(shifted.y, r.y) + r.y, r.y) - 0.5f * r.y};
        const P q = glm::length(a) < glm::length(b) ? a : b;
        return (0.5f - hexDistance(q)) * 0.16f;
    };
    paint.Fill([&](P p) { return std::max(plate(p), cellEdge(p) - 0.008f); }, Grey(1.0f, 0.35f));
    // The absolute value makes a line of the plate's outline, 0.02 to either side of it.
    paint.Fill([&](P p) { return std::abs(plate(p)) - 0.02f; }, Grey(1.0f, 0.9f));
    return paint.Finish();
}

// The pit under the arena, where escaped balls fall: a glow rising from the bottom edge (drawn
// adding light; the tint gives its colour).
LookPicture BossPit() {
    Painter paint(128, 64);
    const float h = paint.HalfHeight();
    paint.Soft([h](P p) {
        const float up = std::clamp((p.y + h) / (2.0f * h), 0.0f, 1.0f);
        // Distance to the nearer side. Multiplied by 4 below and capped at 1, it fades the glow
        // out over the outer quarter of each half, beyond |x| = 0.75.
        const float edge = std::clamp(1.0f - std::abs(p.x), 0.0f, 1.0f);
        const float flicker = 0.85f + 0.15f * std::cos(p.x * 19.0f);
        // The power makes the glow drop quickly: halfway up only about 0.22 of its strength is
        // left. The clamp on `up` keeps the base from going negative.
        return Rgba{1.0f, 1.0f, 1.0f, std::pow(1.0f - up, 2.2f) * std::min(1.0f, 4.0f * edge) * flicker};
    });
    return paint.Finish();
}

// A turning halo behind a boss: a thin ring with twelve runes set in it (drawn adding light).
LookPicture BossHalo() {
    Painter paint(256, 256);
    paint.Soft([](P p) {
        const float r = glm::length(p);
        // A bell curve round radius 0.86: full there and down to 0.37 at 0.025 to either side. The
        // glow on the next line is the same curve four times as wide.
        const float ring = std::exp(-std::pow((r - 0.86f) / 0.025f, 2.0f));
        const float glow = 0.35f * std::exp(-std::pow((r - 0.86f) / 0.10f, 2.0f));
        return Rgba{1.0f, 1.0f, 1.0f, std::min(1.0f, ring + glow)};
    });
    auto runes = [](P p) {
        float d = 1e9f;
        for (int i = 0; i < 12; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
            const P out{std::cos(a), std::sin(a)};
            const P across{-out.y, out.x};
            const P c = out * 0.86f;
            const float bar = Capsule(p, c - out * 0.07f, c + out * 0.07f, 0.018f);
            const float tick = Capsule(p, c + across * 0.045f - out * 0.03f, c + across * 0.045f + out * 0.03f, 0.014f);
            // Every second rune gets the extra tick, so two forms alternate round the ring; 1e9
            // leaves it out for the rest.
            d = std::min({d, bar, i % 2 == 0 ? tick : 1e9f});
        }
        return d;
    };
    paint.Fill(runes, Grey(1.0f));
    return paint.Finish();
}

// The bubble round the hero while the extra life keeps it safe (drawn adding light).
LookPicture Shield() {
    Painter paint(192, 192);
    paint.Soft([](P p) {
        const float r = glm::length(p);
        // Needed because the inner light grows with r squared and would otherwise go on into the
        // corners, outside the bubble.
        if (r > 1.0f) return Rgba{1, 1, 1, 0};
        const float rim = std::exp(-std::pow((r - 0.9f) / 0.06f, 2.0f));
        // Almost clear in the middle and stronger towards the rim, so the hero stays visible
        // through the bubble.
        const float inside = 0.18f * r * r;
        const float glint = 0.5f * std::exp(-glm::length(p - P{-0.38f, 0.42f}) / 0.12f);
        return Rgba{1.0f, 1.0f, 1.0f, std::min(1.0f, rim + inside + glint)};
    });
    return paint.Finish();
}

// The pause button's icon: two upright bars (white; the tint colours them).
LookPicture PauseIcon() {
    Painter paint(128, 128);
    auto bars = [](P p) { return std::min(Box(p, {-0.28f, 0}, {0.14f, 0.56f}, 0.08f), Box(p, {0.28f, 0}, {0.14f, 0.56f}, 0.08f)); };
    Icon(paint, bars, 0.06f);
    return paint.Finish();
}

// The pit, the halo and the shield are marked additive, so they brighten what lies behind them;
// the plate and the pause icon keep the default options.
void RegisterBossArenaLooks(engine::LookRegistry& looks) {
    looks.Add("boss_zone", BossZone);
    looks.Add("boss_pit", BossPit, {.additive = true});
    looks.Add("boss_halo", BossHalo, {.additive = true});
    looks.Add("shield", Shield, {.additive = true});
    looks.Add("pause", PauseIcon);
}

}  // namespace

// The names are the only link between these pictures and the sprites that show them, such as
// BuildHero's "hero_" + kind or the swipe hint's "hand". The compiler checks no spelling, so
// renaming a look means changing its users too.
void RegisterLooks(engine::LookRegistry& looks) {
    looks.Add("ball", Ball);
    looks.Add("coin", Coin);
    looks.Add("diamond", Diamond);
    // `shape` refers to the row in kHeroShapes itself, so capturing it by reference stays valid
    // after the loop. Looping over copies would leave the painters with dangling references.
    for (const HeroShape& shape : kHeroShapes) looks.Add(std::string("hero_") + shape.kind, [&shape] { return Hero(shape); });
    looks.Add("nuke", Nuke);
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
    looks.Add("clock", Clock);
    looks.Add("chart", Chart);
    looks.Add("graph", Graph);
    // The lambda binds the palette, since a registered painter takes no arguments; the two chests
    // differ in nothing else.
    looks.Add("chest_laser", [] { return Chest(kLaserChest); });
    looks.Add("chest_gold", [] { return Chest(kGoldChest); });
    looks.Add("chest_rays", ChestRays, {.additive = true});
    looks.Add("miniboss_brute", MiniBossBrute);
    looks.Add("miniboss_spikes", MiniBossSpikes);
    looks.Add("miniboss_warden", MiniBossWarden);
    RegisterBossRosterLooks(looks);
    RegisterBossArenaLooks(looks);
}

}  // namespace scenes
