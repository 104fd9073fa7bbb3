// A floating number made with an interface text: it writes there (the world text, if any, is
// left alone) and fades that text's own colour.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "field/gold_text.h"
#include "support/game_fixture.h"

namespace {

const engine::Template kUiNumber{"UiNumber", [](engine::GameObject& root) {
    root.AddComponent<engine::Text>().color = engine::Color{0.1f, 0.9f, 0.3f, 1.0f};
    root.AddComponent<GoldText>();
}};

class GoldTextUiTest : public ::testing::Test, protected test_support::GameFixture {
protected:
    void SetUp() override { StartIdle(); }
};

TEST_F(GoldTextUiTest, WritesTheInterfaceTextAndFadesItsColour) {
    engine::GameObject& object = engine.Instantiate(kUiNumber, nullptr, {0.0f, 0.0f, 0.0f});
    const engine::ObjectHandle handle = object.Handle();
    GoldText& number = *object.GetComponent<GoldText>();
    ASSERT_NE(number.textMesh, nullptr);
    EXPECT_EQ(number.textMesh2, nullptr);
    number.Setup(BigInteger("45600000"));
    EXPECT_EQ(number.textMesh->text, "45.6M");
    EXPECT_EQ(number.textColor, (engine::Color{0.1f, 0.9f, 0.3f, 1.0f}));
    engine.RunFrames(48);  // 0.8 s
    const engine::Color faded = number.textMesh->color;
    EXPECT_LT(faded.a, 1.0f);
    EXPECT_FLOAT_EQ(faded.g, 0.9f) << "only the alpha fades";
    engine.RunFrames(30);
    EXPECT_FALSE(handle.IsAlive());
}

}  // namespace
