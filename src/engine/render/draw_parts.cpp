#include "engine/render/draw_parts.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <cmath>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/visual/camera.h"

namespace engine::render_detail {

// ---- sprites ----

// A look waiting for its texture. Whoever claims it (the drawing thread at its first use, or the
// painter thread ahead of it) paints it once into `picture`; the drawing thread makes its texture.
struct SpriteLibrary::Pending {
    std::string name;
    std::atomic<bool> claimed{false};
    std::promise<std::optional<LookPicture>> promise;
    std::shared_future<std::optional<LookPicture>> picture = promise.get_future().share();
    bool uploaded = false;  // the drawing thread's own

    // Paints the look into `picture`; call it once, after claiming it.
    void Paint(const LookRegistry& looks) {
        try {
            promise.set_value(looks.Paint(name));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }
};

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, const LookRegistry& looks, const std::filesystem::path& spritesFolder)
    : renderer_(renderer), looks_(looks) {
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
    // Painting every look took most of the time from start to the first frame (a third of a
    // second on one core, and the browser has only one): a look is painted when it is first
    // drawn, or ahead of that once the first frame is shown.
    for (std::string& name : looks_.Names()) {
        if (Has(name)) continue;  // a file of the same name wins
        auto look = std::make_unique<Pending>();
        look->name = name;
        pendingByName_.emplace(std::move(name), look.get());
        pending_.push_back(std::move(look));
    }
}

SpriteLibrary::~SpriteLibrary() {
    StopPainting();
    for (auto& [name, sprite] : textures_) SDL_DestroyTexture(sprite.texture);
}

// The painter thread finishes the look it is painting and paints no more.
void SpriteLibrary::StopPainting() {
    for (auto& look : pending_) look->claimed.exchange(true);
    if (painter_.valid()) painter_.wait();
}

void SpriteLibrary::PaintAhead() {
    while (nextAhead_ < pending_.size() && pending_[nextAhead_]->uploaded) ++nextAhead_;
    if (nextAhead_ == pending_.size()) return;  // every look has its texture
#ifdef BEAMFALL_NO_THREADS
    // No thread to paint on (the browser's build: there an asynchronous task never starts): one
    // look a frame, so none waits for its first use and no frame waits long.
    Pending& look = *pending_[nextAhead_++];
    if (!look.claimed.exchange(true)) look.Paint(looks_);
    Upload(look);
#else
    if (!painter_.valid()) {
        painter_ = std::async(std::launch::async, [this] {
            for (auto& look : pending_)
                if (!look->claimed.exchange(true)) look->Paint(looks_);
        });
    }
    // Textures only on this thread, in order, as the painter thread gets there.
    while (nextAhead_ < pending_.size()) {
        Pending& look = *pending_[nextAhead_];
        if (!look.uploaded) {
            if (look.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            Upload(look);
        }
        ++nextAhead_;
    }
#endif
}

// Makes the texture of a claimed look (waiting for the painter thread if that has it).
void SpriteLibrary::Upload(Pending& look) {
    look.uploaded = true;
    std::optional<LookPicture> picture = look.picture.get();
    if (!picture) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture->rgba.data(), picture->width, picture->height, 32,
                                                              picture->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        spdlog::error("[render] no surface for the look '{}': {}", look.name, SDL_GetError());
        return;
    }
    Add(look.name, surface, looks_.StyleOf(look.name));
    SDL_FreeSurface(surface);
}

// The caller keeps ownership of `surface` and frees it whatever the result; on failure the map is
// unchanged.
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

bool SpriteLibrary::Has(std::string_view name) const {
    return textures_.find(name) != textures_.end() || pendingByName_.find(name) != pendingByName_.end();
}

const SpriteTexture& SpriteLibrary::Find(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (auto it = pendingByName_.find(name); it != pendingByName_.end() && !it->second->uploaded) {
        Pending& look = *it->second;
        if (!look.claimed.exchange(true)) look.Paint(looks_);
        Upload(look);
        if (auto made = textures_.find(name); made != textures_.end()) return made->second;
    }
    if (warned_.find(name) == warned_.end()) {
        warned_.emplace(name);
        spdlog::warn("[render] no picture for the sprite '{}' (no data/sprites/{}.png, no registered look): drawing a "
                     "rounded square",
                     name, name);
    }
    if (name != kPanelLook) return Find(kPanelLook);
    return none_;
}

// ---- geometry ----

SDL_Color ToSdl(const Color& color) {
    // Clamping comes first because 1.2 would otherwise give 306 and wrap to 50 in a byte; 0.5
    // rounds to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

SDL_Vertex Vertex(Vec2 position, const Color& color, float u, float v) {
    return {{position.x, position.y}, ToSdl(color), {u, v}};
}

void GeometryBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture != texture_ || blend != blend_) {
        // Must run before the new state is stored, since Flush draws with the stored texture and
        // blend mode.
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
    // SDL_RenderGeometry takes the blend mode from the texture, or from the renderer's draw state
    // when there is none.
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
    // Dividing by a w near zero or negative would throw the point far off or mirror it; `pixel` is
    // then left untouched.
    if (clip.w <= 1e-5f) return false;
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    // Maps -1..1 to the output with y turned downwards: on 1080 by 1920, (0.5, 0.5) lands at (810,
    // 480).
    pixel = {(x + 1.0f) * 0.5f * output.x, (1.0f - y) * 0.5f * output.y};
    return true;
}

// Projects the point and another one unit along the camera's up, and measures the gap in pixels.
// Gives 0 when either cannot be projected, so callers must not divide by it unchecked.
float WorldView::PixelsPerUnit(const Vec3& world) const {
    Vec2 a, b;
    if (!Project(world, a) || !Project(world + up, b)) return 0.0f;
    return glm::length(b - a);
}

}  // namespace engine::render_detail
