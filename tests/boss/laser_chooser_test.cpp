// The laser chooser on the real idle screen: an entry per laser kind, the damage of the owned
// ones, the mark of the active laser, a press choosing it, and a kind bought while it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/big_integer_formatter.h"
#include "boss/choose_laser_box.h"
#include "roster_game.h"

namespace {

// Keeps the paths of the chooser's entries and the reading of the active marks in one place. The
// tests plant laser levels in the store first, open the panel through Start(9, "lasers"), and then
// compare the entries with what Global holds.
class LaserChooser : public boss_test::RosterGame {
protected:
    // An empty part gives the entry itself, which is also what a test presses. For example,
    // Entry("blaster", "Info/Damage") gives kChooser + "/blaster/Info/Damage".
    static std::string Entry(const std::string& kind, const std::string& part = "") {
        return std::string(kChooser) + "/" + kind + (part.empty() ? "" : "/" + part);
    }
    // The kinds whose entry shows the active mark.
    std::vector<std::string> Marked() {
        // The marks are gathered as a list in the order of Global's lasers, so comparing it with a
        // list of one kind fails both when no entry is marked and when two are.
        std::vector<std::string> marked;
        for (const std::string& kind : Global::instance->lasers)
            if (Shown(Entry(kind, "Active"))) marked.push_back(kind);
        return marked;
    }
};

// Records what the bus's SetActiveLaser carries.
class ChoiceListener : public engine::Component {
public:
    std::vector<std::string> kinds;
    void OnCreate() override { GameEvent::current->onSetActiveLaser.Subscribe(this, &ChoiceListener::Heard); }
    // The bus may already be gone when the scene's objects are destroyed, so it is looked up again
    // here and checked before the listener is taken off.
    void OnDestroy() override {
        if (GameEvent* bus = GameEvent::current) bus->onSetActiveLaser.Unsubscribe(this, &ChoiceListener::Heard);
    }
    void Heard(const std::string& kind) { kinds.push_back(kind); }
};

TEST_F(LaserChooser, AnEntryPerKindWithTheOwnedOnesDamageAndTheActiveOneMarked) {
    // The levels go into the store before Start, which flushes it and then loads "Idle". Planted
    // later, they would miss the load. Charger and splash get no level and stand for the kinds not
    // owned.
    game.store.SetInt("regular", 12);
    game.store.SetInt("blaster", 3);
    game.store.SetString("activeLaser", "blaster");
    Start(9, "lasers");
    std::vector<std::string> names;
    for (engine::GameObject* entry : Find(kChooser).Children()) names.push_back(entry->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"regular", "blaster", "charger", "splash"}));
    for (const std::string& kind : names) {
        SCOPED_TRACE(kind);
        const bool owned = Global::instance->GetLaserLevel(kind) > 0;
        EXPECT_EQ(TextOf(Entry(kind, "Title")), kind);
        EXPECT_EQ(Shown(Entry(kind, "Info")), owned);
        EXPECT_EQ(Shown(Entry(kind, "Locked")), !owned);
        if (owned) {
            EXPECT_EQ(TextOf(Entry(kind, "Info/Damage")),
                      "Damage: " + BigIntegerFormatter::FormatWithSuffix(Global::instance->GetLaserDamage(kind), false));
        }
    }
    // The loop compares the text with the game's own damage figure, so a wrong figure would pass
    // there. These literals pin it: 12 levels of regular at 5 make 60, and 3 levels of blaster at
    // 100 make 300.
    EXPECT_EQ(TextOf(Entry("regular", "Info/Damage")), "Damage: 60");
    EXPECT_EQ(TextOf(Entry("blaster", "Info/Damage")), "Damage: 300");
    EXPECT_EQ(Marked(), std::vector<std::string>{"blaster"});
    EXPECT_EQ(Find(Entry("blaster", "IconPlate/Icon")).GetComponent<engine::Image>()->sprite.name, "hero_blaster")
        << "the icon is the kind's hero";
}

TEST_F(LaserChooser, APressChoosesAnOwnedKindAndMovesTheMark) {
    game.store.SetInt("blaster", 1);
    Start(9, "lasers");
    // Added after Start, so the list holds what the presses announce and nothing from the loading
    // of the scene.
    auto& listener = game.engine.CreateObject("Listener").AddComponent<ChoiceListener>();
    EXPECT_EQ(Marked(), std::vector<std::string>{"regular"});
    Press(Entry("blaster"));
    EXPECT_EQ(Global::instance->activeLaser, "blaster");
    EXPECT_EQ(listener.kinds, std::vector<std::string>{"blaster"});
    EXPECT_EQ(Marked(), std::vector<std::string>{"blaster"});
    Press(Entry("regular"));
    EXPECT_EQ(Global::instance->activeLaser, "regular");
    EXPECT_EQ(Marked(), std::vector<std::string>{"regular"});
    game.engine.AppPause(true);
    EXPECT_EQ(std::get<std::string>(game.store.Saved().at("activeLaser")), "regular") << "the choice is saved with the game";
}

// A refused press must leave three things alone: the active laser in Global, the bus and the mark.
// The save gives charger no level, so its entry is the locked one.
TEST_F(LaserChooser, AKindNotOwnedCannotBeChosen) {
    Start(9, "lasers");
    auto& listener = game.engine.CreateObject("Listener").AddComponent<ChoiceListener>();
    Press(Entry("charger"));
    EXPECT_EQ(Global::instance->activeLaser, "regular");
    EXPECT_TRUE(listener.kinds.empty());
    EXPECT_EQ(Marked(), std::vector<std::string>{"regular"});
}

TEST_F(LaserChooser, AKindBoughtWhileTheChooserLivesBecomesChoosable) {
    Start(9, "lasers");
    ASSERT_TRUE(Shown(Entry("blaster", "Locked")));
    // No frame runs between this call and the checks below it, so the entry has to change while
    // the level is being added.
    Global::instance->AddLaserLevel("blaster");  // a chest's laser taken by its ad, or a purchase
    EXPECT_TRUE(Shown(Entry("blaster", "Info")));
    EXPECT_FALSE(Shown(Entry("blaster", "Locked")));
    EXPECT_EQ(TextOf(Entry("blaster", "Info/Damage")), "Damage: 100");
    Press(Entry("blaster"));
    EXPECT_EQ(Global::instance->activeLaser, "blaster");
    // A level bought from the upgrade panel shows in the chooser's damage too.
    Global::instance->AddLaserLevel("blaster");
    EXPECT_EQ(TextOf(Entry("blaster", "Info/Damage")), "Damage: 200");
}

TEST_F(LaserChooser, ItShowsTheDamageAsItIsWhenItOpensAgain) {
    Start(9, "lasers");
    Press("Canvas/SafeArea/Menu/lasers");  // hidden
    game.engine.RunFrame();
    // The level is written straight into the data, so the hidden chooser hears of no change. The
    // damage becomes 7 × 5 = 35, and the text can be right only if opening the panel reads it
    // afresh.
    Global::instance->laserData["regular"] = 7;  // levels changed with nothing announced
    Global::instance->RecalcLaserDamage("regular");
    Press("Canvas/SafeArea/Menu/lasers");
    EXPECT_EQ(TextOf(Entry("regular", "Info/Damage")), "Damage: 35");
}

}  // namespace
