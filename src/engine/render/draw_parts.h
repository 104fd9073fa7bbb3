#pragma once
// Private to the drawing layer: the pieces the frame drawer is made of (sprite textures, the
// geometry batch, the camera's projection) and the functions that draw one kind of thing each.
// World drawing lives in world_draw.cpp, interface drawing in ui_draw.cpp.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/math.h"
#include "engine/render/frame_fill.h"
#include "engine/render/looks.h"
#include "engine/visual/rect.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Image;
class Light;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextCache;
class TextMesh;

namespace render_detail {

// A picture ready to draw, with how its name is drawn.
struct SpriteTexture {
    SDL_Texture* texture = nullptr;  // nullptr: draws as a plain colour
    int width = 1, height = 1;
    LookStyle style;
};

// Every sprite texture, made once: the PNG files of the sprites folder when the library is made,
// and the painted look of every other name of the registry when it is first drawn (a first frame
// paints only what it shows); after that, the rest is painted ahead of need (PaintAhead), so a
// panel opened later finds its pictures made. Each drawn in its registered style. Owns its
// textures (destroy it before the renderer).
class SpriteLibrary {
public:
    // Keeps a copy of `looks` for the painting still to come: `looks` need not outlive it.
    SpriteLibrary(SDL_Renderer* renderer, const LookRegistry& looks, const std::filesystem::path& spritesFolder);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The texture of `name`, painted now if it is a look not painted yet; an unknown name gets
    // the tinted rounded square (logged once a name).
    const SpriteTexture& Find(std::string_view name);
    // True when `name` has a picture of its own (a file or a look), painted yet or not.
    [[nodiscard]] bool Has(std::string_view name) const;
    // Makes the textures of the looks painted ahead since the last call, and goes on painting the
    // rest: natively on a thread of its own, started at the first call; without threads
    // (BEAMFALL_NO_THREADS) one look a call. Call it after a frame is drawn, on the renderer's
    // thread.
    void PaintAhead();
    // Number of textures made so far.
    [[nodiscard]] std::size_t Count() const { return textures_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Pending;
    bool Add(std::string name, SDL_Surface* surface, LookStyle style);
    void Upload(Pending& look);
    void StopPainting();

    SDL_Renderer* renderer_;
    LookRegistry looks_;
    std::unordered_map<std::string, SpriteTexture, Hash, std::equal_to<>> textures_;
    // Every look without a texture yet, by name; entries are never moved (the painter thread
    // holds them) and are dropped only with the library.
    std::vector<std::unique_ptr<Pending>> pending_;
    std::unordered_map<std::string, Pending*, Hash, std::equal_to<>> pendingByName_;
    std::size_t nextAhead_ = 0;  // the first entry of pending_ PaintAhead has not looked at
    std::future<void> painter_;
    std::unordered_set<std::string, Hash, std::equal_to<>> warned_;
    SpriteTexture none_;
};

// Collects textured triangles and hands them to SDL_RenderGeometry in as few calls as the order
// allows: a change of texture or blend mode (or Flush) draws what was collected. Its buffers keep
// their capacity, so a frame like the last one allocates nothing.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A quad, corners in order around it (top-left, top-right, bottom-right, bottom-left for an
    // upright picture). `texture` nullptr: a plain colour.
    void Quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex (&corners)[4]);
    // A convex polygon, corners in order around it (at most 16): a fan of triangles from the first.
    void Polygon(SDL_Texture* texture, SDL_BlendMode blend, std::span<const SDL_Vertex> corners);
    // A strip: vertices in pairs across it (left, right of station 0, then station 1, ...).
    void Strip(SDL_Texture* texture, SDL_BlendMode blend, std::span<const SDL_Vertex> pairs);
    // Draws everything collected. Call before drawing anything through SDL directly.
    void Flush();

    // Counts what each quad and strip covers of a `width` x `height` output into `fill` (nullptr:
    // counts nothing), under the layer SetLayer names.
    void Meter(FrameFill* fill, float width, float height);
    // The layer the next quads and strips count under.
    void SetLayer(FillLayer layer) { layer_ = layer; }
    // Adds `pixels` to the current layer (what was drawn past the batch: texts, the backdrop).
    void AddFill(double pixels);

private:
    void Use(SDL_Texture* texture, SDL_BlendMode blend);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    FrameFill* fill_ = nullptr;
    FillLayer layer_ = FillLayer::Backdrop;
    float width_ = 0, height_ = 0;
};

// The main camera's view of the world for one frame, in output pixels.
struct WorldView {
    glm::mat4 viewProjection{1.0f};
    Vec2 output{1, 1};
    Vec3 position{0, 0, 0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};

    WorldView(const Camera& camera, Vec2 outputSize);
    // The output pixel of a world point; false when it lies behind the camera.
    bool Project(const Vec3& world, Vec2& pixel) const;
    // Output pixels one world unit spans at `world`, seen face on.
    [[nodiscard]] float PixelsPerUnit(const Vec3& world) const;
};

// A point along a line and how far along it is (0 at the first point, 1 at the last).
struct LineStation {
    Vec3 position{0, 0, 0};
    float t = 0;
};

// What every drawing function shares for one frame.
struct DrawContext {
    SDL_Renderer* renderer;
    TextCache& texts;
    SpriteLibrary& sprites;
    GeometryBatch& batch;
    std::vector<LineStation>& stations;  // reused by every line
    std::vector<SDL_Vertex>& strip;      // reused by every line
    std::vector<float>& keyTimes;        // reused by every line
    bool* warnedHugeText;                // a world text taller than the output was skipped once
};

SDL_Color ToSdl(const Color& color);
SDL_Vertex Vertex(Vec2 position, const Color& color, float u, float v);

// ---- the world (world_draw.cpp) ----
void DrawSprite(DrawContext& ctx, const WorldView& view, const SpriteRenderer& sprite);
void DrawLine(DrawContext& ctx, const WorldView& view, const LineRenderer& line);
void DrawParticles(DrawContext& ctx, const WorldView& view, const ParticleSystem& system);
void DrawTextMesh(DrawContext& ctx, const WorldView& view, const TextMesh& text);
void DrawLight(DrawContext& ctx, const WorldView& view, const Light& light);
// The disc of output pixels `sprite` certainly covers with opaque colour (its look's opaqueRadius,
// a fully opaque tint, a covering blend): true with its centre and radius, false when it has none.
bool OpaqueDisc(DrawContext& ctx, const WorldView& view, const SpriteRenderer& sprite, Vec2& centre, float& radius);

// ---- the interface (ui_draw.cpp) ----
// Draws one canvas's shown elements; `outputScale` maps screen pixels to output pixels. With
// `onlyTextsOf`, only that element's texts, exactly where and how the whole canvas draws them.
void DrawCanvas(DrawContext& ctx, const Canvas& canvas, Vec2 outputScale, const GameObject* onlyTextsOf = nullptr);
// A sliced (or stretched, for a look without slices) picture filling `rect` (output pixels);
// `scale` turns the look's corner size in canvas units into pixels.
void DrawPicture(DrawContext& ctx, const SpriteTexture& picture, const Rect& rect, float uFrom, float uTo,
                 const Color& color, float scale);

}  // namespace render_detail
}  // namespace engine
