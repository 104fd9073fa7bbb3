/*
 * Paints the drawing layer's built-in pictures on the CPU and keeps a table of looks by name, each
 * with a painter and a style. Every painter sets up a Painter, covers it either through a signed
 * distance (Fill) or through an alpha formula (Soft), and returns the finished picture. The
 * registry's constructor adds the built-in looks through the same Add that later callers use, so a
 * later look of the same name replaces a built-in one. Lookups go through Find, and a picture is
 * made only when Paint is called.
 */
#include "engine/render/looks.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/render/painter.h"

namespace engine {

namespace {

using namespace paint;
using P = Point;

// ---- the engine's own looks ----

LookPicture Dot() {
    Painter paint(64, 64);
    paint.Soft([](P p) {
        const float r = glm::length(p);
        // Full alpha out to r = 0.3, then a smooth step down to 0 at r = 1. The clamp also keeps
        // the picture's corners, where r exceeds 1, transparent.
        const float t = std::clamp((1.0f - r) / 0.7f, 0.0f, 1.0f);
        return Rgba{1, 1, 1, t * t * (3.0f - 2.0f * t)};
    });
    return paint.Finish();
}

LookPicture Glow(int size) {
    Painter paint(size, size);
    paint.Soft([](P p) {
        // Without this limit t would turn negative in the corners, where r reaches about 1.41, and
        // its square would light them up again.
        const float r = std::min(1.0f, glm::length(p));
        const float t = 1.0f - r;
        return Rgba{1, 1, 1, t * t * (0.35f + 0.65f * t)};
    });
    return paint.Finish();
}

// The cross-section of a beam, the same along its length: the beam itself is full across most
// of its width and fades at its edges; its glow is brightest on its middle line and fades out.
LookPicture Beam(bool glow) {
    Painter paint(32, 64);
    const float h = paint.HalfHeight();
    paint.Soft([h, glow](P p) {
        // A 32 x 64 picture reaches 2 units up, so dividing by h makes y run from 0 on the middle
        // line to 1 at the edge.
        const float y = std::min(1.0f, std::abs(p.y) / h);
        // The exponential alone would still leave about 0.007 at the edge; the second factor
        // brings it to exactly 0 there.
        if (glow) return Rgba{1, 1, 1, std::exp(-y * y * 5.0f) * (1.0f - y * y)};
        const float t = std::clamp((1.0f - y) / 0.45f, 0.0f, 1.0f);
        return Rgba{1, 1, 1, t * t * (3.0f - 2.0f * t)};
    });
    return paint.Finish();
}

// The radius stays a little under 1 so that the smooth edge fits inside the picture.
LookPicture SolidCircle() {
    Painter paint(128, 128);
    paint.Fill([](P p) { return Circle(p, {0, 0}, 0.98f); }, Grey(1.0f));
    return paint.Finish();
}

// Interface panel: a white rounded square with a slightly darker lower lip.
LookPicture Rounded() {
    Painter paint(128, 128);
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.985f, 0.985f}, 0.5f); },
               [](P p) { return Grey(p.y < -0.86f ? 0.82f : 1.0f); });
    return paint.Finish();
}

// A button with round ends and a darker lower lip.
LookPicture Pill() {
    Painter paint(256, 128);
    // The corner radius equals the box's half-height, which makes both ends half circles.
    paint.Fill([](P p) { return Box(p, {0, 0}, {0.99f, 0.49f}, 0.49f); },
               [](P p) { return Grey(p.y < -0.40f ? 0.80f : 1.0f); });
    return paint.Finish();
}

LookPicture Spark() {
    Painter paint(128, 128);
    paint.Soft([](P p) {
        // The streak lies along x, the brightest point in the middle, and reaches 0 at 0.98, just
        // inside the left and right edges.
        const float along = 1.0f - std::min(1.0f, std::abs(p.x) / 0.98f);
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
        const float band = (r - 0.80f) / 0.09f;
        // A faint fill that grows from 0 at the centre to 0.10 at the band. It stops at 0.8, where
        // the band is already at full alpha, so no step shows.
        const float inside = r < 0.8f ? 0.10f * r / 0.8f : 0.0f;
        return Rgba{1, 1, 1, std::min(1.0f, std::exp(-band * band) + inside) * (r < 0.99f ? 1.0f : 0.0f)};
    });
    return paint.Finish();
}

}  // namespace

LookRegistry::LookRegistry() {
    Add(std::string(kDotLook), Dot, {.additive = true, .inkRadius = 1.0f});
    // Past 0.9 of its radius the glow adds less than one level of 255 even at full strength.
    Add(std::string(kGlowLook), [] { return Glow(128); }, {.additive = true, .inkRadius = 0.9f});
    Add(std::string(kBeamLook), [] { return Beam(false); }, {.additive = true});
    Add(std::string(kBeamGlowLook), [] { return Beam(true); }, {.additive = true});
    // The opaque radius lies below the painted 0.98, clear of the one-pixel edge, which is about
    // 0.016 units wide here.
    Add(std::string(kCircleLook), SolidCircle, {.inkRadius = 1.0f, .opaqueRadius = 0.95f});
    // Corner squares of 40 pixels hold the whole rounding, which is about 33 pixels with its
    // margin, and the darker lip, so stretching distorts neither.
    Add(std::string(kPanelLook), Rounded, {.sliceFraction = 40.0f / 128.0f, .cornerUnits = 24.0f});
    Add("pill", Pill, {.sliceFraction = 0.5f, .cornerUnits = 0.0f});
    Add("spark", Spark, {.additive = true, .particles = ParticleMotion::Streak});
    Add("confetti", Confetti, {.particles = ParticleMotion::Tumble});
    Add("ring", Ring, {.additive = true, .inkRadius = 1.0f});
}

void LookRegistry::Add(std::string name, LookPainter paint, LookStyle style) {
    assert(paint && "LookRegistry::Add: give the look a painter (a function returning its LookPicture)");
    // Where asserts are compiled out, an empty painter is refused here, so Paint can call any
    // stored painter without checking it.
    if (!paint) {
        spdlog::error("[render] the look '{}' was added without a painter: not added", name);
        return;
    }
    for (Entry& entry : entries_)
        if (entry.name == name) {
            entry.paint = std::move(paint);
            entry.style = style;
            return;
        }
    entries_.push_back(Entry{std::move(name), std::move(paint), style});
}

// The pointer goes into entries_, so an Add that grows the vector can invalidate it; the callers
// here use it at once.
const LookRegistry::Entry* LookRegistry::Find(std::string_view name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

bool LookRegistry::Has(std::string_view name) const { return Find(name) != nullptr; }

LookStyle LookRegistry::StyleOf(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->style : LookStyle{};
}

std::optional<LookPicture> LookRegistry::Paint(std::string_view name) const {
    const Entry* entry = Find(name);
    if (entry == nullptr) return std::nullopt;
    // Runs the painter anew on each call; nothing is cached here.
    return entry->paint();
}

std::vector<std::string> LookRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_) names.push_back(entry.name);
    return names;
}

}  // namespace engine
