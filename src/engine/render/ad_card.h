#pragma once
// The card a shown ad puts over the whole screen: a dark backdrop, a panel saying which kind of
// ad it is (and its placement), the ad's picture, the seconds left (or the outcome once it has
// played out) and a close button that looks disabled while the ad cannot be closed.
//
// The app draws it over the frame whenever AdNetwork::GetShownAd has an ad: in a window, where
// the player closes it, and in screenshots (headless ads close by themselves, so only a shot
// taken while one plays shows it). While the card is up, pointer presses go to it alone
// (AdCardInput): a release on the close button closes the ad when it can be closed, a tap on the
// ad's picture is a click on the ad, anything else is swallowed.
//
// Layout and hit-testing are plain functions of the screen size, testable without a window.
// Sizes are in card units: pixels of the 1080 x 1920 reference screen, scaled so the card fits
// the screen whatever its aspect.

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/visual/rect.h"

namespace engine {

class AdNetwork;
class Screen;
class TextCache;
struct ShownAd;

// Where everything of the card lies, in screen pixels.
struct AdCardLayout {
    float scale = 1.0f;  // screen pixels per card unit
    Rect screen;         // the backdrop: the whole screen
    Rect panel;          // the card
    Rect title;          // "Rewarded ad" / "Interstitial ad"
    Rect placement;      // the placement line under the title
    Rect picture;        // the ad itself; a tap here is a click on the ad
    Rect countdown;      // the seconds left, or the outcome
    Rect caption;        // the words under the countdown
    Rect close;          // the close button
};

// The card's layout on a screen of `screenSize` pixels (any size of at least 1 x 1).
[[nodiscard]] AdCardLayout LayoutAdCard(Vec2 screenSize);

// What a screen point falls on (the topmost part).
enum class AdCardPart { Backdrop, Panel, Picture, Close };
[[nodiscard]] AdCardPart HitAdCard(const AdCardLayout& layout, Vec2 point);

// The words the card shows for `ad`.
struct AdCardTexts {
    std::string title;      // "Rewarded ad" or "Interstitial ad"
    std::string placement;  // "Placement: NAME", empty without a placement
    std::string countdown;  // the whole seconds left ("5"), "Reward granted" or "Ad finished"
    std::string caption;    // what the countdown counts to, or what to do now
    std::string close;      // the close button's label
};
[[nodiscard]] AdCardTexts AdCardTextsOf(const ShownAd& ad);

// Draws the card for `ad` over what the renderer's target holds, at the target's output size.
// Texts go through `texts` (their textures are valid until its next EndFrame, as always).
void DrawAdCard(SDL_Renderer* renderer, TextCache& texts, const ShownAd& ad);

// The card's share of the pointer: put it in front of the game's input while the app runs a
// window. Pointers are told apart by id; any id space works as long as one source keeps its ids.
class AdCardInput {
public:
    // `ads` and `screen` (whose size the card is laid out on) must outlive this.
    AdCardInput(AdNetwork& ads, const Screen& screen) : ads_(ads), screen_(screen) {}

    // A pointer goes down. True (taken) while an ad is on screen: the game must not see it.
    bool Down(int pointerId, Vec2 position);
    // A pointer moves: true when it went down on the card.
    bool Move(int pointerId, Vec2 position);
    // A pointer lifts: true when it went down on the card. Lifting over the part it went down on
    // presses it: close (CloseShownAd, which refuses while the ad cannot close) or the picture
    // (ClickShownAd).
    bool Up(int pointerId, Vec2 position);
    // Forgets every pointer held (the app lost focus).
    void CancelAll() { held_.clear(); }
    // True while an ad is on screen.
    [[nodiscard]] bool Showing() const;

private:
    struct Held {
        int pointerId = 0;
        AdCardPart part = AdCardPart::Backdrop;
    };
    std::optional<AdCardPart> Release(int pointerId);

    AdNetwork& ads_;
    const Screen& screen_;
    std::vector<Held> held_;
};

}  // namespace engine
