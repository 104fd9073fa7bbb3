// The shown ad's card: where its parts lie on screens of any shape, what a press on each part
// does (through the real test ad network), its words, and what it really draws on a software
// renderer.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>

#include "engine/ads/test_ad_network.h"
#include "engine/render/ad_card.h"
#include "engine/render/font_library.h"
#include "engine/render/text_cache.h"
#include "engine/services/random.h"
#include "engine/visual/screen.h"
#include "software_target.h"

namespace {

using engine::AdCardLayout;
using engine::AdCardPart;
using engine::AdFormat;
using engine::Rect;
using engine::ShownAd;
using engine::Vec2;

// Checks the ad card from its geometry up to its drawn pixels. The first three tests call the
// layout, hit-test and text functions directly, with no ad network behind them. ShownAdFixture
// then joins a test network with fixed ad lengths to an AdCardInput: a test shows an ad, presses
// points taken from the layout, moves time with Tick, and reads the outcome from GetShownAd() and
// the listeners' counters. AdCardPixels adds a 1080 x 1920 software target and reads colours back
// after drawing. Where a counter is expected to have risen, a Tick of zero seconds comes first.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

// The comparisons are strict, so two parts that share just an edge do not overlap: one ending at y
// = 100 and the next starting at 100 pass as apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(AdCardLayout, FitsEveryScreenCentredWithItsPartsApart) {
    // Two 9:16 sizes, a taller phone, a wide window, and a 1 x 1 screen as the degenerate end. On
    // that last one the 0.01 slack in Within is a hundredth of the whole screen, so the
    // containment checks are at their loosest there.
    const Vec2 screens[] = {{1080, 1920}, {540, 960}, {1080, 2340}, {1600, 900}, {1, 1}};
    for (const Vec2 size : screens) {
        const AdCardLayout layout = engine::LayoutAdCard(size);
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        EXPECT_EQ(layout.screen, (Rect{0, 0, size.x, size.y}));
        EXPECT_TRUE(Within(layout.panel, layout.screen));
        EXPECT_NEAR(layout.panel.Center().x, size.x / 2, 0.01f);
        EXPECT_NEAR(layout.panel.Center().y, size.y / 2, 0.01f);
        for (const Rect& part : {layout.title, layout.placement, layout.picture, layout.countdown, layout.caption, layout.close})
            EXPECT_TRUE(Within(part, layout.panel));
        EXPECT_FALSE(Overlap(layout.close, layout.picture));
        EXPECT_FALSE(Overlap(layout.close, layout.countdown));
        // This compares the top edges alone. Together with the overlap check above it puts the
        // whole button below the countdown wherever the two share a column.
        EXPECT_GT(layout.close.y, layout.countdown.y) << "the button sits under the countdown";
    }
    // 1080 x 1920 is the design size, hence scale 1. For 1600 x 900 the width ratio would be about
    // 1.48 and the height ratio is 0.46875; the smaller one must win, or the card would run off
    // the top and bottom.
    EXPECT_FLOAT_EQ(engine::LayoutAdCard({1080, 1920}).scale, 1.0f);
    EXPECT_FLOAT_EQ(engine::LayoutAdCard({1600, 900}).scale, 900.0f / 1920.0f) << "a wide window keeps the card's height";
}

TEST(AdCardLayout, HitsTheTopmostPart) {
    const AdCardLayout layout = engine::LayoutAdCard({1080, 1920});
    // Points come from the layout wherever they can, so the cases survive a change of proportions.
    // The title and the countdown have no action of their own and report the panel they lie on,
    // while close and picture win over that same panel.
    const std::pair<Vec2, AdCardPart> cases[] = {
        {{5, 5}, AdCardPart::Backdrop},
        {{1075, 1915}, AdCardPart::Backdrop},
        {layout.close.Center(), AdCardPart::Close},
        {layout.close.Min(), AdCardPart::Close},
        {layout.close.Max(), AdCardPart::Panel},  // right and bottom edges are outside
        {layout.picture.Center(), AdCardPart::Picture},
        {layout.title.Center(), AdCardPart::Panel},
        {layout.countdown.Center(), AdCardPart::Panel},
        {{layout.panel.x - 1, layout.panel.Center().y}, AdCardPart::Backdrop},
    };
    for (const auto& [point, part] : cases)
        EXPECT_EQ(engine::HitAdCard(layout, point), part) << point.x << "," << point.y;
}

