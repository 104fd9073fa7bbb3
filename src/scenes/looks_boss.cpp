// Boss mode's looks: the bosses of the roster, the frost over a card that cools down, the laser
// chooser's icons, and the arena's (the hero's platform, the pit, the halo behind a boss, the
// hero's shield and the pause icon).
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/render/looks.h"
#include "scenes/looks_parts.h"

namespace scenes {

namespace {

using engine::LookPicture;
using namespace engine::paint;
using P = Point;

// What tells the bosses apart: the body's outline and colours, the eyes, the horns, the spikes
// and the mouth. The fight shows the same pictures ("boss_" + the lowercase name).
enum class BossBody { Round, Blob, Crystal, Block };
enum class BossMouth { Fangs, Grin, Jagged, Visor };

struct BossFace {
    BossBody body;
    Rgba dark, light;  // the body's shadow and lit colours
    Rgba eye;          // the irises (or the visor's glow)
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

float BossOutline(BossBody body, P p) {
    switch (body) {
        case BossBody::Round:
            return Circle(p, {0, -0.04f}, 0.74f);
        case BossBody::Blob: {
            // A dome on a flat base, with drips hanging from the base.
            float d = std::min(Circle(p, {0, 0.02f}, 0.72f), Box(p, {0, -0.40f}, {0.72f, 0.36f}, 0.12f));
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

float BossSpikes(int count, P p) {
    float d = 1e9f;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const P out{std::cos(a), std::sin(a)};
        const P across{-out.y, out.x};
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
    const P look = c + P{0, -r * 0.30f};
    paint.Fill([=](P p) { return Circle(p, look, r * 0.58f); },
               [=](P p) { return Mix(Scale(iris, 0.55f), iris, SphereLight(p, look, r * 0.58f)); });
    paint.Fill([=](P p) { return Circle(p, look, r * 0.28f); }, kInk);
    paint.Fill([=](P p) { return Circle(p, look + P{-r * 0.22f, r * 0.22f}, r * 0.13f); }, Grey(1.0f));
    if (browSide == 0.0f) return;
    const std::array<P, 4> brow{c + P{-browSide * r * 1.15f, r * 1.30f}, c + P{browSide * r * 1.10f, r * 0.95f},
                                c + P{browSide * r * 1.10f, r * 0.62f}, c + P{-browSide * r * 1.15f, r * 1.02f}};
    paint.Fill([=](P p) { return Polygon(p, brow) - 0.015f; }, kInk);
}

void BossMouthOf(Painter& paint, const BossFace& face) {
    const Rgba inside{0.20f, 0.02f, 0.06f, 1};
    const Rgba tooth{0.98f, 0.95f, 0.86f, 1};
    switch (face.mouth) {
        case BossMouth::Fangs: {
            auto mouth = [](P p) { return Box(p, {0, -0.40f}, {0.36f, 0.10f}, 0.10f); };
            paint.Fill([&](P p) { return mouth(p) - 0.03f; }, kInk);
            paint.Fill(mouth, inside);
            for (float side : {-1.0f, 1.0f}) {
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
            paint.Fill([&](P p) { return std::max(grin(p), Box(p, {0, -0.50f}, {0.5f, 0.04f})); }, tooth);
            break;
        }
        case BossMouth::Jagged: {
            auto mouth = [](P p) { return Box(p, {0, -0.42f}, {0.40f, 0.13f}, 0.06f); };
            paint.Fill([&](P p) { return mouth(p) - 0.03f; }, kInk);
            paint.Fill(mouth, inside);
            auto teeth = [&](P p) {
                float d = 1e9f;
                for (float x = -0.30f; x < 0.31f; x += 0.15f) {
                    const std::array<P, 3> upper{P{x - 0.075f, -0.29f}, P{x + 0.075f, -0.29f}, P{x, -0.42f}};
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

LookPicture Boss(const BossFace& face) {
    Painter paint(256, 256);
    const P centre{0, -0.04f};
    auto body = [&](P p) { return BossOutline(face.body, p); };
    auto extras = [&](P p) {
        float d = face.spikes > 0 ? BossSpikes(face.spikes, p) : 1e9f;
        if (face.horns) d = std::min(d, BossHorns(p));
        return d;
    };
    paint.Fill([&](P p) { return std::min(body(p), extras(p)) - 0.05f; }, kInk);
    paint.Fill(extras, [&](P p) { return Mix(Grey(0.55f), Grey(0.95f), std::clamp(0.5f + 0.6f * p.y, 0.0f, 1.0f)); });
    paint.Fill(body, [&](P p) { return Mix(face.dark, face.light, SphereLight(p, centre, 0.80f)); });
    if (face.body == BossBody::Crystal) {  // the facets
        for (const auto& edge : {std::array<P, 2>{P{0, 0.86f}, P{0, -0.86f}}, std::array<P, 2>{P{-0.74f, 0.34f}, P{0.62f, -0.50f}},
                                 std::array<P, 2>{P{0.74f, 0.34f}, P{-0.62f, -0.50f}}})
            paint.Fill([&](P p) { return std::max(body(p), Capsule(p, edge[0], edge[1], 0.012f)); },
                       Rgba{1.0f, 1.0f, 1.0f, 0.18f});
    }
    if (face.body == BossBody::Block) {  // an antenna and the bolts at the temples, behind the face
        paint.Fill([](P p) { return Capsule(p, {0, 0.66f}, {0, 0.92f}, 0.05f); }, kInk);
        paint.Fill([](P p) { return Circle(p, {0, 0.92f}, 0.09f); }, face.eye);
        for (float side : {-1.0f, 1.0f}) {
            paint.Fill([side](P p) { return Box(p, {side * 0.76f, 0.06f}, {0.08f, 0.20f}, 0.05f); }, kInk);
            paint.Fill([side](P p) { return Box(p, {side * 0.76f, 0.06f}, {0.05f, 0.17f}, 0.04f); }, Grey(0.72f));
        }
    }
    if (face.mouth == BossMouth::Visor) {
        auto visor = [](P p) { return Box(p, {0, 0.10f}, {0.56f, 0.14f}, 0.12f); };
        paint.Fill([&](P p) { return visor(p) - 0.035f; }, kInk);
        paint.Fill(visor, [&face](P p) { return Mix(Scale(face.eye, 0.5f), face.eye, std::clamp(0.5f - 2.5f * std::abs(p.x - 0.12f), 0.0f, 1.0f)); });
        paint.Fill([](P p) { return Box(p, {0, -0.40f}, {0.30f, 0.05f}, 0.05f); }, kInk);
        for (float x : {-0.18f, 0.0f, 0.18f})
            paint.Fill([x](P p) { return Box(p, {x, -0.40f}, {0.02f, 0.10f}); }, kInk);
    }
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
        const float edge = std::max(std::abs(p.x), std::abs(p.y));
        const float rim = std::clamp((edge - 0.45f) / 0.55f, 0.0f, 1.0f);
        const float inside = std::clamp(-plate(p) / 0.008f, 0.0f, 1.0f);
        return Rgba{0.80f, 0.93f, 1.0f, (0.22f + 0.50f * rim * rim) * inside};
    });
    // Fern-like ice from each corner: three branches fanning inward, each with twigs on both
    // sides that shorten toward its tip.
    auto turned = [](P v, float angle) {
        return P{v.x * std::cos(angle) - v.y * std::sin(angle), v.x * std::sin(angle) + v.y * std::cos(angle)};
    };
    auto crystals = [turned](P p) {
        float d = 1e9f;
        const P corners[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        for (const P& corner : corners) {
            const P root = corner * 0.97f;
            for (float turn : {-0.62f, 0.0f, 0.62f}) {
                const P dir = turned(-corner * 0.7071f, turn);
                const float length = turn == 0.0f ? 0.50f : 0.36f;
                d = std::min(d, Capsule(p, root, root + dir * length, 0.020f));
                for (float along : {0.35f, 0.65f}) {
                    const P at = root + dir * (length * along);
                    const float twig = length * (1.0f - along) * 0.55f;
                    for (float side : {-1.0f, 1.0f}) d = std::min(d, Capsule(p, at, at + turned(dir, side * 0.8f) * twig, 0.014f));
                }
            }
        }
        return d;
    };
    paint.Fill([&](P p) { return std::max(crystals(p), plate(p)); }, Rgba{1.0f, 1.0f, 1.0f, 0.85f});
    return paint.Finish();
}

// A snowflake: six arms with two twigs each.
LookPicture Snowflake() {
    Painter paint(128, 128);
    auto shape = [](P p) {
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 6.0f + 1.5707963f;
            const P out{std::cos(a), std::sin(a)};
            d = std::min(d, Capsule(p, {0, 0}, out * 0.80f, 0.07f));
            for (float side : {-1.0f, 1.0f}) {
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
    Icon(paint, [](P p) { return std::min(Capsule(p, {-0.60f, 0.02f}, {-0.18f, -0.42f}, 0.14f),
                                          Capsule(p, {-0.18f, -0.42f}, {0.66f, 0.50f}, 0.14f)); });
    return paint.Finish();
}

// The hero's drag area: a dark glassy plate with a faint hexagon grid and a bright rim (tinted).
LookPicture BossZone() {
    Painter paint(256, 192);
    const float h = paint.HalfHeight();
    auto plate = [h](P p) { return Box(p, {0, 0}, {0.97f, h - 0.03f}, 0.12f); };
    paint.Fill(plate, [h](P p) { return Grey(0.55f + 0.25f * (p.y + h) / (2.0f * h), 0.22f); });
    // Hexagon cells: the distance to the nearest cell edge of a grid of flat-topped hexagons.
    auto cellEdge = [](P p) {
        const P scale{p.x / 0.16f, p.y / 0.16f};
        const P r{1.0f, 1.7320508f};
        auto hexDistance = [](P q) {
            q = P{std::abs(q.x), std::abs(q.y)};
            return std::max(q.x * 0.8660254f + q.y * 0.5f, q.y);
        };
        const P a{std::fmod(std::fmod(scale.x, r.x) + r.x, r.x) - 0.5f * r.x,
                  std::fmod(std::fmod(scale.y, r.y) + r.y, r.y) - 0.5f * r.y};
        const P shifted{scale.x - 0.5f * r.x, scale.y - 0.5f * r.y};
        const P b{std::fmod(std::fmod(shifted.x, r.x) + r.x, r.x) - 0.5f * r.x,
                  std::fmod(std::fmod(shifted.y, r.y) + r.y, r.y) - 0.5f * r.y};
        const P q = glm::length(a) < glm::length(b) ? a : b;
        return (0.5f - hexDistance(q)) * 0.16f;
    };
    paint.Fill([&](P p) { return std::max(plate(p), cellEdge(p) - 0.008f); }, Grey(1.0f, 0.35f));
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
        const float edge = std::clamp(1.0f - std::abs(p.x), 0.0f, 1.0f);
        const float flicker = 0.85f + 0.15f * std::cos(p.x * 19.0f);
        return Rgba{1.0f, 1.0f, 1.0f, std::pow(1.0f - up, 2.2f) * std::min(1.0f, 4.0f * edge) * flicker};
    });
    return paint.Finish();
}

// A turning halo behind a boss: a thin ring with twelve runes set in it (drawn adding light).
LookPicture BossHalo() {
    Painter paint(256, 256);
    paint.Soft([](P p) {
        const float r = glm::length(p);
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
        if (r > 1.0f) return Rgba{1, 1, 1, 0};
        const float rim = std::exp(-std::pow((r - 0.9f) / 0.06f, 2.0f));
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
}  // namespace

void RegisterBossLooks(engine::LookRegistry& looks) {
    const std::pair<const char*, const BossFace*> bosses[] = {{"boss_orange", &kOrangeBoss}, {"boss_green", &kGreenBoss},
                                                              {"boss_purple", &kPurpleBoss}, {"boss_red", &kRedBoss},
                                                              {"boss_blue", &kBlueBoss},     {"boss_black", &kBlackBoss}};
    for (const auto& boss : bosses) looks.Add(boss.first, [face = boss.second] { return Boss(*face); });
    looks.Add("boss_frost", BossFrost);
    looks.Add("snowflake", Snowflake);
    looks.Add("crosshair", Crosshair);
    looks.Add("check", Check);
    looks.Add("boss_zone", BossZone);
    looks.Add("boss_pit", BossPit, {.additive = true});
    looks.Add("boss_halo", BossHalo, {.additive = true});
    looks.Add("shield", Shield, {.additive = true});
    looks.Add("pause", PauseIcon);
}

}  // namespace scenes
