// The interface's own icons: the idle upgrades' clock (the offline time) and chart (the offline
// earnings), the statistics' graph.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/looks.h"
#include "scenes/looks_parts.h"

namespace scenes {

namespace {

using engine::LookPicture;
using namespace engine::paint;
using P = Point;

LookPicture Clock() {
    Painter paint(128, 128);
    auto shape = [](P p) {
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
        for (std::size_t i = 0; i + 1 < readings.size(); ++i) d = std::min(d, Capsule(p, readings[i], readings[i + 1], 0.07f));
        for (const P& reading : readings) d = std::min(d, Circle(p, reading, 0.14f));
        return d;
    };
    Icon(paint, shape);
    return paint.Finish();
}
}  // namespace

void RegisterInterfaceLooks(engine::LookRegistry& looks) {
    looks.Add("clock", Clock);
    looks.Add("chart", Chart);
    looks.Add("graph", Graph);
}

}  // namespace scenes