TEST(AdCardTexts, SayWhatTheAdIsAndHowLongItHasLeft) {
    struct Case {
        ShownAd ad;
        engine::AdCardTexts texts;
    };
    // The rows pin the rounding of the seconds. 4.2 rounds up to "5"; 0.0 on an ad that has not
    // finished still reads "1", so a running countdown never shows zero; 2.0000001 reads "2",
    // because a plain round-up would turn that tiny excess into "3". "second" is singular at 1,
    // and an empty placement gives an empty line with no "Placement: " prefix.
    const Case cases[] = {
        {{AdFormat::Rewarded, "unit", "double_reward", 4.2, false, true},
         {"Rewarded ad", "Placement: double_reward", "5", "seconds to the reward", "Close"}},
        {{AdFormat::Rewarded, "unit", "", 1.0, false, true}, {"Rewarded ad", "", "1", "second to the reward", "Close"}},
        {{AdFormat::Rewarded, "unit", "", 0.0, false, true}, {"Rewarded ad", "", "1", "second to the reward", "Close"}},
        {{AdFormat::Rewarded, "unit", "boost", 0.0, true, true},
         {"Rewarded ad", "Placement: boost", "Reward granted", "Close the ad to go back to the game", "Close"}},
        {{AdFormat::Interstitial, "unit", "", 2.0000001, false, false}, {"Interstitial ad", "", "2", "seconds left", "Close"}},
        {{AdFormat::Interstitial, "unit", "", 0.0, true, true},
         {"Interstitial ad", "", "Ad finished", "Close the ad to go back to the game", "Close"}},
    };
    for (const Case& c : cases) {
        const engine::AdCardTexts texts = engine::AdCardTextsOf(c.ad);
        EXPECT_EQ(texts.title, c.texts.title);
        EXPECT_EQ(texts.placement, c.texts.placement);
        EXPECT_EQ(texts.countdown, c.texts.countdown) << c.ad.secondsLeft;
        EXPECT_EQ(texts.caption, c.texts.caption);
        EXPECT_EQ(texts.close, c.texts.close);
    }
}

// The real test network with one ad of each format loaded, closing only when the player does.
class ShownAdFixture : public ::testing::Test {
protected:
    // Zero delays make the ads ready after the few ticks in the constructor. The lengths are the
    // numbers the tests count against: an interstitial runs 3 seconds and a rewarded ad 5.
    static engine::TestAdNetworkDef Def() {
        engine::TestAdNetworkDef def;
        def.initDelay = 0.0;
        def.loadLatency = 0.0;
        def.rewardedLength = 5.0;
        def.interstitialLength = 3.0;
        def.closeWhenDone = false;  // a window's card: the player closes it
        return def;
    }
    ShownAdFixture() {
        // The listeners go in before Initialize, so nothing the network reports from then on is
        // missed.
        ads->AddRewardedAdListener(rewardedSeen);
        ads->AddInterstitialAdListener(interstitialSeen);
        ads->SetSdkKey("key");
        ads->Initialize();
        // Time moves for the network through Tick alone, so even a delay of zero gets a tick to
        // complete: one after Initialize before the loads are asked for, and two more after them.
        ads->Tick(0.1);
        ads->LoadRewardedAd("rewarded-unit");
        ads->LoadInterstitialAd("interstitial-unit");
        ads->Tick(0.1);
        ads->Tick(0.1);
    }
    ~ShownAdFixture() override {
        // Members die in reverse order of declaration, so the listeners go before the network.
        // Taking them out here keeps the network from holding references to destroyed objects
        // during its own teardown.
        ads->RemoveRewardedAdListener(rewardedSeen);
        ads->RemoveInterstitialAdListener(interstitialSeen);
    }

    struct RewardedSeen : engine::RewardedAdListener {
        int clicks = 0, hidden = 0, rewards = 0;
        void OnAdClicked(const std::string&, const engine::AdInfo&) override { ++clicks; }
        void OnAdHidden(const std::string&, const engine::AdInfo&) override { ++hidden; }
        void OnAdReceivedReward(const std::string&, const engine::AdReward&, const engine::AdInfo&) override { ++rewards; }
    };
    struct InterstitialSeen : engine::InterstitialAdListener {
        int hidden = 0;
        void OnAdHidden(const std::string&, const engine::AdInfo&) override { ++hidden; }
    };

