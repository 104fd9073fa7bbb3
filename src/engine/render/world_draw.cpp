// Drawing the world's components through the main camera.

#include <glm/gtc/constants.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/draw_parts.h"
#include "engine/render/text_draw.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"

namespace engine::render_detail {

namespace {

SDL_BlendMode BlendOf(const SpriteTexture& picture) {
    return picture.style.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// A picture over the parallelogram round `centre` spanned by `x` (to its right edge) and `y` (to
// its top edge), in world units, mirrored with `flipX`: its square as a quad, or a round look as
// the twelve-sided polygon round its ink. The polygon's sides touch the circle and four of them
// lie along the square's, so its corners never leave the picture.
void WorldPicture(DrawContext& ctx, const WorldView& view, const SpriteTexture& picture, SDL_BlendMode blend,
                  const Vec3& centre, const Vec3& x, const Vec3& y, const Color& color, bool flipX = false) {
    const float mirror = flipX ? -1.0f : 1.0f;
    const float ink = std::min(picture.style.inkRadius, 1.0f);
    if (ink > 0.0f) {
        constexpr int kSides = 12;
        static const auto kRing = [] {
            std::array<Vec2, kSides> ring{};
            const float reach = 1.0f / std::cos(glm::pi<float>() / kSides);
            for (int i = 0; i < kSides; ++i) {
                const float a = glm::pi<float>() * (1.0f + 2.0f * static_cast<float>(i)) / kSides;
                ring[static_cast<std::size_t>(i)] = Vec2{std::cos(a), std::sin(a)} * reach;
            }
            return ring;
        }();
        SDL_Vertex corners[kSides];
        for (int i = 0; i < kSides; ++i) {
            const Vec2 at = kRing[static_cast<std::size_t>(i)] * ink;
            Vec2 pixel;
            if (!view.Project(centre + x * at.x + y * at.y, pixel)) return;
            corners[i] = Vertex(pixel, color, 0.5f + 0.5f * at.x * mirror, 0.5f - 0.5f * at.y);
        }
        ctx.batch.Polygon(picture.texture, blend, corners);
        return;
    }
    const Vec3 world[4] = {centre - x + y, centre + x + y, centre + x - y, centre - x - y};
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float u[4] = {u0, u1, u1, u0}, v[4] = {0, 0, 1, 1};
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 pixel;
        if (!view.Project(world[i], pixel)) return;
        corners[i] = Vertex(pixel, color, u[i], v[i]);
    }
    ctx.batch.Quad(picture.texture, blend, corners);
}

// A picture facing the camera around `centre`: `along` half-extent on the picture's x axis turned
// by `angle` (radians, counter-clockwise on screen), `across` on its y axis.
void Billboard(DrawContext& ctx, const WorldView& view, const SpriteTexture& picture, SDL_BlendMode blend, Vec3 centre,
               float along, float across, float angle, const Color& color) {
    const float c = std::cos(angle), s = std::sin(angle);
    WorldPicture(ctx, view, picture, blend, centre, (view.right * c + view.up * s) * along,
                 (view.up * c - view.right * s) * across, color);
}

Color Brighter(const Color& c, float towardsWhite) {
    return {c.r + (1.0f - c.r) * towardsWhite, c.g + (1.0f - c.g) * towardsWhite, c.b + (1.0f - c.b) * towardsWhite, c.a};
}

Color WithAlpha(Color c, float k) {
    c.a *= k;
    return c;
}

// Stations along `line`: its points, plus a station at every gradient key between them, so the
// colour changes exactly where the gradient says even on a two-point line. False when the line
// has no length.
bool BuildStations(DrawContext& ctx, const LineRenderer& line) {
    const std::vector<Vec3>& points = line.Positions();
    ctx.stations.clear();
    if (points.size() < 2) return false;
    const float length = line.Length();
    if (!(length > 1e-6f)) return false;

    ctx.keyTimes.clear();
    for (const GradientColorKey& key : line.colorGradient.ColorKeys()) ctx.keyTimes.push_back(key.time);
    for (const GradientAlphaKey& key : line.colorGradient.AlphaKeys()) ctx.keyTimes.push_back(key.time);
    std::sort(ctx.keyTimes.begin(), ctx.keyTimes.end());

    std::size_t nextKey = 0;
    float walked = 0.0f;
    ctx.stations.push_back({points.front(), 0.0f});
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float segment = glm::length(points[i] - points[i - 1]);
        const float t0 = walked / length, t1 = (walked + segment) / length;
        for (; nextKey < ctx.keyTimes.size() && ctx.keyTimes[nextKey] < t1; ++nextKey) {
            const float k = ctx.keyTimes[nextKey];
            if (k <= t0 + 1e-5f || t1 - k <= 1e-5f) continue;
            const float f = (k - t0) / (t1 - t0);
            ctx.stations.push_back({points[i - 1] + (points[i] - points[i - 1]) * f, k});
        }
        walked += segment;
        if (segment > 1e-6f) ctx.stations.push_back({points[i], std::min(1.0f, walked / length)});
    }
    return ctx.stations.size() >= 2;
}

// One pass of a line: a strip `width` world units wide along the stations, coloured by the
// gradient times `shade`.
void StripPass(DrawContext& ctx, const WorldView& view, const LineRenderer& line, SDL_Texture* texture,
               SDL_BlendMode blend, float width, float towardsWhite, float alpha) {
    ctx.strip.clear();
    const std::size_t n = ctx.stations.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 previous = ctx.stations[i == 0 ? 0 : i - 1].position;
        const Vec3 next = ctx.stations[i + 1 < n ? i + 1 : n - 1].position;
        Vec3 side = glm::cross(next - previous, view.forward);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : view.right;
        side *= width * 0.5f;
        const Vec3 p = ctx.stations[i].position;
        const Color color = WithAlpha(Brighter(line.colorGradient.Evaluate(ctx.stations[i].t), towardsWhite), alpha);
        Vec2 left, right;
        if (!view.Project(p + side, left) || !view.Project(p - side, right)) return;  // a line behind the camera
        ctx.strip.push_back(Vertex(left, color, ctx.stations[i].t, 0.0f));
        ctx.strip.push_back(Vertex(right, color, ctx.stations[i].t, 1.0f));
    }
    ctx.batch.Strip(texture, blend, ctx.strip);
}

}  // namespace

