#pragma once
// A headless game for the ad controllers' tests: the test fixture's game with its ad network
// ticked every frame on real frame time (as the app does), a network-reachability double, and one
// timeline of what the ads did, in order: the ad analytics reports, the SDK calls of the
// controllers and the bus's rewarded-ad events.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/services/network.h"
#include "support/game_fixture.h"

namespace ad_test {

// Every line of the ads' story: "video_ads_..." reports written as name(value,value,...), and
// the notes of the SDK spy and the bus watcher, merged in the order they happened.
class Timeline {
public:
    void Watch(const engine::RecordingAnalytics& analytics) { analytics_ = &analytics; }
    // Appends `line` after the reports made so far.
    void Note(std::string line) {
        Pull();
        lines_.push_back(std::move(line));
    }
    // Returns the lines so far and forgets them.
    std::vector<std::string> Take() {
        Pull();
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }

    // One report as the timeline writes it: only the values, in their order.
    static std::string Describe(const engine::AnalyticsEvent& event) {
        std::string text = event.name + "(";
        for (std::size_t i = 0; i < event.params.size(); ++i) {
            if (i > 0) text += ",";
            text += ValueText(event.params[i].value);
        }
        return text + ")";
    }
    static std::string ValueText(const engine::AnalyticsValue& value) {
        if (const auto* s = std::get_if<std::string>(&value)) return *s;
        if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
        return std::to_string(std::get<std::int32_t>(value));
    }

private:
    void Pull() {
        if (analytics_ == nullptr) return;
        const auto& events = analytics_->Events();
        for (; seen_ < events.size(); ++seen_)
            if (events[seen_].name.starts_with("video_ads_")) lines_.push_back(Describe(events[seen_]));
    }

    const engine::RecordingAnalytics* analytics_ = nullptr;
    std::size_t seen_ = 0;
    std::vector<std::string> lines_;
};

// Stands between the controllers and the test network: forwards every call, notes the loads and
// shows ("load rewarded", "show interstitial") on the timeline and keeps the game time of each
// load.
class AdCalls final : public engine::AdNetwork {
public:
    explicit AdCalls(Timeline& timeline) : timeline_(timeline) {}
    void Wrap(engine::AdNetwork& inner, const engine::Time& time) {
        inner_ = &inner;
        time_ = &time;
    }
    // Game ticks of every load of `format`, oldest first.
    [[nodiscard]] std::vector<engine::Ticks> LoadTicks(engine::AdFormat format) const {
        return format == engine::AdFormat::Rewarded ? rewardedLoads_ : interstitialLoads_;
    }
    [[nodiscard]] int Shows() const { return shows_; }

    void SetSdkKey(std::string key) override { inner_->SetSdkKey(std::move(key)); }
    void SetInitializedCallback(std::function<void()> callback) override { inner_->SetInitializedCallback(std::move(callback)); }
    void Initialize() override { inner_->Initialize(); }
    [[nodiscard]] bool IsInitialized() const override { return inner_->IsInitialized(); }
    void AddRewardedAdListener(engine::RewardedAdListener& l) override { inner_->AddRewardedAdListener(l); }
    void RemoveRewardedAdListener(engine::RewardedAdListener& l) override { inner_->RemoveRewardedAdListener(l); }
    void LoadRewardedAd(const std::string& unit) override {
        rewardedLoads_.push_back(time_->GameTicks());
        timeline_.Note("load rewarded");
        inner_->LoadRewardedAd(unit);
    }
    [[nodiscard]] bool IsRewardedAdReady(const std::string& unit) const override { return inner_->IsRewardedAdReady(unit); }
    using engine::AdNetwork::ShowRewardedAd;
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        ++shows_;
        timeline_.Note(placement.empty() ? "show rewarded" : "show rewarded @" + placement);
        inner_->ShowRewardedAd(unit, placement);
    }
    void AddInterstitialAdListener(engine::InterstitialAdListener& l) override { inner_->AddInterstitialAdListener(l); }
    void RemoveInterstitialAdListener(engine::InterstitialAdListener& l) override { inner_->RemoveInterstitialAdListener(l); }
    void LoadInterstitialAd(const std::string& unit) override {
        interstitialLoads_.push_back(time_->GameTicks());
        timeline_.Note("load interstitial");
        inner_->LoadInterstitialAd(unit);
    }
    [[nodiscard]] bool IsInterstitialAdReady(const std::string& unit) const override {
        return inner_->IsInterstitialAdReady(unit);
    }
    void ShowInterstitialAd(const std::string& unit) override {
        ++shows_;
        timeline_.Note("show interstitial");
        inner_->ShowInterstitialAd(unit);
    }
    void Tick(double seconds) override { inner_->Tick(seconds); }
    [[nodiscard]] std::optional<engine::ShownAd> GetShownAd() const override { return inner_->GetShownAd(); }
    bool CloseShownAd() override { return inner_->CloseShownAd(); }
    bool ClickShownAd() override { return inner_->ClickShownAd(); }

private:
    Timeline& timeline_;
    engine::AdNetwork* inner_ = nullptr;
    const engine::Time* time_ = nullptr;
    std::vector<engine::Ticks> rewardedLoads_;
    std::vector<engine::Ticks> interstitialLoads_;
    int shows_ = 0;
};

