#pragma once
// A headless game for tests: an engine with every service replaced by its double (in-memory
// save, recording analytics, a clock that only moves when told, scripted random numbers, the
// local test ad network) and the game's scenes registered.

#include <filesystem>

#include "engine/ads/test_ad_network.h"
#include "engine/config/settings.h"
#include "engine/core/engine.h"
#include "engine/services/analytics.h"
#include "engine/services/clipboard.h"
#include "engine/services/clock.h"
#include "engine/services/haptics.h"
#include "engine/services/random.h"
#include "engine/store/memory_store.h"
#include "scenes/scenes.h"

namespace test_support {

class GameFixture {
public:
    // With `idle` LongLivedOnly (the default) "Idle" holds only the long-lived objects (scenes.cpp),
    // so a test lays out what it needs; Full builds the game's whole play field.
    explicit GameFixture(scenes::IdleContent idle = scenes::IdleContent::LongLivedOnly)
        : idleContent(idle), analytics(clock), ads(engine::TestAdNetworkDef{}, adRandom) {
        settings.ads.sdkKey = "test-sdk-key";
        settings.ads.rewardedUnit = "test-rewarded";
        settings.ads.interstitialUnit = "test-interstitial";
        Wire(engine);
    }

    // Points `target`'s services at this fixture's doubles and registers the game's scenes.
    void Wire(engine::Engine& target) {
        engine::Services& s = target.GetServices();
        s.store = &store;
        s.analytics = &analytics;
        s.clock = &clock;
        s.random = &random;
        s.ads = &ads;
        s.haptics = &haptics;
        s.settings = &settings;
        s.clipboard = &clipboard;
        // As the app does: one flush and send at the end of every save step.
        target.SetAfterSaveStep([this] {
            analytics.SendNow();
            store.Flush();
        });
        scenes::RegisterAll(target, std::filesystem::path(BEAMFALL_SOURCE_DIR) / "data", idleContent);
    }

    // Puts everything `other` has saved into this fixture's save, as a restart on the same device.
    void CopySaveFrom(const engine::MemoryStore& other) {
        for (const auto& [key, value] : other.Saved()) store.PutRaw(key, value);
    }

    // Loads "Idle" and runs its first frame (every component has started).
    void StartIdle() {
        engine.LoadScene("Idle");
        engine.RunFrame();
    }

    scenes::IdleContent idleContent;
    // The services outlive the engine, whose teardown still runs destruction steps.
    engine::MemoryStore store;
    engine::FakeClock clock;
    engine::RecordingAnalytics analytics;
    engine::ScriptedRandom random;
    engine::SeededRandom adRandom{1};
    engine::Settings settings;
    engine::TestAdNetwork ads;
    engine::RecordingHaptics haptics;
    engine::MemoryClipboard clipboard;
    engine::Engine engine;
};

}  // namespace test_support
