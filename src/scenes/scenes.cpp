#include "scenes/scenes.h"

#include <vector>

#include "ads/ad_interstitial.h"
#include "ads/ad_reward.h"
#include "base/big_integer_formatter.h"
#include "base/long_lived.h"
#include "boss/global_boss_manager.h"
#include "core/game_event.h"
#include "core/global.h"
#include "core/statistics.h"
#include "engine/core/engine.h"
#include "field/coin_tally.h"
#include "field/rock.h"
#include "income/boost_manager.h"
#include "income/offline_manager.h"
#include "scenes/idle_field.h"
#include "scenes/idle_interface.h"
#include "scenes/interface_parts.h"
#include "scenes/templates.h"
#include "sound/audio_manager.h"

namespace scenes {

namespace {

// The objects that live for the whole run. Every load of "Idle" builds them again; the copies
// of a second load remove themselves and the first ones keep their state.
void BuildLongLived(engine::Engine& engine, const std::filesystem::path& dataDir) {
    engine.CreateObject("GameEvent").AddComponent<GameEvent>();
    engine.CreateObject("Global").AddComponent<Global>();
    engine.CreateObject("Statistics").AddComponent<Statistics>();  // follows the bus from its creation
    engine.CreateObject("GlobalBossManager").AddComponent<GlobalBossManager>().bosses = LoadBossRecords(dataDir / "bosses.json");
    engine.CreateObject("BoostManager").AddComponent<BoostManager>().boostsSO = LoadBoostRecords(dataDir / "boosts.json");
    engine.CreateObject("OfflineManager").AddComponent<OfflineManager>();  // before the popups, which hand it theirs
    BuildPopups(engine);
    engine.CreateObject("AudioManager").AddComponent<AudioManager>().sounds = LoadSounds(dataDir / "sounds.json");
    engine.CreateObject("AdReward").AddComponent<AdReward>();
    engine.CreateObject("AdInterstitial").AddComponent<AdInterstitial>();
}

}  // namespace

void RegisterAll(engine::Engine& engine, const std::filesystem::path& dataDir, IdleContent idle) {
    engine.RegisterScene(kIdle, [dataDir, idle](engine::Engine& e) {
        BuildLongLived(e, dataDir);
        if (idle == IdleContent::Full) {
            BuildIdleField(e);
            BuildIdleInterface(e);
        }
    });
    engine.RegisterScene(kBoss, BuildBossArena);
}

void ReloadFromSave(engine::Engine& engine) {
    // Destroyed last to first, so the bus outlives those that unsubscribe from it; all of them go
    // before the load builds their successors, which then take the free slots.
    const std::vector<engine::GameObject*> roots = engine.Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->IsDestroying() && (*it)->GetComponent<LongLived>() != nullptr) engine.Destroy(**it);
    engine.GetTime().SetTimeScale(1.0f);
    engine.LoadScene(kIdle);
}

std::string Summary(engine::Engine& engine) {
    const Global* global = Global::instance;
    if (global == nullptr) return "";
    const std::size_t balls = engine.FindObjectsOfType<Rock>().size();
    const CoinTally coins = CoinTally::Find(engine) != nullptr ? *CoinTally::Find(engine) : CoinTally{};
    return "stage " + std::to_string(global->globalStage) + " (highest " + std::to_string(global->globalMaxStage) +
           "), money " + BigIntegerFormatter::FormatWithSuffix(global->money, false) + ", " + std::to_string(balls) +
           (balls == 1 ? " ball" : " balls") + " on the field, coins " + std::to_string(coins.dropped) + " dropped, " +
           std::to_string(coins.banked) + " banked, " + std::to_string(coins.lost) + " lost";
}

}  // namespace scenes
