// The mini-boss's looks: its two chests and the light of an opened one, the brute with its ring
// of spikes, and the warden's saucer.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/looks.h"
#include "scenes/looks_parts.h"

namespace scenes {

namespace {

using engine::LookPicture;
using namespace engine::paint;
using P = Point;

// What tells the two chests apart: the wood (or steel) of the body and the lid, the metal of the
// bands and rims, and the mark on the lock plate.
struct ChestPalette {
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
    auto lid = [](P p) { return Box(p, {0, 0.30f}, {0.84f, 0.30f}, 0.30f); };
    auto body = [](P p) { return Box(p, {0, -0.36f}, {0.84f, 0.40f}, 0.08f); };
    auto whole = [&](P p) { return std::min(lid(p), body(p)); };
    auto bands = [](P p) { return std::min(Box(p, {-0.52f, 0}, {0.075f, 0.9f}), Box(p, {0.52f, 0}, {0.075f, 0.9f})); };
    auto metal = [&c](P p) { return Mix(c.metalDark, c.metalLight, std::clamp(0.5f + 0.9f * p.y, 0.0f, 1.0f)); };

    paint.Fill([&](P p) { return whole(p) - 0.05f; }, kInk);
    paint.Fill(body, [&c](P p) { return Mix(c.bodyDark, c.bodyLight, std::clamp((p.y + 0.76f) / 0.8f, 0.0f, 1.0f)); });
    for (float y : {-0.22f, -0.50f})  // the planks (or plates) of the front
        paint.Fill([&, y](P p) { return std::max(body(p), Box(p, {0, y}, {0.9f, 0.014f})); }, Scale(c.bodyDark, 0.7f));
    paint.Fill(lid, [&c](P p) { return Mix(c.lidDark, c.lidLight, std::clamp(p.y / 0.6f, 0.0f, 1.0f)); });
    paint.Fill([&](P p) { return std::max(whole(p), bands(p)); }, metal);
    paint.Fill([](P p) { return Box(p, {0, 0.03f}, {0.87f, 0.055f}, 0.03f); }, metal);
    paint.Fill([](P p) { return Box(p, {0, -0.73f}, {0.87f, 0.055f}, 0.03f); }, metal);

    auto plate = [](P p) { return Box(p, {0, -0.10f}, {0.17f, 0.20f}, 0.06f); };
    paint.Fill([&](P p) { return plate(p) - 0.035f; }, kInk);
    paint.Fill(plate, c.plate);
    if (c.bolt) {
        const std::array<P, 6> bolt{P{0.04f, 0.06f}, P{-0.09f, -0.12f}, P{-0.005f, -0.12f},
                                    P{-0.04f, -0.27f}, P{0.09f, -0.07f}, P{0.005f, -0.07f}};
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
        const float rays = std::pow(0.5f + 0.5f * std::cos(14.0f * angle), 4.0f);
        const float fade = std::pow(std::max(0.0f, 1.0f - r), 1.3f);
        const float core = std::pow(std::max(0.0f, 1.0f - r / 0.45f), 2.0f);
        return Rgba{1.0f, 0.92f, 0.70f, std::min(1.0f, 0.75f * rays * fade + 0.85f * core)};
    });
    return paint.Finish();
}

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
    for (float side : {-1.0f, 1.0f}) {
        paint.Fill([side](P p) { return Circle(p, {side * 0.33f, 0.17f}, 0.19f); }, Rgba{1.0f, 0.93f, 0.62f, 1});
        paint.Fill([side](P p) { return Circle(p, {side * 0.29f, 0.13f}, 0.09f); }, kInk);
        paint.Fill([side](P p) { return Circle(p, {side * 0.26f, 0.17f}, 0.03f); }, Grey(1.0f));
        const std::array<P, 4> brow{P{side * 0.10f, 0.30f}, P{side * 0.58f, 0.46f}, P{side * 0.60f, 0.36f},
                                    P{side * 0.12f, 0.20f}};
        paint.Fill([&brow](P p) { return Polygon(p, brow) - 0.02f; }, kInk);
    }
    auto mouth = [](P p) { return Box(p, {0, -0.38f}, {0.44f, 0.15f}, 0.12f); };
    paint.Fill([&](P p) { return mouth(p) - 0.03f; }, kInk);
    paint.Fill(mouth, Rgba{0.22f, 0.02f, 0.06f, 1});
    auto teeth = [](P p) {
        float d = 1e9f;
        for (float x = -0.33f; x < 0.34f; x += 0.165f) {
            const std::array<P, 3> upper{P{x - 0.06f, -0.24f}, P{x + 0.06f, -0.24f}, P{x, -0.36f}};
            const std::array<P, 3> lower{P{x + 0.02f, -0.52f}, P{x + 0.12f, -0.52f}, P{x + 0.07f, -0.42f}};
            d = std::min({d, Polygon(p, upper), Polygon(p, lower)});
        }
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
            const std::array<P, 3> spike{out * 0.70f + across * 0.16f, out * 0.98f, out * 0.70f - across * 0.16f};
            d = std::min(d, Polygon(p, spike));
        }
        return d;
    };
    paint.Fill([&](P p) { return spikes(p) - 0.015f; }, kInk);
    paint.Fill(spikes, [](P p) {
        const float r = glm::length(p);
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

void RegisterMiniBossLooks(engine::LookRegistry& looks) {
    looks.Add("chest_laser", [] { return Chest(kLaserChest); });
    looks.Add("chest_gold", [] { return Chest(kGoldChest); });
    looks.Add("chest_rays", ChestRays, {.additive = true});
    looks.Add("miniboss_brute", MiniBossBrute);
    looks.Add("miniboss_spikes", MiniBossSpikes);
    looks.Add("miniboss_warden", MiniBossWarden);
}

}  // namespace scenes