// Ticks the ad network at the start of every frame by the frame's real length, as the app does.
class NetworkTicker final : public engine::EngineSystem {
public:
    engine::AdNetwork* network = nullptr;
    void OnFrameBegin(engine::Engine& engine) override { network->Tick(engine.GetTime().UnscaledDeltaTime()); }
};

// Notes the bus's rewarded-ad events on the timeline ("bus loaded", "bus reward", "bus error").
class BusWatcher : public engine::Component {
public:
    Timeline* timeline = nullptr;
    void Watch() {
        GameEvent::current->onLoadedRewardedAd.Subscribe(this, &BusWatcher::Loaded);
        GameEvent::current->onRewardRewardedAd.Subscribe(this, &BusWatcher::Reward);
        GameEvent::current->onErrorRewardedAd.Subscribe(this, &BusWatcher::Error);
    }
    void Loaded() { timeline->Note("bus loaded"); }
    void Reward() { timeline->Note("bus reward"); }
    void Error() { timeline->Note("bus error"); }
};

// A component offering a rewarded ad the way the game's do: a one-shot pair of handlers, removed
// by whichever runs first. Notes what it got ("got reward", "got error").
class Requester : public engine::Component {
public:
    Timeline* timeline = nullptr;
    int rewards = 0;
    int errors = 0;
    void Offer(const std::string& placement) {
        GameEvent::current->onRewardRewardedAd.Subscribe(this, &Requester::GetReward);
        GameEvent::current->onErrorRewardedAd.Subscribe(this, &Requester::ClearRewardHandlers);
        GameEvent::current->showRewardedAd(placement);
    }
    void GetReward() {
        ++rewards;
        timeline->Note("got reward");
        Clear();
    }
    void ClearRewardHandlers() {
        ++errors;
        timeline->Note("got error");
        Clear();
    }

private:
    void Clear() {
        GameEvent::current->onRewardRewardedAd.Unsubscribe(this, &Requester::GetReward);
        GameEvent::current->onErrorRewardedAd.Unsubscribe(this, &Requester::ClearRewardHandlers);
    }
};

// The game. Set the save and the network's behaviour (game.ads.Behaviour()) before Start.
class AdGame {
public:
    AdGame() {
        timeline.Watch(game.analytics);
        calls.Wrap(game.ads, game.engine.GetTime());
        ticker.network = &game.ads;
        game.engine.AddSystem(&ticker);
        game.engine.GetServices().ads = &calls;
        game.engine.GetServices().network = &network;
    }
    ~AdGame() { game.engine.RemoveSystem(&ticker); }
    AdGame(const AdGame&) = delete;
    AdGame& operator=(const AdGame&) = delete;

    // Loads "Idle" on `stage` (also the highest stage) with the mini-boss of `lastMiniBossStage`
    // beaten, runs its first frame, and adds the bus watcher and a requester.
    void Start(int stage = 1, int lastMiniBossStage = 0) {
        game.store.SetInt("globalStage", stage);
        game.store.SetInt("globalMaxStage", stage);
        game.store.SetInt("lastMiniBossStage", lastMiniBossStage);
        game.store.Flush();
        game.StartIdle();
        engine::GameObject& helpers = game.engine.CreateObject("AdTestHelpers");
        helpers.MarkSurviveSceneLoads();
        watcher = &helpers.AddComponent<BusWatcher>();
        watcher->timeline = &timeline;
        watcher->Watch();
        requester = &helpers.AddComponent<Requester>();
        requester->timeline = &timeline;
    }

    // Runs frames for `seconds` of real frame time (60 a second).
    void Step(double seconds) { game.engine.RunFrames(static_cast<std::int64_t>(std::llround(seconds * 60.0))); }
    // Runs frames until the real frame time since start is `seconds`.
    void StepTo(double seconds) {
        const auto target = engine::SecondsToTicks(seconds);
        while (game.engine.GetTime().UnscaledTicks() < target) game.engine.RunFrame();
    }
    // Runs frames until `done()` holds, at most `limitSeconds`; false when it never did.
    template <class Done>
    bool StepUntil(Done done, double limitSeconds = 600.0) {
        for (std::int64_t frame = 0; frame < std::llround(limitSeconds * 60.0); ++frame) {
            if (done()) return true;
            game.engine.RunFrame();
        }
        return done();
    }
    [[nodiscard]] double Now() const { return game.engine.GetTime().UnscaledTimeSinceStart(); }

    // Destroyed after the game's engine, whose teardown still unregisters the controllers.
    Timeline timeline;
    AdCalls calls{timeline};
    NetworkTicker ticker;
    engine::FakeNetworkReachability network;
    test_support::GameFixture game;
    BusWatcher* watcher = nullptr;
    Requester* requester = nullptr;
};

// Expected timeline lines.
inline std::string Short(std::string_view event, std::string_view adType, std::string_view placement,
                         std::string_view result, bool connection = true) {
    return std::string(event) + "(" + std::string(adType) + "," + std::string(placement) + "," + std::string(result) + "," +
           (connection ? "true" : "false") + ")";
}
// The stage fields of a stage up to 20 ("easy").
inline std::string EasyStage(int stage) {
    const std::string n = std::to_string(stage);
    return n + "," + n + "_stage," + n + ",easy,0,0,normal";
}
inline std::string Watch(std::string_view adType, std::string_view placement, std::string_view result, int stage = 1) {
    return "video_ads_watch(" + std::string(adType) + "," + std::string(placement) + "," + std::string(result) + ",true," +
           EasyStage(stage) + ")";
}

}  // namespace ad_test
