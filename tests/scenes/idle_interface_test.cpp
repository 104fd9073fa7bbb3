// The authored interface of "Idle" over the real field: the strip follows the game, its boxes
// take presses through the input routing, a new highest stage shows the banner, and nothing of
// the interface covers the hero line where the player drags.

#include <gtest/gtest.h>

#include "core/global.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/text.h"
#include "stages/stage_box.h"
#include "support/screen_game.h"

namespace {

using engine::GameObject;

class IdleInterface : public ::testing::Test, public test_support::ScreenGame {
protected:
    void SetUp() override { Start(); }

    std::string BoxText(const char* box) { return TextOf(std::string("Canvas/SafeArea/Strip/") + box + "/Number"); }
};

TEST_F(IdleInterface, TheStripShowsTheStagesAndMovesThemWhenPressed) {
    EXPECT_FALSE(Find("Canvas/SafeArea/Strip/Prev").ActiveSelf()) << "no stage below 1";
    EXPECT_EQ(BoxText("Current"), "1");
    EXPECT_EQ(BoxText("Next"), "2");
    EXPECT_TRUE(Find("Canvas/SafeArea/Strip/Next").GetComponent<StageBox>()->IsLocked());

    Global::instance->AddGlobalMaxStage();  // as the first key ball's death does
    game.engine.RunFrame();
    EXPECT_TRUE(Find("Canvas/SafeArea/Strip/Prev").ActiveSelf());
    EXPECT_EQ(BoxText("Prev"), "1");
    EXPECT_EQ(BoxText("Current"), "2");

    Press("Canvas/SafeArea/Strip/Prev");
    EXPECT_EQ(Global::instance->globalStage, 1);
    EXPECT_EQ(BoxText("Current"), "1");
    EXPECT_FALSE(Find("Canvas/SafeArea/Strip/Next").GetComponent<StageBox>()->IsLocked()) << "stage 2 was reached";
    Press("Canvas/SafeArea/Strip/Next");
    EXPECT_EQ(Global::instance->globalStage, 2);
}

TEST_F(IdleInterface, ANewHighestStageShowsTheBannerOverTheField) {
    GameObject& banner = Find("Canvas/SafeArea/NewStageBanner");
    EXPECT_FLOAT_EQ(banner.LocalScale().x, 0.0f) << "hidden until a new stage";
    Global::instance->AddGlobalMaxStage();
    game.engine.RunFrames(45);  // 0.75 s: grown in
    EXPECT_NEAR(banner.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(banner.GetComponent<engine::Text>()->text, "Stage 2");
    game.engine.RunFrames(180);  // 3.75 s: gone again
    EXPECT_NEAR(banner.LocalScale().x, 0.0f, 1e-3f);
}

TEST_F(IdleInterface, NothingOfTheInterfaceCoversTheHeroLineEvenWhileABannerShows) {
    Global::instance->AddGlobalMaxStage();
    game.engine.RunFrames(45);  // the banner and its backdrop are up
    for (float x : {100.0f, 540.0f, 980.0f})
        EXPECT_EQ(engine::InterfaceElementAt(game.engine, engine::Vec2{x, 1608.0f}), nullptr) << x;
}

}  // namespace
