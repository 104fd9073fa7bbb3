/*
 * Turns the engine's visible state into one picture through SDL's 2D renderer. Draw runs its
 * passes in a fixed order over buffers kept in Impl: Collect fills and sorts the lists, FindHoles
 * reads them to learn which backdrop pixels opaque sprites will cover, then backdrop, world,
 * canvases and overlay are painted back to front. Geometry goes through one shared batch while
 * some pictures go straight to SDL, so the batch is flushed between the two where their order
 * matters. The collected pointers are borrowed from the engine's tree and are meant to be read
 * within the Draw that gathered them.
 */
#include "engine/render/frame_drawer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/draw_parts.h"
#include "engine/render/palette.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_draw.h"
#include "engine/ui/canvas.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/overlay.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/screen.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"

namespace engine {

using namespace render_detail;

namespace {

// The order matters: DrawWorld uses the value as an index into kLayerOf, so a new kind needs an
// entry at the same place there, a case in its switch and a test in Collect.
enum class ItemKind : std::uint8_t { Sprite, Line, Particles, Text };

// One visible world component, in the order the tree walk met it.
struct WorldItem {
    int sortingOrder;
    // Breaks ties between equal sorting orders. No two items share a value, so std::sort, which is
    // not stable, still gives one definite order.
    std::uint32_t walkIndex;
    ItemKind kind;
    const Renderer* renderer;
};

// A hash of a few integers, for the background's fixed scatter of stars.
std::uint32_t Mix(std::uint32_t x) {
    // The shifts and multiplications all keep zero, so Mix(0) is 0; that puts star 0 of the
    // background at the left edge.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps 24 bits, which a float holds exactly, and divides by 2^24: the largest result is
// 16777215/16777216, so 1 itself is not reached.
float Unit(std::uint32_t x) { return static_cast<float>(Mix(x) & 0xffffffU) / 16777216.0f; }

// Output pixels an opaque sprite hides.
struct Disc {
    Vec2 centre;
    float radius;
};

// The backdrop is copied in bands this many rows tall, round the holes.
constexpr int kBandRows = 8;

// Goes round the rectangle from the top left, since CoveredPixels needs the corners in order
// around the shape.
std::array<SDL_FPoint, 4> Corners(const SDL_FRect& r) {
    return {SDL_FPoint{r.x, r.y}, SDL_FPoint{r.x + r.w, r.y}, SDL_FPoint{r.x + r.w, r.y + r.h}, SDL_FPoint{r.x, r.y + r.h}};
}

}  // namespace

struct FrameDrawer::Impl {
    SDL_Renderer* renderer;
    bool software = false;  // SDL's software renderer
    TextCache texts;
    SpriteLibrary sprites;
    GeometryBatch batch;

    // Buffers kept between frames (cleared, never shrunk).
    std::vector<WorldItem> items;
    std::vector<const Light*> lights;
    std::vector<const Canvas*> canvases;
    std::vector<GameObject*> stack;
    std::vector<LineStation> stations;
    std::vector<SDL_Vertex> strip;
    std::vector<float> keyTimes;
    std::vector<Disc> holes;                      // where opaque sprites hide the backdrop
    std::vector<std::pair<int, int>> covered;     // a band's columns the holes cover
    bool warnedHugeText = false;
    FrameFill fill;  // the last frame's

    // The background picture, made again only when the output size or the sky colour changes.
    SDL_Texture* background = nullptr;
    int backgroundWidth = 0, backgroundHeight = 0;
    Color backgroundBase{};

    Impl(SDL_Renderer* r, FontLibrary& fonts, const std::filesystem::path& dataDir, const LookRegistry& looks)
        : renderer(r), texts(r, fonts), sprites(r, looks, dataDir / "sprites"), batch(r) {
        SDL_RendererInfo info{};
        // SDL returns 0 on success; when the query fails the flag stays false and the backdrop
        // takes the geometry path.
        software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    ~Impl() {
        if (background != nullptr) SDL_DestroyTexture(background);
    }

    DrawContext Context() { return {renderer, texts, sprites, batch, stations, strip, keyTimes, &warnedHugeText}; }

    Vec2 OutputSize() const {
        // A render target has its own size, which may differ from the window's. Both sizes start
        // at 0 and are raised to at least 1, so a failed query still leaves later divisions by
        // width and height finite.
        int w = 0, h = 0;
        if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
            SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        } else {
            SDL_GetRendererOutputSize(renderer, &w, &h);
        }
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }

