#pragma once
// Where the labels of a screen really land: every text the frame draws on the shown canvases,
// drawn alone by the game's own drawer (the software renderer, the game's fonts, the same fit and
// layout as a frame), and the box of its own pixels. A label's pixels are those at least half
// covered: the glyphs, not the faint drop shadow under them.
//
// LabelFaults says what a player would see as broken: a label whose pixels leave its rectangle
// (a line wrapped below its box, a word past its end), a label on a button that reaches the
// button's edges, and two labels of one canvas whose pixels overlap (text over text). Labels of
// different canvases are not compared: a popup's canvas covers the screen under it; nor is a
// label that an opaque panel or button drawn after it covers whole (the chosen laser's "IN USE"
// badge over its "CHOOSE"): no player sees it.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/looks.h"
#include "engine/render/screenshot_offscreen.h"
#include "engine/render/text_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/screen.h"
#include "scenes/looks.h"

namespace test_support {

struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // [left, right) x [top, bottom)
    [[nodiscard]] bool Empty() const { return right <= left || bottom <= top; }
    [[nodiscard]] bool Overlaps(const PixelBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

struct LabelInk {
    std::string path;
    std::string shown;              // the text as written (tags included)
    const engine::Canvas* canvas = nullptr;
    engine::Rect box;               // the element's rectangle, screen pixels
    bool onButton = false;          // its element or its parent is a button
    engine::Rect button;            // that button's rectangle
    PixelBox ink;                   // its own pixels; empty when it drew none
    bool spills = false;            // it drew as far as the edge of the area looked at: far outside its box
    bool covered = false;           // an opaque picture drawn after it covers all its pixels: the player never sees it
};

class LabelInker {
public:
    // The area looked at around a label: its box and this much more on every side.
    static constexpr int kLookAround = 160;
    // How close a button's label may come to the button's left and right edges.
    static constexpr int kButtonMargin = 8;

    LabelInker() {
        scenes::RegisterLooks(looks_);
        std::string error;
        frames_ = engine::OffscreenFrames::Open(kWidth, kHeight, std::filesystem::path(BEAMFALL_SOURCE_DIR) / "data", looks_,
                                                error);
        EXPECT_NE(frames_, nullptr) << error;
    }

    // Every label the frame would draw now, each drawn alone, with its pixels. Runs no frame.
    std::vector<LabelInk> Ink(engine::Engine& engine) {
        std::vector<LabelInk> labels;
        if (frames_ == nullptr) return labels;
        SDL_Renderer* renderer = frames_->Renderer();
        for (const engine::Canvas* canvas : engine.FindObjectsOfType<engine::Canvas>()) {
            if (!canvas->Object().ActiveInHierarchy()) continue;
            struct Cover {
                std::size_t after;  // labels of this canvas drawn before it
                PixelBox box;
            };
            std::vector<Cover> covers;
            const std::size_t first = labels.size();
            canvas->ForEachShown([&](engine::GameObject& element, const engine::Rect& rect) {
                if (const engine::Image* image = element.GetComponent<engine::Image>(); image != nullptr && Opaque(*image))
                    covers.push_back({labels.size(), Outer(rect, 0)});
                const engine::Text* text = element.GetComponent<engine::Text>();
                if (text == nullptr || text->text.empty() || text->DrawColor().a <= 0.0f) return;
                LabelInk label;
                label.path = element.Path();
                label.shown = text->text;
                label.canvas = canvas;
                label.box = rect;
                for (engine::GameObject* at : {&element, element.Parent()}) {
                    if (at == nullptr || at->GetComponent<engine::Button>() == nullptr) continue;
                    label.onButton = true;
                    label.button = engine::ScreenRectOf(*at).value_or(rect);
                    break;
                }
                const SDL_Rect area = Around(rect);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
                SDL_RenderFillRect(renderer, &area);
                frames_->Drawer().DrawTextsOf(engine, element);
                label.ink = InkIn(renderer, area, label.spills);
                if (label.spills) {  // what fell outside the area must not stay for the next label
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    SDL_RenderClear(renderer);
                }
                labels.push_back(std::move(label));
            });
            for (const Cover& cover : covers)
                for (std::size_t i = first; i < cover.after; ++i) {
                    const PixelBox& ink = labels[i].ink;
                    if (!ink.Empty() && ink.left >= cover.box.left && ink.right <= cover.box.right && ink.top >= cover.box.top &&
                        ink.bottom <= cover.box.bottom)
                        labels[i].covered = true;
                }
        }
        frames_->Drawer().Texts().EndFrame();
        return labels;
    }

    // A fault: the path of the label at fault (the first of two that overlap) and what is wrong.
    struct Fault {
        std::string label;
        std::string what;
    };
    // What is wrong with `labels` (Ink's); empty when every label fits.
    static std::vector<Fault> Faults(const std::vector<LabelInk>& labels) {
        std::vector<Fault> faults;
        auto where = [](const LabelInk& l) { return l.path + " \"" + l.shown + "\""; };
        for (const LabelInk& l : labels) {
            if (l.ink.Empty() || l.covered) continue;
            const PixelBox box = Outer(l.box, 1);
            if (l.spills || l.ink.left < box.left || l.ink.top < box.top || l.ink.right > box.right || l.ink.bottom > box.bottom)
 faults.push_back({l.path, where(l) + " leaves its box " + Describe(Outer(l.box, 0)) + ": drawn at " + Describe(l.ink)});
            if (l.onButton) {
                const PixelBox inside = Outer(l.button, -kButtonMargin);
                if (l.ink.left < inside.left || l.ink.right > inside.right)
                    faults.push_back({l.path, where(l) + " reaches the edges of its button " + Describe(Outer(l.button, 0)) +
                                                  ": drawn at " + Describe(l.ink)});
            }
        }
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const LabelInk& a = labels[i];
                const LabelInk& b = labels[j];
                if (a.canvas != b.canvas || a.covered || b.covered || a.ink.Empty() || b.ink.Empty() || !a.ink.Overlaps(b.ink))
                    continue;
                faults.push_back({a.path + " and " + b.path,
                                  where(a) + " and " + where(b) + " overlap: " + Describe(a.ink) + " and " + Describe(b.ink)});
            }
        return faults;
    }

private:
    static constexpr int kWidth = 1080, kHeight = 1920;

    // A picture that hides what is under it: a plain colour or a panel or button look, nearly opaque.
    static bool Opaque(const engine::Image& image) {
        const std::string& look = image.sprite.name;
        return image.DrawColor().a >= 0.95f && (image.sprite.IsEmpty() || look == "pill" || look == "rounded");
    }
    static PixelBox Outer(const engine::Rect& r, int grow) {
        return {static_cast<int>(std::floor(r.x)) - grow, static_cast<int>(std::floor(r.y)) - grow,
                static_cast<int>(std::ceil(r.x + r.width)) + grow, static_cast<int>(std::ceil(r.y + r.height)) + grow};
    }
    static std::string Describe(const PixelBox& b) {
        return "[" + std::to_string(b.left) + ", " + std::to_string(b.right) + ") x [" + std::to_string(b.top) + ", " +
               std::to_string(b.bottom) + ")";
    }
    static SDL_Rect Around(const engine::Rect& r) {
        const PixelBox b = Outer(r, kLookAround);
        const int left = std::clamp(b.left, 0, kWidth), top = std::clamp(b.top, 0, kHeight);
        return SDL_Rect{left, top, std::clamp(b.right, 0, kWidth) - left, std::clamp(b.bottom, 0, kHeight) - top};
    }
    // The box of the pixels at least half covered inside `area`; `spills` when one is on the
    // area's edge (the label reaches further than was looked at), unless that edge is the screen's.
    PixelBox InkIn(SDL_Renderer* renderer, const SDL_Rect& area, bool& spills) {
        PixelBox ink{area.x + area.w, area.y + area.h, area.x, area.y};
        if (area.w <= 0 || area.h <= 0) return PixelBox{};
        pixels_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), area.w * 4) != 0) {
            ADD_FAILURE() << SDL_GetError();
            return PixelBox{};
        }
        for (int y = 0; y < area.h; ++y)
            for (int x = 0; x < area.w; ++x) {
                if ((pixels_[static_cast<std::size_t>(y * area.w + x)] >> 24) < 128) continue;
                const int px = area.x + x, py = area.y + y;
                ink = {std::min(ink.left, px), std::min(ink.top, py), std::max(ink.right, px + 1), std::max(ink.bottom, py + 1)};
                if ((x == 0 && px > 0) || (y == 0 && py > 0) || (x == area.w - 1 && px < kWidth - 1) ||
                    (y == area.h - 1 && py < kHeight - 1))
                    spills = true;
            }
        return ink.Empty() ? PixelBox{} : ink;
    }

    engine::LookRegistry looks_;
    std::unique_ptr<engine::OffscreenFrames> frames_;
    std::vector<Uint32> pixels_;
};

}  // namespace test_support