    // A press and release at `at` through the card; returns whether the card took both.
    bool Tap(Vec2 at, int pointerId = 0) {
        // Both calls are made before their results are joined. Written as one && expression, a
        // refused Down would skip the Up, and the test would no longer send a full tap.
        const bool down = input.Down(pointerId, at);
        const bool up = input.Up(pointerId, at);
        return down && up;
    }
    // Uses the fixture's Screen at its default size, which is also the screen the input was given.
    // AdCardPixels reads these coordinates on its own surface, so the two sizes have to agree.
    AdCardLayout Layout() const { return engine::LayoutAdCard(screen.Size()); }

    // The order of declaration matters: the network is built from `random`, and the input from the
    // network and the screen, so each must stand after what it uses.
    engine::SeededRandom random{11};
    std::unique_ptr<engine::TestAdNetwork> ads = std::make_unique<engine::TestAdNetwork>(Def(), random);
    RewardedSeen rewardedSeen;
    InterstitialSeen interstitialSeen;
    engine::Screen screen;
    engine::AdCardInput input{*ads, screen};
};

TEST_F(ShownAdFixture, WithoutAnAdTheCardTakesNothing) {
    // With no ad up, even the spot where close would be must be refused, so that the game
    // underneath receives its presses.
    EXPECT_FALSE(input.Showing());
    EXPECT_FALSE(input.Down(0, Layout().close.Center()));
    EXPECT_FALSE(input.Move(0, Layout().close.Center()));
    EXPECT_FALSE(input.Up(0, Layout().close.Center()));
}

TEST_F(ShownAdFixture, CloseWorksOnlyOnceTheInterstitialHasPlayedOut) {
    ASSERT_TRUE(ads->IsInterstitialAdReady("interstitial-unit"));
    ads->ShowInterstitialAd("interstitial-unit");
    ASSERT_TRUE(input.Showing());
    ASSERT_FALSE(ads->GetShownAd()->canClose);
    EXPECT_TRUE(Tap(Layout().close.Center())) << "the press is the card's even while close is disabled";
    EXPECT_TRUE(ads->GetShownAd().has_value()) << "an interstitial holds the screen to its end";

    // Exactly the interstitial's 3 second length, so the ad finishes on this tick. As
    // closeWhenDone is false it stays on screen, and the second tap has something to close.
    ads->Tick(3.0);
    ASSERT_TRUE(ads->GetShownAd()->canClose);
    EXPECT_TRUE(Tap(Layout().close.Center()));
    EXPECT_FALSE(ads->GetShownAd().has_value());
    // The ad leaves GetShownAd() at the tap itself; the zero-length tick lets the network report
    // the close without moving its clock.
    ads->Tick(0.0);
    EXPECT_EQ(interstitialSeen.hidden, 1);
}

TEST_F(ShownAdFixture, PressesElsewhereAreSwallowedAndAPressMustEndWhereItBegan) {
    // A rewarded ad is used because it may be skipped early. An unfinished interstitial ignores
    // close anyway, so it could not show whether a half press on the button was wrongly counted.
    ads->ShowRewardedAd("rewarded-unit", "double_reward");
    ads->Tick(0.5);
    const AdCardLayout layout = Layout();
    for (const Vec2 at : {Vec2{5, 5}, layout.title.Center(), layout.countdown.Center()})
        EXPECT_TRUE(Tap(at)) << at.x << "," << at.y << ": the game under the card must not get it";
    // Down on close, up on the backdrop (the player slid away): nothing is pressed.
    EXPECT_TRUE(input.Down(3, layout.close.Center()));
    // The pointer went down on the card, so its moves and its release stay the card's wherever it
    // slides.
    EXPECT_TRUE(input.Move(3, Vec2{5, 5}));
    EXPECT_TRUE(input.Up(3, Vec2{5, 5}));
    // Down on the backdrop, up on close: not a press of close either.
    EXPECT_TRUE(input.Down(4, Vec2{5, 5}));
    EXPECT_TRUE(input.Up(4, layout.close.Center()));
    ASSERT_TRUE(ads->GetShownAd().has_value());
    EXPECT_EQ(rewardedSeen.hidden, 0);
    // A pointer that went down before the card came up is the game's: its release is not taken.
    EXPECT_FALSE(input.Up(9, layout.close.Center()));
}

TEST_F(ShownAdFixture, TapOnThePictureClicksTheAdAndClosingARewardedAdEarlyForfeitsTheReward) {
    // One second of five is played before the close, so the reward has not been earned. The click
    // on the picture must leave the ad up, or the close that follows would have nothing to act on.
    ads->ShowRewardedAd("rewarded-unit", "double_reward");
    ads->Tick(1.0);
    EXPECT_TRUE(Tap(Layout().picture.Center()));
    ads->Tick(0.0);
    EXPECT_EQ(rewardedSeen.clicks, 1);
    ASSERT_TRUE(ads->GetShownAd()->canClose) << "a rewarded ad may be skipped";
    EXPECT_TRUE(Tap(Layout().close.Center()));
    ads->Tick(0.0);
    EXPECT_EQ(rewardedSeen.hidden, 1);
    EXPECT_EQ(rewardedSeen.rewards, 0);
}

