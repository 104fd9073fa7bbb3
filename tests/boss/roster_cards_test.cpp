// The boss roster's cards on the real idle screen, as a player meets them: the card states, the
// rows, the countdown, the stage requirement, and starting a fight at once or by a rewarded ad.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/boss_box.h"
#include "engine/services/datetime.h"
#include "roster_game.h"

namespace {

using boss_test::kGreyTint;
using boss_test::kWhiteTint;
using boss_test::Record;

// Adds to the shared fixture what the card tests ask repeatedly: the order of the children under a
// path, a cooldown planted without a fight, and the number of fights reported for a boss.
class RosterCards : public boss_test::RosterGame {
protected:
    std::vector<std::string> Names(const std::string& path) {
        std::vector<std::string> names;
        for (engine::GameObject* child : Find(path).Children()) names.push_back(child->Name());
        return names;
    }
    // The boss's cooldown ends `seconds` from now.
    void CoolDown(const std::string& boss, int seconds) {
        // Writes the end time as text straight into the keeper, so no fight starts, nothing is
        // reported and the active boss stays as it was. A card already on screen shows it after
        // the next frame.
        GlobalBossManager::instance->bossTimers[boss] = engine::FormatDateTime(game.clock.Now().AddSeconds(seconds));
    }
    int LevelStarts(const std::string& boss) {
        int count = 0;
        // A report counts when its parameters hold this exact pair, so "Orange" is matched as
        // "Orange_boss" and the starts of other levels or bosses are left out.
        const engine::AnalyticsParam name{"level_name", boss + "_boss"};
        for (const auto& event : Events("level_start"))
            count += std::find(event.params.begin(), event.params.end(), name) != event.params.end() ? 1 : 0;
        return count;
    }
};

TEST_F(RosterCards, AFirstStartShowsEachBossReadyLockedOrComingSoonByItsRecord) {
    // Stage 6 leaves Green, which needs stage 8, locked. A boss whose requirement is exactly 6
    // would be open, because the locked branch below asks for a requirement above the stage.
    constexpr int kStage = 6;
    Start(kStage);
    const auto& roster = GlobalBossManager::instance->bosses;
    ASSERT_GE(roster.size(), 5u);
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const BossBoxSO& boss = roster[i];
        // Two cards share a row and rows count from 1, so indexes 0 and 1 fall in Row1, 2 and 3 in
        // Row2, and index 4 in Row3.
        const std::string card = Card(static_cast<int>(i / 2) + 1, boss.name);
        SCOPED_TRACE(card);
        EXPECT_EQ(TextOf(card + "/Name"), boss.name);
        EXPECT_FALSE(Shown(card + "/Plate/Freeze")) << "no cooldown on a first start";
        EXPECT_FALSE(Shown(card + "/Plate/Timer"));
        EXPECT_FALSE(Shown(card + "/Video"));
        // The enabled flag is looked at before the stage: a coming-soon boss shows no battle
        // button even when its required stage has been reached.
        if (!boss.enabled) {
            EXPECT_TRUE(Shown(card + "/Soon"));
            EXPECT_FALSE(Shown(card + "/Battle")) << "nothing to press on a coming-soon card";
        } else if (boss.reqLevel > kStage) {
            EXPECT_FALSE(Shown(card + "/Soon"));
            EXPECT_TRUE(Shown(card + "/Battle"));
            EXPECT_FALSE(Pressable(card + "/Battle"));
            EXPECT_EQ(TextOf(card + "/Battle/Label"), "Req " + std::to_string(boss.reqLevel) + " stage");
            EXPECT_EQ(PictureTint(card), kGreyTint);
            EXPECT_TRUE(Shown(card + "/Plate/Lock"));
        } else {
            EXPECT_FALSE(Shown(card + "/Soon"));
            EXPECT_TRUE(Pressable(card + "/Battle"));
            EXPECT_EQ(TextOf(card + "/Battle/Label"), "battle");
            EXPECT_EQ(TextOf(card + "/Level"), "level: 1");
            EXPECT_EQ(PictureTint(card), kWhiteTint);
            EXPECT_FALSE(Shown(card + "/Plate/Lock"));
        }
    }
}

