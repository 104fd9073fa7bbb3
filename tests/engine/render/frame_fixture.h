#pragma once
// A small engine drawn by the FrameDrawer with the software renderer on a 360 x 640 surface
// (9:16), read back as pixels. The drawer draws the engine's own looks plus any a test adds to
// `looks_` before its first draw. The data folder is a fresh temporary one, so every name keeps
// its painted look unless a test writes a picture into it.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/looks.h"
#include "engine/visual/camera.h"
#include "engine/visual/screen.h"
#include "software_target.h"

namespace frame_test {

using render_test::Ink;
using render_test::Rgb;

class FrameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        static std::atomic<int> counter{0};
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("beamfall-frame-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dataDir_ / "sprites");
        std::string error;
        ASSERT_TRUE(target_.Open(kWidth, kHeight, error)) << error;
        surface_ = target_.surface;
        renderer_ = target_.renderer;
        fonts_ = &*target_.fonts;
        engine_.Extension<engine::Screen>().SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        drawer_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // The drawer, made on first use (after the test has put its pictures in the data folder and
    // its looks in `looks_`).
    engine::FrameDrawer& Drawer() {
        if (!drawer_) drawer_ = std::make_unique<engine::FrameDrawer>(renderer_, *fonts_, dataDir_, looks_);
        return *drawer_;
    }
    void Draw() { Drawer().Draw(engine_); }

    // A camera 10 units in front of the play plane: +-5.774 high, +-3.248 wide, 55.4 px a unit.
    engine::Camera& AddCamera() {
        engine::GameObject& object = engine_.CreateObject("Main Camera");
        object.SetTag(engine::Camera::kMainCameraTag);
        object.SetPosition({0, 0, -10});
        camera_ = &object.AddComponent<engine::Camera>();
        return *camera_;
    }
    [[nodiscard]] engine::Vec2 ToScreen(engine::Vec3 world) const { return camera_->WorldToScreenPoint(world); }

    [[nodiscard]] Rgb At(int x, int y) const {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
        Uint8 r, g, b;
        SDL_GetRGB(row[x], surface_->format, &r, &g, &b);
        return {r, g, b};
    }
    [[nodiscard]] Rgb At(engine::Vec2 pixel) const { return At(static_cast<int>(pixel.x), static_cast<int>(pixel.y)); }
    [[nodiscard]] Rgb AtWorld(engine::Vec3 world) const { return At(ToScreen(world)); }

    [[nodiscard]] Ink Find(const std::function<bool(Rgb)>& picks, int x0 = 0, int y0 = 0, int x1 = kWidth,
                           int y1 = kHeight) const {
        Ink ink;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (picks(At(x, y))) ink.Add(x, y);
        return ink;
    }

    // Writes a picture of `width` x `height` into the data folder as sprites/<name>.png, each
    // pixel coloured by `color(x, y)`.
    void WriteSprite(const std::string& name, int width, int height, const std::function<SDL_Color(int, int)>& color) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const SDL_Color c = color(x, y);
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
                row[x] = SDL_MapRGBA(picture->format, c.r, c.g, c.b, c.a);
            }
        ASSERT_EQ(IMG_SavePNG(picture, (dataDir_ / "sprites" / (name + ".png")).string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(picture);
    }

    std::filesystem::path dataDir_;
    engine::LookRegistry looks_;  // the engine's own looks; a test adds its own before drawing
    render_test::SoftwareTarget target_;  // owns the surface, the renderer and the fonts
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    engine::FontLibrary* fonts_ = nullptr;
    std::unique_ptr<engine::FrameDrawer> drawer_;
    engine::Engine engine_;
    engine::Camera* camera_ = nullptr;
};

}  // namespace frame_test
