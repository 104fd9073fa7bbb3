// The idle tab's icons on the real idle screen: each idle upgrade's row wears the picture of what
// it buys (the diamond coin for the diamond chance, the clock for the offline time, the chart for
// the offline productivity), the picture is a real look that draws something, and it shows on the
// open tab. The rows are made in the order of the save's upgrade map, and the icons come from a
// list in that order, so a list out of step gives every row a neighbour's picture.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/looks.h"
#include "engine/ui/image.h"
#include "engine/visual/sprite_renderer.h"
#include "scenes/looks.h"
#include "scenes/templates.h"
#include "support/look_check.h"
#include "support/panel_game.h"

namespace {

std::string Icon(const std::string& key) { return std::string("Canvas/SafeArea/UpgradePanel/Idle/") + key + "/IconPlate/Icon"; }

class IdleIcons : public test_support::PanelGame {
protected:
    void SetUp() override {
        PanelGame::SetUp();
        Press(std::string(kPanel) + "/IdleTab");
    }

    // The look a diamond coin wears on the field, read from its template.
    std::string DiamondCoinLook() {
        engine::GameObject& coin = game.engine.Instantiate(scenes::templates::DiamondCoin(), nullptr, {});
        const std::string look = coin.GetComponent<engine::SpriteRenderer>()->sprite.name;
        game.engine.Destroy(coin);
        return look;
    }
};

TEST_F(IdleIcons, EachRowShowsThePictureOfWhatItBuys) {
    engine::LookRegistry looks;
    scenes::RegisterLooks(looks);
    struct Row {
        std::string key;
        std::string look;
        const char* what;
    };
    const Row rows[] = {
        {"crystal_drop_chance", DiamondCoinLook(), "the diamond that the chance drops"},
        {"offline_time", "clock", "the clock of the time paid away"},
        {"offline_productivity", "chart", "the chart of the share paid"},
    };
    std::set<std::string> worn;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const engine::Image& icon = *Find(Icon(row.key)).GetComponent<engine::Image>();
        EXPECT_EQ(icon.sprite.name, row.look) << row.what;
        worn.insert(icon.sprite.name);

        EXPECT_TRUE(Shown(Icon(row.key))) << "on the open tab";
        EXPECT_GT(icon.color.a, 0.5f) << "and not faded out";
        ASSERT_TRUE(looks.Has(icon.sprite.name)) << "a look the game paints, not a plain box";
        const std::optional<engine::LookPicture> picture = looks.Paint(icon.sprite.name);
        ASSERT_TRUE(picture.has_value());
        test_support::ExpectAUsablePicture(*picture);
    }
    EXPECT_EQ(worn.size(), 3u) << "no two rows share a picture";
}

}  // namespace