    void Collect(Engine& engine);
    void FindHoles(const Camera& camera, Vec2 output);
    void DrawBackground(Vec2 output, const Camera* camera);
    void MakeBackground(int width, int height, const Color& base);
    void DrawWorld(const Camera& camera, Vec2 output);
    void DrawOverlay(Engine& engine, Vec2 outputScale, Vec2 output);
};

// The one walk of the frame: every visible world component, every lit light, every shown canvas.
// Hidden subtrees are skipped whole.
void FrameDrawer::Impl::Collect(Engine& engine) {
    items.clear();
    lights.clear();
    canvases.clear();
    stack.clear();
    std::uint32_t walkIndex = 0;
    const std::vector<GameObject*>& roots = engine.Roots();
    // Pushed in reverse because the stack pops the last one first: roots A, B go on as B, A, so A
    // and its whole subtree are visited before B. The children below are pushed the same way,
    // which makes walkIndex follow tree order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!object->ActiveInHierarchy() || object->IsDestroying()) continue;
        for (const auto& component : object->Components()) {
            const Component* c = component.get();
            if (!c->IsCreated() || c->IsDestroying()) continue;
            if (const auto* renderer = dynamic_cast<const Renderer*>(c)) {
                if (!renderer->IsVisible()) continue;
                ItemKind kind;
                if (dynamic_cast<const SpriteRenderer*>(c)) {
                    kind = ItemKind::Sprite;
                } else if (dynamic_cast<const LineRenderer*>(c)) {
                    kind = ItemKind::Line;
                } else if (dynamic_cast<const ParticleSystem*>(c)) {
                    kind = ItemKind::Particles;
                } else if (dynamic_cast<const TextMesh*>(c)) {
                    kind = ItemKind::Text;
                } else {
                    continue;  // a renderer kind this layer does not know
                }
                // The dynamic_cast above backs the kind recorded here; FindHoles and DrawWorld
                // rely on it for their static_casts.
                items.push_back({renderer->sortingOrder, walkIndex++, kind, renderer});
            } else if (const auto* light = dynamic_cast<const Light*>(c)) {
                if (light->IsLit()) lights.push_back(light);
            } else if (const auto* canvas = dynamic_cast<const Canvas*>(c)) {
                canvases.push_back(canvas);
            }
        }
        const std::vector<GameObject*>& children = object->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back(*child);
    }
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.walkIndex < b.walkIndex;
    });
    // As Canvas::InDrawOrder: by sorting order, equal orders in creation (walk) order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void FrameDrawer::Impl::MakeBackground(int width, int height, const Color& base) {
    if (background != nullptr) SDL_DestroyTexture(background);
    // Stays null until the new texture is ready, so an early return leaves DrawBackground to clear
    // with the flat colour and to try again next frame.
    background = nullptr;
    backgroundWidth = width;
    backgroundHeight = height;
    backgroundBase = base;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        spdlog::error("[render] no surface for the background: {}", SDL_GetError());
        return;
    }
    const Color top = palette::SkyTop(base), bottom = palette::SkyBottom(base);
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    // Faint lines across the field every sixteenth of its height, a soft darkening towards the
    // sides, and a fixed scatter of dim stars: depth without stealing the eye from the play.
    const float lineSpacing = h / 16.0f;
    // One star per 24000 pixels, but at least 24: 1080 x 1920 gives 86.4, so 86 stars, while 640 x
    // 480 gives 12 and is raised to 24.
    const int starCount = std::max(24, static_cast<int>(w * h / 24000.0f));
    // Star light is summed per pixel beforehand, so overlapping stars add up and the row loop
    // below needs just one lookup per pixel.
    std::vector<float> light(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    for (int i = 0; i < starCount; ++i) {
        const float sx = Unit(static_cast<std::uint32_t>(i * 3)) * w;
        // The power pulls values towards 0: 0.5 becomes about 0.38, so roughly half the stars fall
        // in the top 38% of the height.
        const float sy = std::pow(Unit(static_cast<std::uint32_t>(i * 3 + 1)), 1.4f) * h;  // more near the top
        const float brightness = 0.10f + 0.35f * Unit(static_cast<std::uint32_t>(i * 3 + 2));
        // Stars grow with the width: at 1080 the base is 2 pixels, giving radii from 1.6 up to 4;
        // below 540 the base stays at 1.
        const float radius = std::max(1.0f, w / 540.0f) * (0.8f + 1.2f * Unit(static_cast<std::uint32_t>(i * 7 + 5)));
        // The extra pixel makes up for cutting sx and sy down to whole pixels, so the star's rim
        // is not clipped by the loop.
        const int r = static_cast<int>(std::ceil(radius)) + 1;
        for (int y = std::max(0, static_cast<int>(sy) - r); y <= std::min(height - 1, static_cast<int>(sy) + r); ++y)
            for (int x = std::max(0, static_cast<int>(sx) - r); x <= std::min(width - 1, static_cast<int>(sx) + r); ++x) {
                // Distance from the pixel's centre in star radii. The light falls off as the
                // square of 1 - d: full in the middle, a quarter halfway out, nothing at the rim.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - sx, static_cast<float>(y) + 0.5f - sy) / radius;
                if (d < 1.0f) light[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] += brightness * (1.0f - d) * (1.0f - d);
            }
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / h;
        const Color sky = Lerp(top, bottom, t);
        // Distance from the middle of a cell, so it peaks at the cell's borders. With a height of
        // 1920 the spacing is 120: rows 119 and 120 both give 59.5, above the limit of 59, and row
        // 121 gives 58.5, so a line is two rows thick.
        const float lineDistance = std::abs(std::fmod(static_cast<float>(y) + 0.5f, lineSpacing) - lineSpacing * 0.5f);
        const float line = lineDistance > lineSpacing * 0.5f - 1.0f ? 0.035f : 0.0f;
        // Rows are found by pitch, which counts bytes and may be more than width * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const float side = std::abs((static_cast<float>(x) + 0.5f) / w * 2.0f - 1.0f);
            // The cube keeps the middle nearly flat: the factor is 1 at the centre, 0.965 halfway
            // to a side and 0.72 at the very edge.
            const float shade = 1.0f - 0.28f * side * side * side;
            // A little ordered noise breaks the bands a dark gradient shows on 8-bit channels.
            const float dither = (static_cast<float>(Mix(static_cast<std::uint32_t>(x * 7919 + y * 104729)) & 255U) / 255.0f - 0.5f) / 255.0f;
            const float add = line + light[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // Lines and stars add a little more blue than red or green, while the noise shifts the
            // three channels equally.
            const SDL_Color c = ToSdl({sky.r * shade + add * 0.8f + dither, sky.g * shade + add * 0.85f + dither,
                                       sky.b * shade + add + dither, 1.0f});
            row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, 255);
        }
    }
    SDL_UnlockSurface(surface);
    background = SDL_CreateTextureFromSurface(renderer, surface);
    // The texture has its own copy of the pixels, and freeing the surface before the check
    // releases it on failure too.
    SDL_FreeSurface(surface);
    if (background == nullptr) {
        spdlog::error("[render] no texture for the background: {}", SDL_GetError());
        return;
    }
    // The picture replaces what the target held instead of blending with it, so no clear is needed
    // first. Pixels inside the holes are not written here and keep their old contents until a
    // sprite covers them.
    SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
}