// Pixels the card really draws, on a software renderer over a white frame.
class AdCardPixels : public ShownAdFixture {
protected:
    void SetUp() override {
        std::string error;
        // When the target cannot open, the skip returns from SetUp at once and `texts` stays null;
        // TearDown still runs, and resetting a null pointer does nothing.
        if (!target.Open(1080, 1920, error)) GTEST_SKIP() << "no drawing here: " << error;
        surface = target.surface;
        renderer = target.renderer;
        texts = std::make_unique<engine::TextCache>(renderer, *target.fonts);
    }
    void TearDown() override {
        // The cache was built on the target's renderer and fonts, so it is released while both
        // still exist.
        texts.reset();
    }

    void DrawOverWhite() {
        // White is the brightest possible start, so any dark pixel read later was put there by the
        // card. Call this only while an ad is shown, as GetShownAd() is dereferenced.
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        engine::DrawAdCard(renderer, *texts, *ads->GetShownAd());
        texts->EndFrame();
    }
    SDL_Color At(int x, int y) const {
        // The pitch is the length of a row in bytes, so the row is found through a byte pointer
        // and only then read as 32-bit pixels. The point must lie inside the surface.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
        SDL_Color c{};
        SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Pixels of `rect` brighter than `level` on every channel.
    int BrightPixels(const Rect& rect, int level = 200) const {
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
                const SDL_Color c = At(x, y);
                // All three channels must pass, so a strong green alone is not counted; that lets
                // the label be told from the green button around it.
                if (c.r > level && c.g > level && c.b > level) ++count;
            }
        return count;
    }

    render_test::SoftwareTarget target;  // owns the surface, the renderer and the fonts
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::TextCache> texts;
};

TEST_F(AdCardPixels, DarkBackdropCountdownTextAndACloseButtonThatShowsWhetherItWorks) {
    ads->ShowInterstitialAd("interstitial-unit");
    // Half a second in, 2.5 seconds remain, so the countdown shows "3" and close is still
    // disabled.
    ads->Tick(0.5);
    DrawOverWhite();
    const AdCardLayout layout = Layout();
    for (const Vec2 at : {Vec2{10, 10}, Vec2{1070, 1900}, Vec2{540, layout.panel.y - 20}}) {
        const SDL_Color c = At(static_cast<int>(at.x), static_cast<int>(at.y));
        // The channels must add up to less than 120, where the white frame had 765.
        EXPECT_LT(c.r + c.g + c.b, 3 * 40) << "the backdrop darkens the frame at " << at.x << "," << at.y;
    }
    const int countdownPixels = BrightPixels(layout.countdown);
    EXPECT_GT(countdownPixels, 200) << "the countdown's digits are drawn";
    EXPECT_GT(BrightPixels(layout.title), 500) << "the title is drawn";
    // The button's face beside its label: grey while disabled.
    const int faceX = static_cast<int>(layout.close.x + layout.close.height * 0.6f);
    // The sampled point is on the button's middle line, 0.6 of its height in from the left edge,
    // so it reads the face and not a letter. The same point is read again once close is enabled.
    const int faceY = static_cast<int>(layout.close.Center().y);
    const SDL_Color disabled = At(faceX, faceY);
    EXPECT_LT(std::abs(int(disabled.r) - int(disabled.g)), 20) << "grey, not green";
    EXPECT_LT(BrightPixels(layout.close), 20) << "the label is dimmed";

    // 0.5 + 2.6 = 3.1 seconds, just past the interstitial's length of 3.
    ads->Tick(2.6);  // played out: "Ad finished", close enabled
    DrawOverWhite();
    // The counts need only differ, since the words may light more or fewer pixels than the digit
    // did.
    EXPECT_NE(BrightPixels(layout.countdown), countdownPixels) << "the countdown gave way to the outcome";
    const SDL_Color enabled = At(faceX, faceY);
    EXPECT_GT(enabled.g, enabled.r + 60) << "green once it can close";
    EXPECT_GT(BrightPixels(layout.close), 200) << "the label is bright";
}

}  // namespace