TEST_F(RosterCards, FiveBossesMakeRowsOfTwoTwoAndOneInRosterOrder) {
    // The test's own five records replace the authored roster, so the expected rows do not depend
    // on the data file. Five is an odd number, which leaves the last row with a single card.
    Start(1, "bosses", {Record("A", 1), Record("B", 1), Record("C", 1), Record("D", 1), Record("E", 1)});
    EXPECT_EQ(Names(kRoster), (std::vector<std::string>{"Row1", "Row2", "Row3"}));
    EXPECT_EQ(Names(std::string(kRoster) + "/Row1"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Names(std::string(kRoster) + "/Row2"), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(Names(std::string(kRoster) + "/Row3"), (std::vector<std::string>{"E"}));
    // Side by side in a row, rows one under the other, all on the sheet.
    const auto sheet = engine::ScreenRectOf(Find("Canvas/SafeArea/BossPanel"));
    const auto a = engine::ScreenRectOf(Find(Card(1, "A")));
    const auto b = engine::ScreenRectOf(Find(Card(1, "B")));
    const auto c = engine::ScreenRectOf(Find(Card(2, "C")));
    const auto e = engine::ScreenRectOf(Find(Card(3, "E")));
    // A rectangle may be absent, so this must hold before the dereferences below. Screen y grows
    // downwards here: a lower row starts at or past the y plus height of the row above it.
    ASSERT_TRUE(sheet && a && b && c && e);
    EXPECT_FLOAT_EQ(a->y, b->y);
    EXPECT_GE(b->x, a->x + a->width);
    EXPECT_FLOAT_EQ(c->x, a->x);
    EXPECT_GE(c->y, a->y + a->height);
    EXPECT_GE(e->y, c->y + c->height);
    // E is in the lowest row and B in the right-hand column, so their far edges stand for the
    // whole grid when it is checked against the sheet's bottom and right side.
    EXPECT_LE(e->y + e->height, sheet->y + sheet->height);
    EXPECT_LE(b->x + b->width, sheet->x + sheet->width);
}

TEST_F(RosterCards, ACoolingCardCountsDownAndIsReadyOnTheFirstFrameWithNoTimeLeft) {
    Start(6);
    const std::string orange = Card(1, "Orange");
    // Two seconds are enough to pass through every step of the countdown: 00:00:02 at the start,
    // 00:00:01 after one second, and the ready card after the second one, with no frame showing
    // 00:00:00.
    CoolDown("Orange", 2);
    game.engine.RunFrame();
    EXPECT_TRUE(Shown(orange + "/Plate/Freeze"));
    EXPECT_EQ(TextOf(orange + "/Plate/Timer"), "00:00:02");
    EXPECT_TRUE(Shown(orange + "/Video")) << "the ad starts it while it cools down";
    EXPECT_FALSE(Shown(orange + "/Battle"));
    EXPECT_EQ(PictureTint(orange), kGreyTint);
    EXPECT_TRUE(Find(orange).GetComponent<BossBox>()->IsCoolingDown());

    game.clock.Advance(1);
    game.engine.RunFrame();
    EXPECT_EQ(TextOf(orange + "/Plate/Timer"), "00:00:01") << "less than two seconds left is one";
    game.clock.Advance(1);
    game.engine.RunFrame();
    EXPECT_FALSE(Shown(orange + "/Plate/Freeze"));
    EXPECT_FALSE(Shown(orange + "/Plate/Timer"));
    EXPECT_FALSE(Shown(orange + "/Video"));
    EXPECT_TRUE(Pressable(orange + "/Battle"));
    EXPECT_EQ(TextOf(orange + "/Battle/Label"), "battle");
    EXPECT_EQ(PictureTint(orange), kWhiteTint);
}

// While the cooldown runs, the freeze takes the place of the lock. When it ends, the card must
// weigh the stage again, 6 against Green's 8, and not simply turn ready.
TEST_F(RosterCards, ACardCoolingDownWhileLockedStaysLockedWhenItsTimeIsUp) {
    Start(6);
    const std::string green = Card(1, "Green");  // needs stage 8
    CoolDown("Green", 1);
    game.engine.RunFrame();
    EXPECT_TRUE(Shown(green + "/Plate/Freeze")) << "a cooldown shows whether or not the boss is open";
    EXPECT_FALSE(Shown(green + "/Plate/Lock"));
    game.clock.Advance(1);
    game.engine.RunFrame();
    EXPECT_FALSE(Shown(green + "/Plate/Freeze"));
    EXPECT_FALSE(Pressable(green + "/Battle"));
    EXPECT_EQ(TextOf(green + "/Battle/Label"), "Req 8 stage");
}

TEST_F(RosterCards, ALockedCardOpensWithTheStageAndAnEarlierStageLocksNothing) {
    Start(7);
    const std::string green = Card(1, "Green");
    EXPECT_FALSE(Pressable(green + "/Battle"));
    // The highest stage goes from 7 to 8, which is exactly what Green needs. No frame has run
    // before the next check, so the card has to react to the announcement itself.
    Global::instance->AddGlobalMaxStage();  // the key ball of stage 7 dies
    EXPECT_TRUE(Pressable(green + "/Battle")) << "at once, from the bus";
    EXPECT_EQ(TextOf(green + "/Battle/Label"), "battle");
    EXPECT_EQ(TextOf(green + "/Level"), "level: 1");
    // This lowers the current stage but not the highest one, and the requirement goes by the
    // highest. The button is checked both before and after a frame, so that neither the bus nor
    // the card's own update locks it again.
    Global::instance->SetGlobalStage(2, true);  // the player goes back to stage 2
    EXPECT_TRUE(Pressable(green + "/Battle"));
    game.engine.RunFrame();
    EXPECT_TRUE(Pressable(green + "/Battle"));
    EXPECT_EQ(PictureTint(green), kWhiteTint);
}

TEST_F(RosterCards, BattleStartsOneFightAndLoadsTheBossScene) {
    Start(6);
    // Set to true beforehand so that the check after the fight has started proves it was cleared.
    Global::instance->extraLife = true;
    const auto rect = engine::ScreenRectOf(Find(Card(1, "Orange", "Battle")));
    ASSERT_TRUE(rect);
    const engine::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
    // Both presses come before the next RunFrame, while the card is still on screen. If the second
    // one started a fight as well, LevelStarts would give 2 and the cooldown and the report would
    // be made twice.
    for (int press = 0; press < 2; ++press) {  // two presses in one frame
        input.PointerDown(1, centre);
        input.PointerUp(1, centre);
    }
    game.engine.RunFrame();
    EXPECT_EQ(game.engine.ActiveSceneName(), "Boss");
    EXPECT_EQ(LevelStarts("Orange"), 1) << "one fight, one report";
    EXPECT_EQ(Global::instance->activeBoss, "Orange");
    EXPECT_FALSE(Global::instance->extraLife);
    // The clock has not been moved since the press, so the time left equals the boss's full timer
    // to the second.
    EXPECT_EQ(GlobalBossManager::instance->GetBossTimer("Orange"), GlobalBossManager::instance->Find("Orange")->timer);
}

TEST_F(RosterCards, ALockedBattleButtonStartsNothing) {
    Start(6);
    Press(Card(1, "Green", "Battle"));
    EXPECT_EQ(game.engine.ActiveSceneName(), "Idle");
    EXPECT_EQ(LevelStarts("Green"), 0);
}

TEST_F(RosterCards, TheVideoButtonStartsTheFightOnlyWhenItsAdPays) {
    Start(6);
    const std::string orange = Card(1, "Orange");
    CoolDown("Orange", 300);
    game.engine.RunFrame();

    // The three stages of this test are an ad that is not ready, a reward that belongs to someone
    // else, and an ad held open until the test closes it. A frame follows each change of the
    // answer so that the button can take it in.
    ad->answer = test_support::AdDouble::Answer::NoneReady;
    game.engine.RunFrame();
    TapCentreOf(orange + "/Video");
    EXPECT_TRUE(ad->placements.empty()) << "no ad ready: the button's gate holds the press back";
    EXPECT_EQ(game.engine.ActiveSceneName(), "Idle");
    EXPECT_EQ(LevelStarts("Orange"), 0);
    // A count of zero on both events shows that the refused press left no handler waiting. One
    // left behind would start the fight on the reward sent next.
    EXPECT_EQ(GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count(), 0u);
    GameEvent::current->rewardRewardedAd();  // another requester's ad pays
    EXPECT_EQ(LevelStarts("Orange"), 0);

    ad->answer = test_support::AdDouble::Answer::Hold;
    game.engine.RunFrame();
    Press(orange + "/Video");
    // The number is taken after the first press and compared after the second, so the test needs
    // no fixed count. A growing count would mean that one paid ad is answered twice.
    const std::size_t waiting = GameEvent::current->onRewardRewardedAd.Count();
    TapCentreOf(orange + "/Video");  // pressed again while the ad plays
    EXPECT_EQ(GameEvent::current->onRewardRewardedAd.Count(), waiting) << "one handshake at a time: replaced, not added";
    // True means the ad paid. The fight starts from that reward, and the frame after it brings the
    // change of scene.
    ad->Close(true);
    game.engine.RunFrame();
    EXPECT_EQ(game.engine.ActiveSceneName(), "Boss");
    EXPECT_EQ(LevelStarts("Orange"), 1);
    EXPECT_EQ(GlobalBossManager::instance->GetBossTimer("Orange"), GlobalBossManager::instance->Find("Orange")->timer)
        << "the cooldown starts over";
    // Once the reward has been used, neither event may keep a handler, or a later ad would reach a
    // card that has gone with its scene.
    EXPECT_EQ(GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count(), 0u);
}

TEST_F(RosterCards, AComingSoonCardNeverCountsDownNorStarts) {
    // Stage 50 is far above the required 1, so the last argument, enabled = false, is the one
    // thing that can keep "Later" shut. "Ready" sits in the same row to show that the panel itself
    // works.
    Start(50, "bosses", {Record("Ready", 1), Record("Later", 1, 600, 500, false)});
    const std::string later = Card(1, "Later");
    // The planted cooldown tempts the card to show its timer and its video button, which would be
    // a way into a fight with a boss that is not open.
    CoolDown("Later", 100);
    RunFrames(2);
    EXPECT_TRUE(Shown(later + "/Soon"));
    EXPECT_FALSE(Shown(later + "/Battle"));
    EXPECT_FALSE(Shown(later + "/Video"));
    EXPECT_FALSE(Shown(later + "/Plate/Freeze"));
    EXPECT_FALSE(Shown(later + "/Plate/Timer"));
    TapAt(engine::ScreenRectOf(Find(later))->Center());  // on the card, wherever that lands
    EXPECT_EQ(game.engine.ActiveSceneName(), "Idle");
    EXPECT_TRUE(Pressable(Card(1, "Ready", "Battle"))) << "the enabled one beside it works";
}

TEST_F(RosterCards, BackFromAFightTheCardShowsTheNewLevelAndTheCooldownLessTheFight) {
    Start(6);
    Press(Card(1, "Orange", "Battle"));
    ASSERT_EQ(game.engine.ActiveSceneName(), "Boss");
    // The win is made directly on the keeper, which outlives the change of scene, while the cards
    // are made anew when "Idle" loads. The new card must therefore take both its level and its
    // cooldown from the keeper.
    GlobalBossManager::instance->IncreaseBossLevel("Orange");  // won
    game.clock.Advance(90);
    game.engine.LoadScene("Idle");
    game.engine.RunFrame();
    Press("Canvas/SafeArea/Menu/bosses");
    const std::string orange = Card(1, "Orange");
    const int timer = GlobalBossManager::instance->Find("Orange")->timer;
    // Despite its name, the function takes seconds. With a timer of 600, for example, 90 seconds
    // of fighting leave 510, shown as 00:08:30.
    EXPECT_EQ(TextOf(orange + "/Plate/Timer"), GlobalBossManager::MillisToStringTime(timer - 90));
    EXPECT_EQ(TextOf(orange + "/Level"), "level: 2");
}

}  // namespace