void DrawSprite(DrawContext& ctx, const WorldView& view, const SpriteRenderer& sprite) {
    if (sprite.color.a <= 0.0f) return;
    const SpriteTexture& picture = ctx.sprites.Find(sprite.sprite.IsEmpty() ? kCircleLook : std::string_view(sprite.sprite.name));
    const GameObject& object = sprite.Object();
    const Vec3 position = object.Position();
    const Quat rotation = object.Rotation();
    const Vec3 scale = object.LossyScale();
    const float hx = sprite.size.x * 0.5f, hy = sprite.size.y * 0.5f;
    WorldPicture(ctx, view, picture, BlendOf(picture), position, rotation * (scale * Vec3{hx, 0, 0}),
                 rotation * (scale * Vec3{0, hy, 0}), sprite.color, sprite.flipX);
}

bool OpaqueDisc(DrawContext& ctx, const WorldView& view, const SpriteRenderer& sprite, Vec2& centre, float& radius) {
    if (sprite.color.a < 1.0f) return false;
    const SpriteTexture& picture = ctx.sprites.Find(sprite.sprite.IsEmpty() ? kCircleLook : std::string_view(sprite.sprite.name));
    if (!(picture.style.opaqueRadius > 0.0f) || picture.style.additive || picture.texture == nullptr) return false;
    const GameObject& object = sprite.Object();
    const Vec3 position = object.Position();
    const Quat rotation = object.Rotation();
    const Vec3 scale = object.LossyScale();
    Vec2 x, y;
    if (!view.Project(position, centre) ||
        !view.Project(position + rotation * (scale * Vec3{sprite.size.x * 0.5f, 0, 0}), x) ||
        !view.Project(position + rotation * (scale * Vec3{0, sprite.size.y * 0.5f, 0}), y))
        return false;
    radius = std::min(glm::length(x - centre), glm::length(y - centre)) * std::min(picture.style.opaqueRadius, 1.0f);
    return radius > 2.0f;
}

void DrawLine(DrawContext& ctx, const WorldView& view, const LineRenderer& line) {
    if (!(line.widthMultiplier > 0.0f) || !BuildStations(ctx, line)) return;
    const Material* material = line.FirstMaterial();
    if (material == nullptr || !material->beam) {
        StripPass(ctx, view, line, nullptr, SDL_BLENDMODE_BLEND, line.widthMultiplier, 0.0f, 1.0f);
        return;
    }
    // A beam is light: a wide soft glow, the beam itself, and a white-hot core, all adding up.
    const float width = line.widthMultiplier;
    SDL_Texture* beam = ctx.sprites.Find(kBeamLook).texture;
    StripPass(ctx, view, line, ctx.sprites.Find(kBeamGlowLook).texture, SDL_BLENDMODE_ADD, width * 3.2f, 0.0f, 0.5f);
    StripPass(ctx, view, line, beam, SDL_BLENDMODE_ADD, width, 0.15f, 1.0f);
    StripPass(ctx, view, line, beam, SDL_BLENDMODE_ADD, width * 0.4f, 0.75f, 1.0f);
    // Flares where the beam starts and where it ends (on its target when it hits one).
    const SpriteTexture& glow = ctx.sprites.Find(kGlowLook);
    const Color start = line.colorGradient.Evaluate(0.0f), end = line.colorGradient.Evaluate(1.0f);
    Billboard(ctx, view, glow, SDL_BLENDMODE_ADD, ctx.stations.front().position, width * 2.0f, width * 2.0f, 0.0f,
              Brighter(start, 0.3f));
    Billboard(ctx, view, glow, SDL_BLENDMODE_ADD, ctx.stations.back().position, width * 3.0f, width * 3.0f, 0.0f,
              WithAlpha(Brighter(end, 0.3f), 0.9f));
}