// Every opaque disc the world's sprites will draw: the backdrop under them never shows.
void FrameDrawer::Impl::FindHoles(const Camera& camera, Vec2 output) {
    // Built from the same camera and output as DrawWorld's view, so a disc lies where its sprite
    // will be drawn. Needs the items from Collect, and adds to holes without clearing them.
    const WorldView view(camera, output);
    DrawContext ctx = Context();
    for (const WorldItem& item : items) {
        if (item.kind != ItemKind::Sprite) continue;
        Disc disc{};
        if (OpaqueDisc(ctx, view, static_cast<const SpriteRenderer&>(*item.renderer), disc.centre, disc.radius))
            holes.push_back(disc);
    }
}

void FrameDrawer::Impl::DrawBackground(Vec2 output, const Camera* camera) {
    const Color base = camera != nullptr ? camera->backgroundColor : palette::kSky;
    const int w = static_cast<int>(output.x), h = static_cast<int>(output.y);
    if (background == nullptr || w != backgroundWidth || h != backgroundHeight || !(base == backgroundBase))
        MakeBackground(w, h, base);
    batch.SetLayer(FillLayer::Backdrop);
    if (background == nullptr) {
        // These direct SDL calls bypass the batch, so their pixels are reported to the meter by
        // hand, here and in the copies below.
        batch.AddFill(output.x * output.y);
        const SDL_Color c = ToSdl(base);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer);
        return;
    }
    if (holes.empty()) {
        batch.AddFill(output.x * output.y);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        return;
    }
    // Band by band, the columns no hole covers on every row of the band. A GPU gets them as quads
    // of the backdrop's own pixels in one draw; the software renderer copies each as a rectangle
    // (its geometry path would round a quad's texture corners to a neighbouring pixel now and then).
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Color white{1, 1, 1, 1};
    const auto span = [&](int x0, int x1, int y0, int y1) {
        // Ranges are half-open, x1 and y1 excluded. Empty or backward ones do come in, when holes
        // touch or overlap or reach the output's edge, and are dropped here.
        if (x1 <= x0) return;
        if (software) {
            // One rectangle serves as source and destination because the picture was made at
            // exactly the output's size.
            const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
            batch.AddFill(static_cast<double>(rect.w) * rect.h);
            SDL_RenderCopy(renderer, background, &rect, &rect);
            return;
        }
        const float fx0 = static_cast<float>(x0), fx1 = static_cast<float>(x1);
        const float fy0 = static_cast<float>(y0), fy1 = static_cast<float>(y1);
        const float u0 = fx0 / fw, u1 = fx1 / fw, v0 = fy0 / fh, v1 = fy1 / fh;
        const SDL_Vertex corners[4] = {Vertex({fx0, fy0}, white, u0, v0), Vertex({fx1, fy0}, white, u1, v0),
                                       Vertex({fx1, fy1}, white, u1, v1), Vertex({fx0, fy1}, white, u0, v1)};
        batch.Quad(background, SDL_BLENDMODE_NONE, corners);
    };
    for (int y0 = 0; y0 < h; y0 += kBandRows) {
        // The last band may be shorter: a height of 1085 ends with rows 1080 to 1084.
        const int y1 = std::min(h, y0 + kBandRows);
        const float top = static_cast<float>(y0), bottom = static_cast<float>(y1);
        covered.clear();
        for (const Disc& disc : holes) {
            // The chord at the band's edge farthest from the centre: every row of the band is
            // covered at least that wide. Only whole pixels inside it count.
            const float dy = std::max(std::abs(top - disc.centre.y), std::abs(bottom - disc.centre.y));
            // The disc does not reach across the full height of this band, so it hides no column
            // on all of its rows.
            if (dy >= disc.radius) continue;
            const float half = std::sqrt(disc.radius * disc.radius - dy * dy);
            // Rounded inwards, so a partly covered pixel keeps its backdrop. A disc at (100, 100)
            // with radius 50 has dy 4 in the band from 96 to 104, half is about 49.84, and columns
            // 51 to 148 are left out.
            const int x0 = std::max(0, static_cast<int>(std::ceil(disc.centre.x - half)));
            const int x1 = std::min(w, static_cast<int>(std::floor(disc.centre.x + half)));
            if (x1 > x0) covered.emplace_back(x0, x1);
        }
        // The sweep below goes from left to right and needs the ranges ordered by their left ends.
        std::sort(covered.begin(), covered.end());
        int x = 0;
        for (const auto& [from, to] : covered) {
            span(x, from, y0, y1);
            // x is the first column not yet dealt with, and max stops a nested range from moving
            // it back. With (10, 50), (20, 30), (60, 80) and a width of 100, the copies are 0-10,
            // 50-60 and 80-100.
            x = std::max(x, to);
        }
        span(x, w, y0, y1);
    }
    batch.Flush();
}

