/*
 * Places the boss named by Global::activeBoss when the scene starts, and ends the fight by
 * reporting it and loading "Idle". In between it controls the time scale: onPause stops time,
 * while onRestorePause and ExtraLive let it run again. BossGeneral sets isWin on defeat, and
 * ReturnToIdle later turns it into the reported result.
 */
#include "boss/boss_manager.h"

#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "boss/boss_general.h"
#include "boss/boss_prefab.h"
#include "boss/global_boss_manager.h"
#include "boss/template_probe.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/services/analytics.h"
#include "engine/services/clock.h"

void BossManager::OnStart() {
    GameEvent::current->onRestorePause.Subscribe(this, &BossManager::onRestorePause);
    GameEvent::current->onReturnToIdle.Subscribe(this, &BossManager::ReturnToIdle);
    PlaceBoss();
}

void BossManager::PlaceBoss() {
    const std::string& wanted = Global::instance->activeBoss;
    const engine::Template* chosen = nullptr;
    {
        // The block ends the probe's life before the real boss is instantiated. Templates are
        // matched by the name in their BossPrefab, not by their own, and the first match wins.
        TemplateProbe probe(GetEngine(), &Object());
        for (const engine::Template* tmpl : bossPrefabs) {
            if (tmpl == nullptr) continue;
            const BossPrefab* prefab = probe.Find<BossPrefab>(*tmpl);
            if (prefab != nullptr && prefab->name == wanted) {
                chosen = tmpl;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        spdlog::warn("[boss] no boss template is named \"{}\"; the fight has no boss", wanted);
        return;
    }
    engine::GameObject* area = gameArea.Get();
    const engine::Vec3 at = area != nullptr ? area->Position() : Object().Position();
    engine::GameObject& boss = Instantiate(*chosen, area, at);
    BossGeneral* general = boss.GetComponentInChildren<BossGeneral>();
    if (general == nullptr) {
        spdlog::warn("[boss] the template \"{}\" has no BossGeneral; it cannot be fought", chosen->name);
        return;
    }
    // These must be set before the boss's OnStart runs: it writes the full hit points once, skips
    // the write if BossHpAllText is empty, and repeats it only when the notation changes.
    general->BossHp = BossHp;
    general->BossHpText = BossHpText;
    general->BossHpAllText = BossHpAllText;
    boss_ = engine::RefTo(*general);
}

BossGeneral* BossManager::Boss() const { return boss_.Get(); }

void BossManager::onRestorePause() { SetStatus(true); }

void BossManager::onPause() {
    SetStatus(false);
    GameEvent::current->showPopup("menu");
}

void BossManager::SetStatus(bool status) { GetEngine().GetTime().SetTimeScale(status ? 1.0f : 0.0f); }

void BossManager::ExtraLive() { SetStatus(true); }

void BossManager::ReturnToIdle() {
    // A second onReturnToIdle before the scene has changed would otherwise report the same fight
    // twice.
    if (leaving_) return;
    leaving_ = true;
    const Global& global = *Global::instance;
    const std::string& boss = global.activeBoss;
    engine::Services& services = GetServices();
    // Without a roster the report still goes out, with level 1 and 0 seconds; without a clock only
    // the time stays 0.
    int level = 1;
    std::int64_t seconds = 0;
    if (GlobalBossManager* roster = GlobalBossManager::instance) {
        level = roster->GetBossLevel(boss);
        if (services.clock != nullptr) seconds = services.clock->Now().SecondsSince(roster->startBossFightTime);
    }
    if (services.analytics != nullptr) {
        services.analytics->Report("level_finish", {{"level_number", std::int32_t{level}},
                                                    {"level_name", boss + "_boss"},
                                                    {"level_type", std::string("boss")},
                                                    {"result", std::string(isWin ? "win" : "lose")},
                                                    {"time", static_cast<std::int32_t>(seconds)},
                                                    {"continue", std::int32_t{global.extraLife ? 1 : 0}}});
        services.analytics->SendNow();
    }
    // A pause leaves the time scale at 0, so it is set back to 1 before the next scene loads.
    SetStatus(true);
    // Outside a frame the load happens at once and takes this manager with it: nothing of it is
    // touched after the load.
    engine::Engine& engine = GetEngine();
    engine.LoadScene("Idle");
    // The bus is looked up again and checked, since it may not have survived the load.
    if (GameEvent* bus = GameEvent::current) bus->SceneChange();
}
