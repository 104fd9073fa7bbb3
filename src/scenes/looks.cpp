#include "scenes/looks.h"

#include <algorithm>
#include <functional>

#include "engine/render/looks.h"
#include "scenes/looks_parts.h"

namespace scenes {

using namespace engine::paint;
using P = Point;

void Icon(Painter& paint, const std::function<float(P)>& shape, float rim) {
    paint.Fill([&](P p) { return shape(p) - rim; }, Rgba{kInk.r, kInk.g, kInk.b, 0.75f});
    paint.Fill(shape, [](P p) { return Grey(0.86f + 0.14f * std::clamp(p.y + 0.5f, 0.0f, 1.0f)); });
}

void RegisterLooks(engine::LookRegistry& looks) {
    // In this order: the registry keeps it, and the listings of every look follow it.
    RegisterFieldLooks(looks);
    RegisterInterfaceLooks(looks);
    RegisterMiniBossLooks(looks);
    RegisterBossLooks(looks);
}

}  // namespace scenes
