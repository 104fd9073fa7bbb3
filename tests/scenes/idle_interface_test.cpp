// The authored interface of "Idle" over the real field: the strip follows the game, its boxes
// take presses through the input routing, a new highest stage shows the banner, and nothing of
// the interface covers the hero line where the player drags.

#include <gtest/gtest.h>

#include "core/global.h"
#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "stages/stage_box.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using test_support::GameFixture;

class IdleInterface : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
        game.StartIdle();
    }
    void TearDown() override { game.engine.RemoveSystem(&input); }

    GameObject& Find(const char* path) {
        GameObject* canvas = game.engine.Find("Canvas");
        GameObject* found = canvas != nullptr ? canvas->Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string BoxText(const char* box) {
        return Find((std::string("SafeArea/Strip/") + box + "/Number").c_str()).GetComponent<engine::Text>()->text;
    }
    // A tap at the centre of an element, routed like a finger.
    void Tap(const char* path) {
        const auto rect = engine::ScreenRectOf(Find(path));
        ASSERT_TRUE(rect.has_value());
        const engine::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
        input.PointerDown(1, centre);
        input.PointerUp(1, centre);
        game.engine.RunFrame();
    }

    GameFixture game{scenes::IdleContent::Full};
    engine::InputSystem input;
};

TEST_F(IdleInterface, TheStripShowsTheStagesAndMovesThemWhenPressed) {
    EXPECT_FALSE(Find("SafeArea/Strip/Prev").ActiveSelf()) << "no stage below 1";
    EXPECT_EQ(BoxText("Current"), "1");
    EXPECT_EQ(BoxText("Next"), "2");
    EXPECT_TRUE(Find("SafeArea/Strip/Next").GetComponent<StageBox>()->IsLocked());

    Global::instance->AddGlobalMaxStage();  // as the first key ball's death does
    game.engine.RunFrame();
    EXPECT_TRUE(Find("SafeArea/Strip/Prev").ActiveSelf());
    EXPECT_EQ(BoxText("Prev"), "1");
    EXPECT_EQ(BoxText("Current"), "2");

    Tap("SafeArea/Strip/Prev");
    EXPECT_EQ(Global::instance->globalStage, 1);
    EXPECT_EQ(BoxText("Current"), "1");
    EXPECT_FALSE(Find("SafeArea/Strip/Next").GetComponent<StageBox>()->IsLocked()) << "stage 2 was reached";
    Tap("SafeArea/Strip/Next");
    EXPECT_EQ(Global::instance->globalStage, 2);
}

TEST_F(IdleInterface, ANewHighestStageShowsTheBannerOverTheField) {
    GameObject& banner = Find("SafeArea/NewStageBanner");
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
