#pragma once
// Where the labels of a screen really land: every text the frame draws on the shown canvases,
// drawn alone by the game's own drawer (the software renderer, the game's fonts, the same fit and
// layout as a frame), and the box of its own pixels. A label's pixels are those at least half
// covered: the glyphs, not the faint drop shadow under them.
//
// LabelFaults says what a player would see as broken: a label whose pixels leave its rectangle
// (a line wrapped below its box, a word past its end), a label on a button that reaches the
// button's edges, and two labels of one canvas whose pixels overlap (text over text).
// LabelFaultsOverAmounts holds every label of a screen to every width its numbers can take. Labels of
// different canvases are not compared: a popup's canvas covers the screen under it; nor is a
// label that an opaque panel or button drawn after it covers whole (the chosen laser's "IN USE"
// badge over its "CHOOSE"): no player sees it. A purchase's gain is left out while it floats up
// (PurchaseFeedback::IsFloating): it passes over the rows above on its way and fades. In the
// frame of the purchase, where it stands still in full colour, it is held to every rule.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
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
#include "income/purchase_feedback.h"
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
        std::vector<const engine::GameObject*> floating;
        for (const PurchaseFeedback* feedback : engine.FindObjectsOfType<PurchaseFeedback>())
            if (const engine::Text* gain = feedback->gainText.Get(); gain != nullptr && feedback->IsFloating())
                floating.push_back(&gain->Object());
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
                if (std::find(floating.begin(), floating.end(), &element) != floating.end()) return;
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

// The amounts every number of every label takes: the short ones, the first of four and five
// characters ("1K", "1.25K", "14.7K", "4.28M"), the widest of three digits, and on to 10^3000,
// whose suffix is 39 letters long.
inline std::vector<BigInteger> Amounts() {
    return {0,           1,
            999,         1000,
            1250,        14700,
            4280000,     999999,
            Power(10, 6),    BigInteger(999) * Power(10, 12),
            Power(10, 15),   BigInteger(777) * Power(10, 98),
            Power(10, 100),  Power(10, 308),
            Power(10, 1000), BigInteger(999) * Power(10, 2998),
            Power(10, 3000)};
}

// True for a word that is a number as the game shows one (after a "$" or a sign).
inline bool StartsANumber(const std::string& plain) {
    std::size_t i = 0;
    while (i < plain.size() && (plain[i] == '$' || plain[i] == '+' || plain[i] == '-')) ++i;
    if (i >= plain.size() || std::isdigit(static_cast<unsigned char>(plain[i])) == 0) return false;
    // A number, then letters and digits of its suffix or exponent ("12.3K", "1.5e308", "0.5h");
    // a clock ("00:29") or a share ("5%") is left as it is.
    for (; i < plain.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(plain[i]);
        if (std::isalnum(c) == 0 && c != '.' && c != ',') return false;
    }
    return true;
}

// `text` with every number word outside the tags replaced by `amount`, keeping its "$" or sign.
inline std::string WithAmount(const std::string& text, const std::string& amount) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            i = stop;
            continue;
        }
        if (text[i] == ' ' || text[i] == '\n') {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '<') ++end;
        const std::string word = text.substr(i, end - i);
        if (StartsANumber(word)) {
            std::size_t symbols = 0;
            while (symbols < word.size() && std::isdigit(static_cast<unsigned char>(word[symbols])) == 0) ++symbols;
            out.append(word, 0, symbols);
            out.append(amount);
        } else {
            out.append(word);
        }
        i = end;
    }
    return out;
}

// Each label at fault over the amounts, by its path: the first amount that shows it (with what is
// wrong) and how many amounts show it. The labels are checked as the game wrote them, then with
// every number of every text as each amount of Amounts() in each notation (WithAmount); the texts
// are given back as written. Runs no frame, so nothing rewrites the texts in between.
inline std::map<std::string, std::pair<std::string, int>> LabelFaultsOverAmounts(engine::Engine& engine,
                                                                                  LabelInker& inker) {
    using Notation = BigIntegerFormatter::Notation;
    std::map<std::string, std::pair<std::string, int>> faults;
    auto check = [&](const std::string& row) {
        for (const LabelInker::Fault& fault : LabelInker::Faults(inker.Ink(engine))) {
            auto [at, first] = faults.try_emplace(fault.label, row + ": " + fault.what, 0);
            ++at->second.second;
        }
    };
    std::map<engine::Text*, std::string> written;
    for (engine::Text* text : engine.FindObjectsOfType<engine::Text>()) written[text] = text->text;
    check("as the game wrote them");
    for (const Notation notation : {Notation::kSuffix, Notation::kScientific, Notation::kEngineering}) {
        for (const BigInteger& amount : Amounts()) {
            const std::string shown = BigIntegerFormatter::Format(amount, notation);
            for (auto& [text, original] : written) text->text = WithAmount(original, shown);
            check(std::string(BigIntegerFormatter::NotationName(notation)) + " " + shown);
        }
    }
    for (auto& [text, original] : written) text->text = original;
    return faults;
}

}  // namespace test_support
