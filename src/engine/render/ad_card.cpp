/*
 * Lays out, draws and hit-tests the full-screen ad card, and turns pointer presses on it into
 * calls on the ad network. Drawing and input both start from LayoutAdCard and keep no layout
 * between calls, so a resized screen takes effect at once. A press line up with the picture only
 * while the renderer's output size equals the size the Screen reports. The only state kept is the
 * list of held pointers: Down adds an entry, Move looks it up and Up removes it before deciding
 * what was pressed.
 */
#include "engine/render/ad_card.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ad_network.h"
#include "engine/render/text_cache.h"
#include "engine/visual/screen.h"

namespace engine {

namespace {

// The card in card units (see the header), measured from the panel's top-left corner.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
constexpr float kPanelWidth = 900.0f;
constexpr float kPanelHeight = 1180.0f;
constexpr float kPanelRadius = 48.0f;
constexpr float kInset = 60.0f;
constexpr float kCloseWidth = 520.0f;
constexpr float kCloseHeight = 140.0f;

constexpr int kTitleSize = 72;
constexpr int kSmallSize = 36;
constexpr int kPictureSize = 96;
constexpr int kNumberSize = 120;
constexpr int kOutcomeSize = 68;
constexpr int kCloseSize = 56;

// The alpha of 235 lets about 8% of the frame behind show through, which needs blending switched
// on before the fill.
constexpr SDL_Color kBackdrop{6, 8, 18, 235};
constexpr SDL_Color kPanelRim{92, 110, 196, 255};
constexpr SDL_Color kPanelTop{38, 44, 82, 255};
constexpr SDL_Color kPanelBottom{22, 26, 52, 255};
constexpr SDL_Color kPictureTop{255, 176, 64, 255};
constexpr SDL_Color kPictureBottom{228, 68, 126, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kSoft{172, 182, 224, 255};
constexpr SDL_Color kCloseOn{64, 196, 118, 255};
constexpr SDL_Color kCloseOnBottom{40, 150, 86, 255};
constexpr SDL_Color kCloseOff{66, 70, 92, 255};
constexpr SDL_Color kCloseOffText{132, 136, 156, 255};

// The panel is already in screen pixels while x, y, width and height are in card units, so only
// those four are multiplied by the scale.
Rect Inside(const Rect& panel, float scale, float x, float y, float width, float height) {
    return Rect{panel.x + x * scale, panel.y + y * scale, width * scale, height * scale};
}

// Rounds to the nearest pixel, halves up: 72 card units at scale 0.5625 are 40.5 and give 41. The
// lower bound of 1 keeps a tiny window from asking for text of size 0.
int Pixels(int cardUnits, float scale) { return std::max(1, static_cast<int>(std::lround(cardUnits * scale))); }

SDL_Vertex Vertex(float x, float y, SDL_Color color) { return SDL_Vertex{SDL_FPoint{x, y}, color, SDL_FPoint{0, 0}}; }

// Mixes in float because a channel may fall as well as rise: 38 to 22 at t = 0.5 gives 30. t has
// to stay within 0 to 1, since the result is cast to Uint8 without a clamp.
SDL_Color Blend(SDL_Color a, SDL_Color b, float t) {
    const auto mix = [t](Uint8 from, Uint8 to) {
        return static_cast<Uint8>(std::lround(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t));
    };
    return SDL_Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// A rounded rectangle filled with a vertical gradient, as a stack of thin trapezoids. Thin,
// because SDL's software renderer (offscreen screenshots) works through each triangle's whole
// bounding box: a fan of long triangles would cost many times the card's area.
void FillRounded(SDL_Renderer* renderer, const Rect& rect, float radius, SDL_Color top, SDL_Color bottom) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // A radius above half the shorter side would make the corner arcs overlap, so it is cut to
    // that half; exactly half the height gives a pill.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // The rows: evenly spaced in angle along the corners' arcs, every 32 pixels in between.
    constexpr int kArcRows = 12;
    constexpr float kQuarter = 1.5707964f;
    std::vector<float> ys;
    for (int i = 0; i < kArcRows; ++i)
        ys.push_back(rect.y + radius - radius * std::cos(kQuarter * static_cast<float>(i) / kArcRows));
    const float middleTop = rect.y + radius, middleBottom = rect.y + rect.height - radius;
    // At least one row even when the arcs meet and the middle has no height; that strip is then
    // just flat. For the panel at scale 1 the middle is 1180 - 2 * 48 = 1084 high, which makes 34
    // rows.
    const int middleRows = std::max(1, static_cast<int>(std::ceil((middleBottom - middleTop) / 32.0f)));
    for (int i = 0; i < middleRows; ++i)
        ys.push_back(middleTop + (middleBottom - middleTop) * static_cast<float>(i) / static_cast<float>(middleRows));
    // Counts down from kArcRows inclusive, so this arc starts exactly where the middle ends and
    // closes the last middle strip. The top arc leaves that angle out because the first middle row
    // already lies there.
    for (int i = kArcRows; i >= 0; --i)
        ys.push_back(rect.y + rect.height - radius + radius * std::cos(kQuarter * static_cast<float>(i) / kArcRows));
    // How far in from the sides the shape is at height y (the corners' circles).
    const auto inset = [&](float y) {
        // Distance to the nearer of the top and bottom edges, so one formula serves all four
        // corners. With radius 48, a row on the edge is inset by 48, one 24 below it by about 6.4,
        // and one 48 below it by 0.
        const float fromEdge = std::min(y - rect.y, rect.y + rect.height - y);
        if (fromEdge >= radius) return 0.0f;
        const float dy = radius - std::max(fromEdge, 0.0f);
        return radius - std::sqrt(std::max(radius * radius - dy * dy, 0.0f));
    };
    const auto colorAt = [&](float y) { return Blend(top, bottom, (y - rect.y) / rect.height); };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(ys.size() * 2);
    indices.reserve(ys.size() * 6);
    for (std::size_t row = 0; row < ys.size(); ++row) {
        const float y = ys[row];
        const float in = inset(y);
        const SDL_Color color = colorAt(y);
        vertices.push_back(Vertex(rect.x + in, y, color));
        vertices.push_back(Vertex(rect.x + rect.width - in, y, color));
        // Row n owns vertices 2n (left) and 2n + 1 (right). Each row after the first joins the one
        // above with two triangles, a to a + 1 being the upper side and a + 2 to a + 3 the lower.
        if (row > 0) {
            const int a = 2 * static_cast<int>(row - 1);
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// One line of text centred in `box`.
void Label(SDL_Renderer* renderer, TextCache& texts, const std::string& text, int pixelSize, bool bold, SDL_Color color,
           const Rect& box) {
    const TextTexture* label = texts.Get(text, pixelSize, bold);
    if (label == nullptr || label->texture == nullptr) return;
    // The colour is not part of what the cache is asked for, so it is set on the texture before
    // every draw; otherwise a label could keep the tint of an earlier one.
    SDL_SetTextureColorMod(label->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(label->texture, color.a);
    SDL_SetTextureBlendMode(label->texture, SDL_BLENDMODE_BLEND);
    const Vec2 center = box.Center();
    // The text is drawn at its own size, with the box giving only the centre. Whole-pixel corners
    // keep the glyphs from being resampled and blurred.
    const SDL_FRect target{std::round(center.x - static_cast<float>(label->width) * 0.5f),
                           std::round(center.y - static_cast<float>(label->height) * 0.5f), static_cast<float>(label->width),
                           static_cast<float>(label->height)};
    SDL_RenderCopyF(renderer, label->texture, nullptr, &target);
}

}  // namespace

AdCardLayout LayoutAdCard(Vec2 screenSize) {
    AdCardLayout layout;
    // Sizes below 1 are raised to 1, which keeps the scale above zero. On a 1920 x 1080 window the
    // scale is min(1.78, 0.5625) = 0.5625, and the panel is 506.25 x 663.75 pixels at (706.875,
    // 208.125).
    const float width = std::max(screenSize.x, 1.0f);
    const float height = std::max(screenSize.y, 1.0f);
    // The whole card fits: on a wide window it keeps its height, on a tall phone its width.
    layout.scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    const float s = layout.scale;
    layout.screen = Rect{0, 0, width, height};
    layout.panel = Rect{(width - kPanelWidth * s) * 0.5f, (height - kPanelHeight * s) * 0.5f, kPanelWidth * s, kPanelHeight * s};
    const Rect& p = layout.panel;
    const float inner = kPanelWidth - 2 * kInset;
    layout.title = Inside(p, s, kInset, 50, inner, 100);
    layout.placement = Inside(p, s, kInset, 150, inner, 60);
    layout.picture = Inside(p, s, kInset, 230, inner, 500);
    layout.countdown = Inside(p, s, kInset, 760, inner, 140);
    layout.caption = Inside(p, s, kInset, 900, inner, 60);
    // Placed from the panel's bottom: it starts at 1180 - 50 - 140 = 990, 30 units below the
    // caption's end at 960.
    layout.close = Inside(p, s, (kPanelWidth - kCloseWidth) * 0.5f, kPanelHeight - 50 - kCloseHeight, kCloseWidth, kCloseHeight);
    return layout;
}

AdCardPart HitAdCard(const AdCardLayout& layout, Vec2 point) {
    // The close button and the picture lie inside the panel, so they must be tested before it or
    // they could never be hit.
    if (layout.close.Contains(point)) return AdCardPart::Close;
    if (layout.picture.Contains(point)) return AdCardPart::Picture;
    if (layout.panel.Contains(point)) return AdCardPart::Panel;
    return AdCardPart::Backdrop;
}

AdCardTexts AdCardTextsOf(const ShownAd& ad) {
    AdCardTexts texts;
    const bool rewarded = ad.format == AdFormat::Rewarded;
    texts.title = rewarded ? "Rewarded ad" : "Interstitial ad";
    if (!ad.placement.empty()) texts.placement = "Placement: " + ad.placement;
    texts.close = "Close";
    // A played-out ad returns here, so the seconds below are worked out only for one still
    // running.
    if (ad.playedOut) {
        texts.countdown = rewarded ? "Reward granted" : "Ad finished";
        texts.caption = "Close the ad to go back to the game";
        return texts;
    }
    // Whole seconds, rounded up: "1" shows until the very end, never "0" while it still plays.
    const auto seconds = std::max(1LL, static_cast<long long>(std::ceil(ad.secondsLeft - 1e-6)));
    // 4.2 seconds left reads "5". The 1e-6 taken off before rounding up stops a value a hair above
    // 5 from showing "6".
    texts.countdown = std::to_string(seconds);
    const char* unit = seconds == 1 ? "second" : "seconds";
    texts.caption = rewarded ? std::string(unit) + " to the reward" : std::string(unit) + " left";
    return texts;
}

void DrawAdCard(SDL_Renderer* renderer, TextCache& texts, const ShownAd& ad) {
    int width = 0, height = 0;
    // Without a usable output size nothing is drawn and the renderer's state stays as it was. Past
    // this point the draw colour and blend mode are changed and not restored.
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width < 1 || height < 1) return;
    const AdCardLayout layout = LayoutAdCard(Vec2{static_cast<float>(width), static_cast<float>(height)});
    const AdCardTexts words = AdCardTextsOf(ad);
    const float s = layout.scale;

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderFillRect(renderer, nullptr);

    const float rim = 4.0f * s;
    // Drawn first and 4 units larger on each side, so the panel covers all but a thin border. Its
    // radius grows by the same 4, which keeps the border equally wide around the corners.
    const Rect rimRect{layout.panel.x - rim, layout.panel.y - rim, layout.panel.width + 2 * rim, layout.panel.height + 2 * rim};
    FillRounded(renderer, rimRect, (kPanelRadius + 4) * s, kPanelRim, kPanelRim);
    FillRounded(renderer, layout.panel, kPanelRadius * s, kPanelTop, kPanelBottom);

    Label(renderer, texts, words.title, Pixels(kTitleSize, s), true, kWhite, layout.title);
    if (!words.placement.empty()) Label(renderer, texts, words.placement, Pixels(kSmallSize, s), false, kSoft, layout.placement);

    FillRounded(renderer, layout.picture, 28 * s, kPictureTop, kPictureBottom);
    Rect pictureTitle = layout.picture;
    // The title is centred in the upper 80% of the picture, so at 40% of its height. The ad unit
    // line gets the band from 62% to 87%, which keeps the two apart.
    pictureTitle.height *= 0.8f;
    Label(renderer, texts, "Test ad", Pixels(kPictureSize, s), true, kWhite, pictureTitle);
    Rect unit = layout.picture;
    unit.y += unit.height * 0.62f;
    unit.height *= 0.25f;
    Label(renderer, texts, "ad unit " + ad.adUnitId, Pixels(kSmallSize, s), false, SDL_Color{255, 255, 255, 210}, unit);

    // The outcome is a phrase rather than a number, so it gets the smaller size.
    Label(renderer, texts, words.countdown, Pixels(ad.playedOut ? kOutcomeSize : kNumberSize, s), true, kWhite, layout.countdown);
    Label(renderer, texts, words.caption, Pixels(kSmallSize, s), false, kSoft, layout.caption);

    // This changes only the look; a press on the greyed button still reaches CloseShownAd.
    if (ad.canClose) {
        FillRounded(renderer, layout.close, layout.close.height * 0.5f, kCloseOn, kCloseOnBottom);
        Label(renderer, texts, words.close, Pixels(kCloseSize, s), true, kWhite, layout.close);
    } else {
        FillRounded(renderer, layout.close, layout.close.height * 0.5f, kCloseOff, kCloseOff);
        Label(renderer, texts, words.close, Pixels(kCloseSize, s), true, kCloseOffText, layout.close);
    }
}

bool AdCardInput::Showing() const { return ads_.GetShownAd().has_value(); }

bool AdCardInput::Down(int pointerId, Vec2 position) {
    if (!Showing()) return false;
    Release(pointerId);  // a pointer that goes down again lifts first, unpressed
    // Keeps the part rather than the position, so Up can compare parts even if the layout has
    // changed in between.
    held_.push_back(Held{pointerId, HitAdCard(LayoutAdCard(screen_.Size()), position)});
    return true;
}

bool AdCardInput::Move(int pointerId, Vec2 /*position*/) {
    // Looks at the held pointers and not at Showing, so a pointer pressed on the card stays the
    // card's even after the ad has gone.
    return std::any_of(held_.begin(), held_.end(), [pointerId](const Held& h) { return h.pointerId == pointerId; });
}

bool AdCardInput::Up(int pointerId, Vec2 position) {
    // The entry is removed first, whatever the release turns out to mean. A pointer that was not
    // held here went down before the card did, or was cancelled, and false leaves it to the
    // caller.
    const std::optional<AdCardPart> pressed = Release(pointerId);
    if (!pressed) return false;
    if (*pressed != HitAdCard(LayoutAdCard(screen_.Size()), position)) return true;  // slid off: nothing pressed
    if (*pressed == AdCardPart::Close) {
        ads_.CloseShownAd();  // refuses while the ad cannot close yet
    } else if (*pressed == AdCardPart::Picture) {
        ads_.ClickShownAd();
    }
    // Presses on the panel or backdrop end here too: taken, with no action.
    return true;
}

std::optional<AdCardPart> AdCardInput::Release(int pointerId) {
    // The first match is enough, because Down releases an id before adding it again and so an id
    // is held at most once.
    const auto it = std::find_if(held_.begin(), held_.end(), [pointerId](const Held& h) { return h.pointerId == pointerId; });
    if (it == held_.end()) return std::nullopt;
    // Copied out before the erase, which invalidates the iterator.
    const AdCardPart part = it->part;
    held_.erase(it);
    return part;
}

}  // namespace engine
