// The notation switch of the settings: each press moves the whole number display on to the next
// notation and asks for a save; the choice survives a restart; and every amount on screen follows
// at once, the texts set once (the money counter, the panel rows) as well as the per-frame ones
// (a ball's hit points).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <variant>

#include "base/big_integer_formatter.h"
#include "core/global.h"
#include "economy/laser_upgrade_box.h"
#include "engine/core/engine.h"
#include "engine/store/save_request.h"
#include "engine/visual/text_mesh.h"
#include "field/rock.h"
#include "income/idle_upgrade_box.h"
#include "settings/settings_notation.h"
#include "support/panel_game.h"
#include "support/screen_game.h"

namespace {

using Notation = BigIntegerFormatter::Notation;
using test_support::ScreenGame;

const std::string kNotation = "Popups/settings/Panel/Window/Content/Notation";
const std::string kMoney = "Canvas/SafeArea/Strip/Money/Amount";

// The display's notation is one setting for the whole process: no case leaves its choice behind.
class NotationSwitch : public ::testing::Test {
protected:
    void TearDown() override { BigIntegerFormatter::SetNotation(Notation::kSuffix); }

    static void OpenSettings(ScreenGame& screen) {
        screen.Start();
        screen.Press("Canvas/SafeArea/Settings");
        screen.game.engine.RunFrames(test_support::kGrowFrames);
        ASSERT_TRUE(screen.Named("settings").IsOpen());
    }
    static std::string SavedNotation(ScreenGame& screen) {
        const auto& saved = screen.game.store.Saved();
        const auto found = saved.find("notation");
        if (found == saved.end()) return "<absent>";
        const std::string* text = std::get_if<std::string>(&found->second);
        return text != nullptr ? *text : "<not a text>";
    }
};

TEST_F(NotationSwitch, EachPressMovesToTheNextNotationAndTheMoneyCounterFollowsAtOnce) {
    ScreenGame screen;
    screen.game.store.PutRaw("money", std::string("12345678"));
    OpenSettings(screen);
    EXPECT_EQ(screen.TextOf(kNotation + "/Label"), "NOTATION: SUFFIX") << "a new game shows the suffixes";
    EXPECT_EQ(screen.TextOf(kMoney), "12.3M");

    struct Step {
        const char* label;
        const char* money;
    };
    const Step steps[] = {
        {"NOTATION: SCIENTIFIC", "1.23e7"},
        {"NOTATION: ENGINEERING", "12.3e6"},
        {"NOTATION: SUFFIX", "12.3M"},
        {"NOTATION: SCIENTIFIC", "1.23e7"},
    };
    auto& saves = screen.game.engine.Extension<engine::SaveRequest>();
    for (const Step& step : steps) {
        saves.Take();
        screen.Press(kNotation);
        EXPECT_EQ(screen.TextOf(kNotation + "/Label"), step.label);
        EXPECT_EQ(screen.TextOf(kMoney), step.money) << "the money counter, behind the popup, in the frame of the press";
        EXPECT_TRUE(saves.Waiting()) << "a press asks for a save";
    }
    EXPECT_EQ(BigIntegerFormatter::FormatWithSuffix(Global::instance->money, true), "12345678")
        << "the stored form stays the decimal text";
    screen.game.engine.AppQuit();
    EXPECT_EQ(SavedNotation(screen), "scientific");
    EXPECT_EQ(std::get<std::string>(screen.game.store.Saved().at("money")), "12345678");
}

TEST_F(NotationSwitch, TheChosenNotationSurvivesARestart) {
    auto first = std::make_unique<ScreenGame>();
    first->game.store.PutRaw("money", std::string("12345678"));
    OpenSettings(*first);
    first->Press(kNotation);
    first->Press(kNotation);
    first->game.engine.AppQuit();
    ASSERT_EQ(SavedNotation(*first), "engineering");

    BigIntegerFormatter::SetNotation(Notation::kSuffix);  // as a new process starts
    ScreenGame restarted;
    restarted.game.CopySaveFrom(first->game.store);
    first.reset();
    OpenSettings(restarted);
    EXPECT_EQ(BigIntegerFormatter::CurrentNotation(), Notation::kEngineering);
    EXPECT_EQ(restarted.TextOf(kNotation + "/Label"), "NOTATION: ENGINEERING") << "right from the first frame it shows";
    EXPECT_EQ(restarted.TextOf(kMoney), "12.3e6");
}

// The upgrade panel open over a field of stage 31, with a laser and an idle upgrade far enough
// along that their prices and damage need more than three digits.
class NotationOnScreen : public test_support::PanelGame {
protected:
    void PlantState() override {
        game.store.PutRaw("globalStage", std::int64_t{31});
        game.store.PutRaw("globalMaxStage", std::int64_t{31});
        game.store.PutRaw("regular", std::int64_t{40});
        game.store.PutRaw("regular_reset", std::int64_t{3});
        game.store.PutRaw("offline_time", std::int64_t{9});
    }
    void TearDown() override {
        BigIntegerFormatter::SetNotation(Notation::kSuffix);
        PanelGame::TearDown();
    }
    // The real switch of the settings popup, pressed without opening the popup over the panel.
    void Switch() {
        engine::GameObject* row = game.engine.Find("Popups/settings/Panel/Window/Content/Notation");
        ASSERT_NE(row, nullptr);
        row->GetComponent<SettingsNotation>()->CycleNotation();
    }
    // The hit points shown on the first ball of the field that shows any.
    std::string BallText() {
        for (Rock* ball : game.engine.FindObjectsOfType<Rock>()) {
            if (ball->textHp != nullptr && !ball->textHp->text.empty()) return ball->textHp->text;
        }
        return "<no ball shows hit points>";
    }
};

TEST_F(NotationOnScreen, PricesDamageAndHitPointsFollowTheSwitchAtOnce) {
    const std::string laserRow = "Canvas/SafeArea/UpgradePanel/Lasers/regular";
    const std::string idleRow = "Canvas/SafeArea/UpgradePanel/Idle/offline_time";
    const BigInteger laserPrice = Find(laserRow).GetComponent<LaserUpgradeBox>()->Price();
    const BigInteger damage = Global::instance->GetLaserDamage("regular");
    const BigInteger idlePrice = Find(idleRow).GetComponent<IdleUpgradeBox>()->Price();
    ASSERT_GE(laserPrice, 1000);
    ASSERT_GE(damage, 1000);
    ASSERT_GE(idlePrice, 1000);
    RunFrames(120);  // balls on the field
    const std::regex suffixForm(R"(\d{1,3}(\.\d{1,2})?[A-Za-z]+)");
    const std::regex scientificForm(R"(\d(\.\d{1,2})?e\d+)");
    ASSERT_TRUE(std::regex_match(BallText(), suffixForm)) << BallText();

    Switch();
    EXPECT_EQ(TextOf(laserRow + "/Info/Price"), "$" + BigIntegerFormatter::Format(laserPrice, Notation::kScientific));
    EXPECT_EQ(TextOf(laserRow + "/Info/Damage"), "Damage: " + BigIntegerFormatter::Format(damage, Notation::kScientific));
    EXPECT_EQ(TextOf(idleRow + "/Info/Price"), "$" + BigIntegerFormatter::Format(idlePrice, Notation::kScientific));
    RunFrames(1);
    EXPECT_TRUE(std::regex_match(BallText(), scientificForm)) << "a ball's hit points, the next frame: " << BallText();

    Switch();
    EXPECT_EQ(TextOf(laserRow + "/Info/Price"), "$" + BigIntegerFormatter::Format(laserPrice, Notation::kEngineering));
    Switch();
    EXPECT_EQ(TextOf(laserRow + "/Info/Price"), "$" + BigIntegerFormatter::Format(laserPrice, Notation::kSuffix));
    EXPECT_EQ(TextOf(idleRow + "/Info/Price"), "$" + BigIntegerFormatter::Format(idlePrice, Notation::kSuffix));
    RunFrames(1);
    EXPECT_TRUE(std::regex_match(BallText(), suffixForm)) << BallText();
}

}  // namespace
