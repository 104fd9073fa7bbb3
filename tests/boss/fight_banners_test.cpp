// What a player reads when a fight opens, in the assembled "Boss" scene of each boss: the name
// banner ("Boss " and the boss's name) with the one thing to know under it ("DODGE THE BALLS!"),
// both drawn by the game's own drawer (support/label_ink.h) over the dark backdrop, which is
// drawn before them; the three in step on the banners' timeline (0.6 s in, 2 s held, 0.4 s out),
// and then gone for the rest of the fight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boss_fight_game.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "screen/backdrop_fade.h"
#include "support/label_ink.h"

namespace {

using boss_fight::BossFight;

constexpr const char* kBanner = "Canvas/SafeArea/NameBanner";
constexpr const char* kBackdrop = "Canvas/OpeningBackdrop";
constexpr const char* kHintText = "DODGE THE BALLS!";

// The labels drawn now with some ink that nothing covers.
std::vector<test_support::LabelInk> Drawn(test_support::LabelInker& inker, engine::Engine& engine) {
    std::vector<test_support::LabelInk> drawn;
    for (test_support::LabelInk& label : inker.Ink(engine))
        if (!label.ink.Empty() && !label.covered) drawn.push_back(std::move(label));
    return drawn;
}

const test_support::LabelInk* WithText(const std::vector<test_support::LabelInk>& drawn, const std::string& text) {
    for (const test_support::LabelInk& label : drawn)
        if (label.shown == text) return &label;
    return nullptr;
}

// The shown elements of the fight's canvas, in the order they are drawn.
std::vector<std::string> DrawOrder(engine::Engine& engine) {
    std::vector<std::string> order;
    engine.Find("Canvas")->GetComponent<engine::Canvas>()->ForEachShown(
        [&](engine::GameObject& element, const engine::Rect&) { order.push_back(element.Path()); });
    return order;
}

// Where `path` comes in `order`; past the end when it is not drawn.
std::size_t Place(const std::vector<std::string>& order, const std::string& path) {
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), path) - order.begin());
}

// The frames (60 a second, the scene's first counted as 1) at which a banner or its backdrop
// first stood at full size or darkness, last stood there, and had gone again.
struct Timeline {
    int grown = 0;
    int lastFull = 0;
    int gone = 0;
};

Timeline Watch(engine::Engine& engine, const std::function<float()>& level, float full, int frames) {
    Timeline t;
    for (int frame = 2; frame <= frames; ++frame) {
        engine.RunFrame();
        const float now = level();
        const bool atFull = std::abs(now - full) < 1e-5f;
        if (t.grown == 0 && atFull) t.grown = frame;
        if (atFull) t.lastFull = frame;
        if (t.grown != 0 && t.gone == 0 && !atFull && now < 1e-5f) t.gone = frame;
    }
    return t;
}

TEST(FightBanners, TheNameAndTheHintShowOverTheBackdropForEachBossAndGoAway) {
    test_support::LabelInker inker;
    for (const char* boss : {"Orange", "Green", "Purple"}) {
        SCOPED_TRACE(boss);
        const std::string name = std::string("Boss ") + boss;
        BossFight fight;
        fight.Start({.boss = boss});
        fight.HoldBoss();
        engine::Engine& engine = fight.Engine();

        // The first frame: both only just begun, nothing legible yet.
        EXPECT_LT(fight.game.engine.Find(kBanner)->LocalScale().x, 0.2f);
        EXPECT_LT(engine.Find(kBackdrop)->GetComponent<engine::Image>()->color.a, 0.1f);

        fight.RunSeconds(1.5);  // grown in, held
        const std::vector<test_support::LabelInk> held = Drawn(inker, engine);
        const test_support::LabelInk* title = WithText(held, name);
        const test_support::LabelInk* hint = WithText(held, kHintText);
        ASSERT_NE(title, nullptr) << "the boss's name is drawn";
        ASSERT_NE(hint, nullptr) << "the hint is drawn";
        EXPECT_EQ(title->path, kBanner);
        EXPECT_EQ(hint->path, std::string(kBanner) + "/Hint") << "the hint goes with the banner";
        EXPECT_GE(hint->ink.top, title->ink.bottom) << "the hint reads under the name";
        EXPECT_NEAR(engine.Find(kBackdrop)->GetComponent<engine::Image>()->color.a, BackdropFade::kShownAlpha, 1e-5f)
            << "over the darkened field";
        const std::vector<std::string> order = DrawOrder(engine);
        EXPECT_LT(Place(order, kBackdrop), Place(order, kBanner)) << "the backdrop darkens the field, not the banner";
        EXPECT_LT(Place(order, kBackdrop), Place(order, std::string(kBanner) + "/Hint"));

        fight.RunSeconds(2.0);  // 3.5 s in: all gone
        const std::vector<test_support::LabelInk> after = Drawn(inker, engine);
        EXPECT_EQ(WithText(after, name), nullptr) << "the name has gone";
        EXPECT_EQ(WithText(after, kHintText), nullptr) << "the hint has gone";
        EXPECT_EQ(engine.Find(kBackdrop)->GetComponent<engine::Image>()->color.a, 0.0f) << "the field is clear";
        EXPECT_GE(after.size(), 3u) << "the fight's bar is drawn";

        fight.RunSeconds(5.0);  // and they do not come back during the fight
        const std::vector<test_support::LabelInk> later = Drawn(inker, engine);
        EXPECT_EQ(WithText(later, name), nullptr);
        EXPECT_EQ(WithText(later, kHintText), nullptr);
    }
}

TEST(FightBanners, TheBannerAndTheBackdropGrowInHoldAndLeaveOnTheSameFrames) {
    struct Part {
        const char* what;
        std::function<float(engine::Engine&)> level;
        float full;
    };
    const Part parts[] = {
        {"the name banner's size", [](engine::Engine& e) { return e.Find(kBanner)->LocalScale().x; }, 1.0f},
        {"the backdrop's darkness",
         [](engine::Engine& e) { return e.Find(kBackdrop)->GetComponent<engine::Image>()->color.a; },
         BackdropFade::kShownAlpha},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.what);
        BossFight fight;
        fight.Start();
        engine::Engine& engine = fight.Engine();
        const Timeline t = Watch(engine, [&] { return part.level(engine); }, part.full, 6 * 60);
        // 0.6 s in, 2 s held, 0.4 s out: full at 0.6 s, still full at 2.6 s, gone at 3 s, and
        // not back for the rest of the six seconds watched.
        EXPECT_EQ(t.grown, 36) << "full after 0.6 s";
        EXPECT_EQ(t.lastFull, 156) << "held 2 s";
        EXPECT_EQ(t.gone, 180) << "gone 0.4 s later";
    }
}

}  // namespace
