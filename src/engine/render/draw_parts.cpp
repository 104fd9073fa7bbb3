#include "engine/render/draw_parts.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/visual/camera.h"

namespace engine::render_detail {

// ---- sprites ----

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, const LookRegistry& looks, const std::filesystem::path& spritesFolder)
    : renderer_(renderer) {
    std::error_code error;
    if (std::filesystem::is_directory(spritesFolder, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(spritesFolder, error)) {
            if (!entry.is_regular_file(error) || entry.path().extension() != ".png") continue;
            const std::string file = entry.path().string();
            SDL_Surface* surface = IMG_Load(file.c_str());
            if (surface == nullptr) {
                spdlog::warn("[render] sprite picture {} does not load ({}); its name keeps its painted look", file,
                             IMG_GetError());
                continue;
            }
            std::string name = entry.path().stem().string();
            // The file's shape is its own: neither the painted look's circle nor its opaque middle.
            LookStyle style = looks.StyleOf(name);
            style.inkRadius = 0.0f;
            style.opaqueRadius = 0.0f;
            Add(std::move(name), surface, style);
            SDL_FreeSurface(surface);
        }
    }
    // The pictures are painted on the CPU, each on its own thread (they take most of the time
    // from start to the first frame otherwise); textures are made here, on the renderer's thread.
    // A build without threads (BEAMFALL_NO_THREADS, the browser's: there an asynchronous task
    // never starts, and its get() waits for ever) paints each one as its texture is made.
#ifdef BEAMFALL_NO_THREADS
    constexpr std::launch kPainting = std::launch::deferred;
#else
    constexpr std::launch kPainting = std::launch::async;
#endif
    std::vector<std::pair<std::string, std::future<std::optional<LookPicture>>>> painting;
    for (std::string& name : looks.Names()) {
        if (Has(name)) continue;  // a file of the same name wins
        std::future<std::optional<LookPicture>> picture = std::async(kPainting, [&looks, name] { return looks.Paint(name); });
        painting.emplace_back(std::move(name), std::move(picture));
    }
    for (auto& [name, future] : painting) {
        std::optional<LookPicture> picture = future.get();
        if (!picture) continue;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture->rgba.data(), picture->width, picture->height,
                                                                  32, picture->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) {
            spdlog::error("[render] no surface for the look '{}': {}", name, SDL_GetError());
            continue;
        }
        Add(name, surface, looks.StyleOf(name));
        SDL_FreeSurface(surface);
    }
}

SpriteLibrary::~SpriteLibrary() {
    for (auto& [name, sprite] : textures_) SDL_DestroyTexture(sprite.texture);
}

bool SpriteLibrary::Add(std::string name, SDL_Surface* surface, LookStyle style) {
    // The renderer's own texture format, so drawing never converts pixels.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture == nullptr) {
        spdlog::error("[render] no texture for the sprite '{}': {}", name, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SpriteTexture sprite{texture, surface->w, surface->h, style};
    textures_.insert_or_assign(std::move(name), sprite);
    return true;
}

bool SpriteLibrary::Has(std::string_view name) const { return textures_.find(name) != textures_.end(); }

const SpriteTexture& SpriteLibrary::Find(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (warned_.find(name) == warned_.end()) {
        warned_.emplace(name);
        spdlog::warn("[render] no picture for the sprite '{}' (no data/sprites/{}.png, no registered look): drawing a "
                     "rounded square",
                     name, name);
    }
    if (auto it = textures_.find(kPanelLook); it != textures_.end()) return it->second;
    return none_;
}

// ---- geometry ----

SDL_Color ToSdl(const Color& color) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

SDL_Vertex Vertex(Vec2 position, const Color& color, float u, float v) {
    return {{position.x, position.y}, ToSdl(color), {u, v}};
}

void GeometryBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture != texture_ || blend != blend_) {
        Flush();
        texture_ = texture;
        blend_ = blend;
    }
}

void GeometryBatch::Meter(FrameFill* fill, float width, float height) {
    fill_ = fill;
    width_ = width;
    height_ = height;
}

void GeometryBatch::AddFill(double pixels) {
    if (fill_ != nullptr) fill_->pixels[static_cast<std::size_t>(layer_)] += pixels;
}

void GeometryBatch::Quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex (&corners)[4]) {
    Use(texture, blend);
    if (fill_ != nullptr) {
        const SDL_FPoint points[4] = {corners[0].position, corners[1].position, corners[2].position, corners[3].position};
        AddFill(CoveredPixels(points, width_, height_));
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    // Two triangles sharing the 0-2 diagonal: the software renderer recognises an upright quad of
    // this shape and copies it as a rectangle, much faster than filling two triangles.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void GeometryBatch::Polygon(SDL_Texture* texture, SDL_BlendMode blend, std::span<const SDL_Vertex> corners) {
    constexpr std::size_t kMost = 16;
    if (corners.size() < 3 || corners.size() > kMost) return;
    Use(texture, blend);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    const int n = static_cast<int>(corners.size());
    for (int i = 1; i + 1 < n; ++i)
        for (int k : {0, i, i + 1}) indices_.push_back(base + k);
    if (fill_ != nullptr) {
        SDL_FPoint points[kMost];
        for (std::size_t i = 0; i < corners.size(); ++i) points[i] = corners[i].position;
        AddFill(CoveredPixels(std::span<const SDL_FPoint>(points, corners.size()), width_, height_));
    }
}

void GeometryBatch::Strip(SDL_Texture* texture, SDL_BlendMode blend, std::span<const SDL_Vertex> pairs) {
    if (pairs.size() < 4) return;
    Use(texture, blend);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), pairs.begin(), pairs.end());
    const int stations = static_cast<int>(pairs.size() / 2);
    for (int i = 0; i + 1 < stations; ++i) {
        const int a = base + 2 * i;  // left and right of this station, then of the next
        for (int k : {0, 1, 3, 0, 3, 2}) indices_.push_back(a + k);
        if (fill_ != nullptr) {
            const std::size_t s = 2 * static_cast<std::size_t>(i);
            const SDL_FPoint points[4] = {pairs[s].position, pairs[s + 1].position, pairs[s + 3].position, pairs[s + 2].position};
            AddFill(CoveredPixels(points, width_, height_));
        }
    }
}

void GeometryBatch::Flush() {
    if (indices_.empty()) return;
    if (texture_ != nullptr) {
        SDL_SetTextureBlendMode(texture_, blend_);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

// ---- the camera ----

WorldView::WorldView(const Camera& camera, Vec2 outputSize)
    : viewProjection(camera.ViewProjection()),
      output(outputSize),
      position(camera.Position()),
      forward(camera.Forward()),
      right(camera.Right()),
      up(camera.Up()) {}

bool WorldView::Project(const Vec3& world, Vec2& pixel) const {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-5f) return false;
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    pixel = {(x + 1.0f) * 0.5f * output.x, (1.0f - y) * 0.5f * output.y};
    return true;
}

float WorldView::PixelsPerUnit(const Vec3& world) const {
    Vec2 a, b;
    if (!Project(world, a) || !Project(world + up, b)) return 0.0f;
    return glm::length(b - a);
}

}  // namespace engine::render_detail
