// The fight's opening in the assembled "Boss" scene: the boss's name grows in over the dark
// backdrop, holds and leaves with it, on the banners' timeline (0.6 s in, 2 s held, 0.4 s out).

#include <gtest/gtest.h>

#include "boss/opacity_boss_tween.h"
#include "boss/scale_boss_tween.h"
#include "boss_fight_game.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using boss_fight::BossFight;

TEST(FightOpening, TheNameGrowsInOverTheBackdropHoldsAndBothLeaveTogether) {
    BossFight fight;
    fight.Start();  // its first frame has run
    engine::Engine& engine = fight.Engine();
    ScaleBossTween* banner = engine.FindObjectOfType<ScaleBossTween>();
    OpacityBossTween* backdrop = engine.FindObjectOfType<OpacityBossTween>();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(backdrop->Img(), nullptr) << "the backdrop fades its own Image";
    EXPECT_EQ(banner->Object().GetComponent<engine::Text>()->text, "Boss Orange");

    struct Checkpoint {
        int frame;  // at 60 frames a second, counted from the scene's first
        float scale;
        float alpha;
        const char* when;
    };
    const Checkpoint checkpoints[] = {
        {40, 1.0f, BackdropFade::kShownAlpha, "grown in and darkened after 0.6 s"},
        {150, 1.0f, BackdropFade::kShownAlpha, "still held at 2.5 s"},
        {185, 0.0f, 0.0f, "both gone after 3 s"},
    };
    int frame = 1;
    for (const Checkpoint& c : checkpoints) {
        for (; frame < c.frame; ++frame) engine.RunFrame();
        EXPECT_NEAR(banner->Object().LocalScale().x, c.scale, 1e-4f) << c.when;
        EXPECT_NEAR(backdrop->Img()->color.a, c.alpha, 1e-4f) << c.when;
        EXPECT_EQ(backdrop->Img()->color.r, 0.0f) << "the backdrop is black";
    }
}

}  // namespace