void FrameDrawer::Impl::DrawWorld(const Camera& camera, Vec2 output) {
    const WorldView view(camera, output);
    DrawContext ctx = Context();
    // Lights glow on the backdrop, under everything that stands in them.
    batch.SetLayer(FillLayer::Lights);
    // A glow may also add to the unwritten pixels of a hole; that does not show, since the opaque
    // sprite is drawn over it afterwards.
    for (const Light* light : lights) DrawLight(ctx, view, *light);
    // Indexed by ItemKind, so the entries must stay in that enum's order.
    static constexpr FillLayer kLayerOf[] = {FillLayer::Sprites, FillLayer::Lines, FillLayer::Particles, FillLayer::WorldTexts};
    for (const WorldItem& item : items) {
        batch.SetLayer(kLayerOf[static_cast<std::size_t>(item.kind)]);
        switch (item.kind) {
            case ItemKind::Sprite: DrawSprite(ctx, view, static_cast<const SpriteRenderer&>(*item.renderer)); break;
            case ItemKind::Line: DrawLine(ctx, view, static_cast<const LineRenderer&>(*item.renderer)); break;
            case ItemKind::Particles: DrawParticles(ctx, view, static_cast<const ParticleSystem&>(*item.renderer)); break;
            case ItemKind::Text: DrawTextMesh(ctx, view, static_cast<const TextMesh&>(*item.renderer)); break;
        }
    }
    batch.Flush();
}