void DrawParticles(DrawContext& ctx, const WorldView& view, const ParticleSystem& system) {
    if (system.Particles().empty()) return;
    const std::string_view name = system.settings.sprite.IsEmpty() ? kDotLook : std::string_view(system.settings.sprite.name);
    const SpriteTexture& picture = ctx.sprites.Find(name);
    const SDL_BlendMode blend = BlendOf(picture);
    const ParticleMotion motion = picture.style.particles;
    const bool local = system.settings.space == ParticleSpace::Local;
    const Quat rotation = local ? system.Object().Rotation() : kIdentityRotation;
    for (const Particle& particle : system.Particles()) {
        if (particle.color.a <= 0.0f || !(particle.size > 0.0f)) continue;
        const float half = particle.size * 0.5f;
        float along = half, across = half, angle = 0.0f;
        if (motion != ParticleMotion::Plain) {
            const Vec3 velocity = local ? rotation * particle.velocity : particle.velocity;
            const float vx = glm::dot(velocity, view.right), vy = glm::dot(velocity, view.up);
            angle = std::atan2(vy, vx);
            if (motion == ParticleMotion::Streak) {
                along = half * std::clamp(1.0f + std::sqrt(vx * vx + vy * vy) * 0.08f, 1.0f, 2.5f);
            } else {
                // Particles of one burst tumble out of step: the phase comes from what each started with.
                const float seed = particle.startSize * 37.0f + particle.startColor.r * 11.0f + particle.startColor.g * 5.0f;
                const float age = particle.AgeSeconds();
                angle += age * 5.0f + seed;
                across = half * (0.3f + 0.7f * std::abs(std::cos(age * 8.0f + seed)));
            }
        }
        Billboard(ctx, view, picture, blend, system.WorldPosition(particle), along, across, angle, particle.color);
    }
}

void DrawTextMesh(DrawContext& ctx, const WorldView& view, const TextMesh& text) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const GameObject& object = text.Object();
    const Vec3 position = object.Position();
    Vec2 anchor;
    if (!view.Project(position, anchor)) return;
    const float linePixels = text.LineHeight() * std::abs(object.LossyScale().y) * view.PixelsPerUnit(position);
    if (!(linePixels >= 1.0f)) return;  // too small to read
    if (linePixels > view.output.y) {
        // Certainly a wrong scale (a text under a scaled-up object): rendering it would cost a
        // glyph texture larger than the screen every time it changes.
        if (!*ctx.warnedHugeText) {
            *ctx.warnedHugeText = true;
            spdlog::warn("[render] world text '{}' of {} would be {:.0f} px tall, more than the screen: not drawn (its "
                         "fontSize x worldUnitsPerPixel x scale is {:.2f} world units)",
                         text.text, object.Path(), linePixels, text.LineHeight() * std::abs(object.LossyScale().y));
        }
        return;
    }
    WorldTextFit fit;
    if (text.fitWidth > 0.0f) {
        // The box and the minimum on screen; the drawer fits its own copy of the text.
        const float pixelsPerUnit = view.PixelsPerUnit(position);
        fit.width = text.fitWidth * std::abs(object.LossyScale().x) * pixelsPerUnit;
        fit.minLinePixels = text.minLineHeight > 0.0f ? text.minLineHeight * pixelsPerUnit : linePixels * 0.5f;
        fit.protectedHead = text.protectedHead;
        if (!(fit.width >= 1.0f)) return;  // a box too narrow for any letter
    }
    ctx.batch.Flush();
    const double before = TextPixelsCopied();
    DrawWorldText(ctx.renderer, ctx.texts, text.text, anchor, linePixels, text.alignment, text.color, fit);
    ctx.batch.AddFill(TextPixelsCopied() - before);
}

void DrawLight(DrawContext& ctx, const WorldView& view, const Light& light) {
    if (!(light.intensity > 0.0f) || !(light.range > 0.0f)) return;
    const float k = light.intensity;
    const Color color{light.color.r * k, light.color.g * k, light.color.b * k, std::min(1.0f, light.color.a)};
    const SpriteTexture& glow = ctx.sprites.Find(kGlowLook);
    Billboard(ctx, view, glow, SDL_BLENDMODE_ADD, light.Object().Position(), light.range, light.range, 0.0f, color);
}

}  // namespace engine::render_detail
