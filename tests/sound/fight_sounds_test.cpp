// The fights' sounds, in the assembled mini-boss fight of "Idle" and the assembled "Boss" scene:
// every moment a player notices plays its cue (a strike on the mini-boss or the boss, its death
// with the win's fanfare standing in for the new stage's jingle, the time-out, the hero struck);
// with the sound switch off none of them plays or makes a clip; and a stream of hits from every
// laser kind at once never sounds on more voices than its group has, nor more often than its
// interval lets it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "boss/boss_fight_game.h"
#include "boss/boss_general.h"
#include "boss/rock_for_boss.h"
#include "core/game_event.h"
#include "engine/core/component.h"
#include "popups/popup_manager.h"
#include "sound/audible_game.h"
#include "sound/audio_manager.h"
#include "stages/mini_boss_game.h"

namespace {

using boss_fight::BossFight;
using mini_boss_test::MiniBossGame;
using sound_test::Audible;
using sound_test::MadeClips;
using sound_test::NamesSince;

const std::vector<std::string> kFightCues = {AudioManager::kBossHit, AudioManager::kBossDeath, AudioManager::kVictory,
                                             AudioManager::kDefeat, AudioManager::kHeroHit};

// What the player heard of a moment, and the fight cues' clips made by its end.
struct Heard {
    std::vector<std::string> names;
    std::vector<std::string> clips;
};

// Sets `fight` up (`prepare`, unheard) on a save whose sound switch is on or off, lets `moment`
// happen and listens for `frames` more frames.
template <class Fight>
Heard Listen(bool soundOn, const std::function<void(Fight&)>& prepare, const std::function<void(Fight&)>& moment,
             int frames = 3) {
    Audible<Fight> audible;
    Fight& fight = *audible.game;
    fight.game.store.SetInt("sound", soundOn ? 1 : 0);
    prepare(fight);
    EXPECT_EQ(AudioManager::instance->SoundEnabled(), soundOn);
    const std::size_t before = audible.audio.Plays().size();
    moment(fight);
    fight.RunFrames(frames);
    Heard heard{NamesSince(audible.audio, before), {}};
    for (const std::string& clip : MadeClips(audible.audio))
        if (std::find(kFightCues.begin(), kFightCues.end(), clip) != kFightCues.end()) heard.clips.push_back(clip);
    return heard;
}

// ---- the mini-boss: stage 3, unbeaten, no hero firing; mortal after its first 2 s ----

void MortalMiniBoss(MiniBossGame& fight) {
    fight.Start(3, 0);
    fight.SilenceHeroes();
    fight.RunFrames(125);
    ASSERT_NE(fight.General(), nullptr);
    ASSERT_FALSE(fight.General()->invicible);
}

Heard MiniBoss(bool soundOn, const std::function<void(MiniBossGame&)>& moment, int frames = 3) {
    return Listen<MiniBossGame>(soundOn, MortalMiniBoss, moment, frames);
}

// ---- the boss: Orange (single throws) or Purple (waves), held far from the hero ----

void HeldBoss(BossFight& fight, const char* boss) {
    fight.Start({.boss = boss});
    fight.HoldBoss();
    fight.PlaceBoss({-3.5f, 5.0f});
    fight.General()->invicible = false;
}

Heard Boss(bool soundOn, const char* boss, const std::function<void(BossFight&)>& moment) {
    return Listen<BossFight>(soundOn, [boss](BossFight& fight) { HeldBoss(fight, boss); }, moment);
}

// A ball on the hero, below the beam's start: a contact the beam cannot undo.
void BallOnTheHero(BossFight& fight) {
    const engine::Vec3 hero = fight.Hero().Object().Position();
    fight.DropBall({hero.x, hero.y - 0.5f});
}

struct Moment {
    const char* what;
    std::function<Heard(bool soundOn)> happen;
    std::vector<std::string> cues;
};

std::vector<Moment> FightMoments() {
    const std::string hit = AudioManager::kBossHit;
    const std::string death = AudioManager::kBossDeath;
    const std::string victory = AudioManager::kVictory;
    const std::string defeat = AudioManager::kDefeat;
    const std::string heroHit = AudioManager::kHeroHit;
    return {
        {"a beam's hit on the mini-boss",
         [](bool on) { return MiniBoss(on, [](MiniBossGame& f) { f.General()->TakeHit(1, "regular"); }); },
         {hit}},
        {"the mini-boss's last hit: it dies, the fight is won (the new stage's jingle gives way)",
         [](bool on) {
             return MiniBoss(on, [](MiniBossGame& f) {
                 const int highest = f.G().globalMaxStage;
                 f.General()->TakeHit(f.General()->HpAll(), "regular");
                 f.RunFrames(2);
                 EXPECT_EQ(f.G().globalMaxStage, highest + 1) << "the win raised the highest stage";
             });
         },
         {hit, victory, death}},
        {"the mini-boss's time runs out",
         [](bool on) {
             return MiniBoss(on, [](MiniBossGame& f) {
                 f.RunFrames(60 * 31);
                 EXPECT_EQ(f.Boss(), nullptr) << "timed out";
             });
         },
         {defeat}},
        {"a beam's hit on the boss",
         [](bool on) { return Boss(on, "Orange", [](BossFight& f) { f.General()->TakeHit(1, "regular"); }); },
         {hit}},
        {"a wave boss's ball destroyed: its worth off the boss",
         [](bool on) {
             return Boss(on, "Purple", [](BossFight& f) {
                 RockForBoss& ball = f.DropBall({3.5f, 0.0f});
                 f.RunFrames(1);
                 ball.GetHit(ball.hp);
             });
         },
         {hit}},
        {"the boss's last hit: it is beaten, the fight is won",
         [](bool on) { return Boss(on, "Orange", [](BossFight& f) { f.General()->TakeHit(f.General()->hpAll, "regular"); }); },
         {hit, victory, death}},
        {"the hero struck: the fight is lost",
         [](bool on) { return Boss(on, "Orange", BallOnTheHero); },
         {heroHit, defeat}},
        {"the hero struck again after the extra life",
         [](bool on) {
             return Listen<BossFight>(
                 on,
                 [](BossFight& f) {
                     HeldBoss(f, "Orange");
                     BallOnTheHero(f);
                     f.RunFrames(2);
                     ASSERT_TRUE(f.PopupOpen("loose"));
                     for (RockForBoss* ball : f.Balls()) f.Engine().Destroy(ball->Object());
                     f.RunFrames(1);
                     PopupManager::instance->ClosePopup("loose");
                     f.TakeExtraLife();
                     f.RunSeconds(2.5);
                 },
                 [](BossFight& f) {
                     BallOnTheHero(f);
                     f.RunFrames(2);
                     EXPECT_TRUE(f.PopupOpen("loose_again"));
                 });
         },
         {heroHit, defeat}},
    };
}

TEST(FightSounds, EveryMomentOfAFightPlaysItsCue) {
    for (const Moment& moment : FightMoments()) {
        const Heard heard = moment.happen(true);
        EXPECT_EQ(heard.names, moment.cues) << moment.what;
    }
}

TEST(FightSounds, WithTheSoundOffNoMomentOfAFightPlaysOrMakesAnything) {
    for (const Moment& moment : FightMoments()) {
        const Heard heard = moment.happen(false);
        EXPECT_EQ(heard.names, std::vector<std::string>{}) << moment.what;
        EXPECT_EQ(heard.clips, std::vector<std::string>{}) << moment.what;
    }
}

// Counts the hits the bus reports on the mini-boss.
class HitCount final : public engine::Component {
public:
    int hits = 0;
    void OnCreate() override { GameEvent::current->onMiniBossHit.Subscribe(this, &HitCount::Hit); }
    void Hit() { ++hits; }
};

TEST(FightSounds, AStreamOfHitsFromEveryLaserKindKeepsToItsVoicesAndItsInterval) {
    Audible<MiniBossGame> audible;
    MiniBossGame& fight = *audible.game;
    // Every kind fires at a mini-boss far too strong for it: hits land without end.
    for (const char* kind : {"blaster", "charger", "splash"}) fight.game.store.SetInt(kind, 1);
    fight.Start(30, 25, 1);
    ASSERT_NE(fight.General(), nullptr);
    HitCount& count = fight.game.engine.CreateObject("HitCount").AddComponent<HitCount>();
    const AudioManager& sounds = *AudioManager::instance;
    const Sound& hit = *sounds.Find(AudioManager::kBossHit);

    std::vector<std::int64_t> starts;  // the frames the hit cue started in
    for (int frame = 0; frame < 60 * 12 && fight.General() != nullptr; ++frame) {
        const std::size_t before = audible.audio.Plays().size();
        fight.RunFrames(1);
        const std::vector<std::string> heard = NamesSince(audible.audio, before);
        if (std::find(heard.begin(), heard.end(), AudioManager::kBossHit) != heard.end())
            starts.push_back(fight.game.engine.GetTime().FrameCount());
        ASSERT_LE(sounds.PlayingGroupVoices(AudioManager::kBossHit), 2) << "frame " << frame;
    }
    ASSERT_NE(fight.General(), nullptr) << "the fight went on for the whole stream";
    ASSERT_GT(starts.size(), 50u) << "the hits are heard";
    EXPECT_GT(count.hits, static_cast<int>(starts.size())) << "four kinds land hits closer together than the cue starts";
    const auto least = static_cast<std::int64_t>(std::ceil(hit.interval * 60.0f - 1e-3f));
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], least) << "start " << i;
}

}  // namespace