void FrameDrawer::Impl::DrawOverlay(Engine& engine, Vec2 outputScale, Vec2 output) {
    const std::vector<OverlayBox> boxes = CollectOverlay(engine, OverlayMeasure(texts));
    if (boxes.empty()) return;
    DrawContext ctx = Context();
    batch.SetLayer(FillLayer::Overlay);
    const SpriteTexture& panel = sprites.Find(kPanelLook);
    for (const OverlayBox& box : boxes) {
        const Rect rect{box.rect.x * outputScale.x, box.rect.y * outputScale.y, box.rect.width * outputScale.x,
                        box.rect.height * outputScale.y};
        // A small corner: the boxes are read, not pressed.
        DrawPicture(ctx, panel, rect, 0.0f, 1.0f, palette::kOverlayBox, 0.35f * outputScale.y);
        // The text below goes straight to SDL, so the queued panel has to reach the renderer first
        // or it would cover its own text.
        batch.Flush();
        const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(box.fontSize) * outputScale.y)));
        const TextTexture* text = texts.Get(box.text, pixels, false);
        // Without a texture the box stays on screen, just empty.
        if (text == nullptr) continue;
        const SDL_Color c = ToSdl(palette::kOverlayText);
        // The tint stays on the texture, and the cache can hand the same one out again, so colour
        // and alpha are set before each copy.
        SDL_SetTextureColorMod(text->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(text->texture, c.a);
        // Centred in the box at the text's own size, on whole pixels so the letters are not
        // resampled: a 75-wide text in a 200-wide box at x 10 lands at 72.5, rounded to 73.
        const SDL_FRect to{std::round(rect.x + (rect.width - static_cast<float>(text->width)) * 0.5f),
                           std::round(rect.y + (rect.height - static_cast<float>(text->height)) * 0.5f),
                           static_cast<float>(text->width), static_cast<float>(text->height)};
        SDL_RenderCopyF(renderer, text->texture, nullptr, &to);
        batch.AddFill(CoveredPixels(Corners(to), output.x, output.y));
    }
}

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, FontLibrary& fonts, std::filesystem::path dataDir,
                         const LookRegistry& looks)
    : impl_(std::make_unique<Impl>(renderer, fonts, dataDir, looks)) {}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
FrameDrawer::~FrameDrawer() = default;

TextCache& FrameDrawer::Texts() { return impl_->texts; }

void FrameDrawer::PaintAhead() { impl_->sprites.PaintAhead(); }

void FrameDrawer::DrawTextsOf(Engine& engine, const GameObject& element) {
    const Canvas* canvas = nullptr;
    // The search starts at the element itself and climbs to the nearest canvas; an element with
    // none above it draws nothing.
    for (const GameObject* object = &element; object != nullptr && canvas == nullptr; object = object->Parent())
        canvas = object->GetComponent<Canvas>();
    if (canvas == nullptr) return;
    Impl& d = *impl_;
    const Vec2 output = d.OutputSize();
    const Vec2 screen = engine.Extension<Screen>().Size();
    DrawContext ctx = d.Context();
    DrawCanvas(ctx, *canvas, Vec2{output.x / screen.x, output.y / screen.y}, &element);
}

void FrameDrawer::Draw(Engine& engine) {
    Impl& d = *impl_;
    const Vec2 output = d.OutputSize();
    const Screen& screen = engine.Extension<Screen>();
    // Interface and overlay are laid out in Screen pixels; the app keeps Screen at the output
    // size, and this maps them should the two ever differ (a screenshot of another size).
    const Vec2 outputScale{output.x / screen.Size().x, output.y / screen.Size().y};
    // A clip rectangle left on the renderer by earlier drawing would cut the frame.
    SDL_RenderSetClipRect(d.renderer, nullptr);
    d.fill = {};
    // The batch keeps counting into fill until the meter is taken off at the end, so fill is
    // zeroed before this.
    d.batch.Meter(&d.fill, output.x, output.y);

    d.Collect(engine);
    Camera* camera = Camera::Main(engine);
    // Cleared even without a camera; otherwise the last frame's holes would leave gaps in the
    // backdrop with no sprites to cover them.
    d.holes.clear();
    if (camera != nullptr) d.FindHoles(*camera, output);
    d.DrawBackground(output, camera);
    if (camera != nullptr) d.DrawWorld(*camera, output);
    DrawContext ctx = d.Context();
    for (const Canvas* canvas : d.canvases) DrawCanvas(ctx, *canvas, outputScale);
    d.DrawOverlay(engine, outputScale, output);
    // Comes before the meter is removed and the text cache's frame ends, so no queued geometry is
    // left over for after either.
    d.batch.Flush();
    d.batch.Meter(nullptr, 0, 0);  // what DrawTextsOf draws is no frame's
    d.texts.EndFrame();
}

// Refers to the drawer's own record, which the next Draw overwrites; copy it to compare two
// frames.
const FrameFill& FrameDrawer::LastFill() const { return impl_->fill; }

}  // namespace engine
