// What a purchase shows on its row in the real upgrade panel, pressed as a finger presses it: the
// row pulses and the gain floats up from over its button and fades ("+5 damage" for a laser
// level, the new kind's damage for a kind taken by ad, the new base for a reset, each idle
// upgrade's gain in its own unit), gone after 0.8 s; the row's buttons take presses all along.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/big_integer_formatter.h"
#include "core/laser_price.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "income/idle_upgrade_box.h"
#include "income/purchase_feedback.h"
#include "support/panel_game.h"

namespace {

using test_support::AdDouble;

class Feedback : public test_support::PanelGame {
protected:
    void PlantState() override {
        game.store.SetInt("splash", 20);  // owned, its damage past a thousand
        game.store.SetInt("splash_open", 1);
        game.store.SetInt("blaster_open", 1);  // opened by a chest, not taken
        game.store.SetInt("charger", 50);      // its reset button shows
        game.store.SetInt("charger_open", 1);
    }
    void TearDown() override { BigIntegerFormatter::SetNotation(BigIntegerFormatter::Notation::kSuffix); }

    static std::string Row(const std::string& list, const std::string& name) {
        return std::string(kPanel) + "/" + list + "/" + name;
    }
    PurchaseFeedback& Of(const std::string& row) { return *Find(row).GetComponent<PurchaseFeedback>(); }
    // The gain as it stands: its text, or "" while it is hidden.
    std::string Gain(const std::string& row) { return Shown(row + "/Gain") ? TextOf(row + "/Gain") : ""; }

    // Follows the row from the purchase just made: the gain at the purchase, the row pulsing, the
    // gain rising and fading while the row's button still takes presses, and nothing left after.
    void ExpectTheWholeShow(const std::string& row, const std::string& gain, const std::string& button) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Gain(row), gain);
        engine::GameObject& text = Find(row + "/Gain");
        const float restY = text.GetComponent<engine::RectTransform>()->anchoredPosition.y;
        EXPECT_EQ(text.GetComponent<engine::Text>()->color.a, 1.0f) << "in full colour at first";
        EXPECT_FALSE(Of(row).IsFloating()) << "it stands still in the frame of the purchase";
        float biggest = 1.0f, lastY = restY, lastAlpha = 1.0f;
        bool rose = true, faded = true;
        for (int frame = 0; frame < 40; ++frame) {  // two thirds of a second
            RunFrames(1);
            biggest = std::max(biggest, Find(row).LocalScale().x);
            const float y = text.GetComponent<engine::RectTransform>()->anchoredPosition.y;
            const float alpha = text.GetComponent<engine::Text>()->color.a;
            rose = rose && y <= lastY;
            faded = faded && alpha <= lastAlpha;
            lastY = y;
            lastAlpha = alpha;
        }
        EXPECT_GT(biggest, 1.02f) << "the row pulsed";
        EXPECT_FLOAT_EQ(Find(row).LocalScale().x, 1.0f) << "and is back to its size";
        EXPECT_TRUE(rose && faded);
        EXPECT_LT(lastY, restY - 50) << "it rose";
        EXPECT_LT(lastAlpha, 0.5f) << "and faded";
        EXPECT_TRUE(Of(row).IsFloating());
        if (!button.empty()) {
            EXPECT_EQ(PressedAt(row + "/" + button), &Find(row + "/" + button)) << "no press is blocked";
        }
        RunSeconds(0.2f);
        EXPECT_EQ(Gain(row), "") << "gone after 0.8 s";
        EXPECT_FALSE(Of(row).IsShowing());
        EXPECT_EQ(text.GetComponent<engine::RectTransform>()->anchoredPosition.y, restY) << "back at rest, hidden";
    }
};

TEST_F(Feedback, ALaserLevelFloatsTheDamageItAddsInThePlayersNotation) {
    struct Case {
        const char* kind;
        BigIntegerFormatter::Notation notation;
        const char* gain;
    };
    const Case cases[] = {
        {"regular", BigIntegerFormatter::Notation::kSuffix, "+5 damage"},
        {"splash", BigIntegerFormatter::Notation::kSuffix, "+80K damage"},
        {"splash", BigIntegerFormatter::Notation::kScientific, "+8e4 damage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        BigIntegerFormatter::SetNotation(c.notation);
        const int level = Global::instance->GetLaserLevel(c.kind);
        SetMoney(LaserPrice::Get(c.kind, level, 0));
        Press(Row("Lasers", c.kind) + "/Upgrade");
        ASSERT_EQ(Global::instance->GetLaserLevel(c.kind), level + 1);
        ExpectTheWholeShow(Row("Lasers", c.kind), c.gain, "Upgrade");
    }
}

TEST_F(Feedback, ASecondLevelWhileTheGainFloatsBuysAndStartsTheShowOver) {
    SetMoney(25 + 27);
    Press(Row("Lasers", "regular") + "/Upgrade");
    RunSeconds(0.3f);
    Press(Row("Lasers", "regular") + "/Upgrade");
    EXPECT_EQ(Global::instance->GetLaserLevel("regular"), 3) << "the floating gain took no press";
    ExpectTheWholeShow(Row("Lasers", "regular"), "+5 damage", "");
}

TEST_F(Feedback, AKindTakenByAdFloatsItsDamageAndAResetItsNewBase) {
    Press(Row("Lasers", "blaster") + "/Unlock");
    ASSERT_EQ(Global::instance->GetLaserLevel("blaster"), 1);
    ExpectTheWholeShow(Row("Lasers", "blaster"), "+100 damage", "Upgrade");

    ad->Loaded();
    RunSeconds(1.1f);  // the reset button takes presses a second after it showed
    Press(Row("Lasers", "charger") + "/Reset");
    ASSERT_EQ(Global::instance->GetLaserReset("charger"), 1);
    ExpectTheWholeShow(Row("Lasers", "charger"), "base x5", "Upgrade");
}

TEST_F(Feedback, AFailedAdFloatsNothing) {
    ad->answer = AdDouble::Answer::NoneReady;
    Press(Row("Lasers", "blaster") + "/Unlock");
    RunFrames(1);
    EXPECT_EQ(Gain(Row("Lasers", "blaster")), "");
}

TEST_F(Feedback, AnIdleLevelFloatsItsGainInTheUpgradesOwnUnit) {
    Press(std::string(kPanel) + "/IdleTab");
    struct Case {
        const char* key;
        const char* gain;
    };
    for (const Case& c : {Case{"crystal_drop_chance", "+1%"}, Case{"offline_time", "+0.5h"},
                          Case{"offline_productivity", "+5%"}}) {
        SetMoney(IdleUpgradeBox::GetUpgradePrice(c.key));
        const std::string before = IdleUpgradeBox::GetValue(c.key);
        Press(Row("Idle", c.key) + "/Upgrade");
        EXPECT_NE(IdleUpgradeBox::GetValue(c.key), before) << c.key;
        ExpectTheWholeShow(Row("Idle", c.key), c.gain, "Upgrade");
    }
}

}  // namespace
