/*
 * Keeps lifetime totals of play: time, balls, coins, money earned, boss fights, ads watched and
 * the moments chosen stages were first reached. Loading fills the counters from the store, and
 * only then do the bus subscriptions begin, so events add to the saved totals. Each handler
 * changes memory alone; the save step copies the counters back into the store under the same keys.
 * A damaged value is refused with a warning and replaced by zero or "not reached", so one bad row
 * does not stop the rest from loading.
 */
#include "core/statistics.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/services/clock.h"
#include "engine/services/datetime.h"
#include "engine/store/key_value_store.h"

Statistics* Statistics::instance = nullptr;

namespace {

// The longest money text taken from a save, as for the balance itself.
constexpr std::size_t kMaxMoneyDigits = 1'000'000;

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Logs the problem and hands the key to the store's own refusal. `instead` is only wording for the
// log: the caller must apply the fallback it describes.
void Refuse(engine::KeyValueStore& store, std::string_view key, std::string_view what, std::string_view instead) {
    spdlog::warn("[save] key '{}' {}; {}", key, what, instead);
    store.Refuse(key, what);
}

// A small count under `key`: nothing when absent; a stored value the store refused (it warned)
// or one below 0 is refused, and reads as 0.
std::optional<int> ReadSmallCount(engine::KeyValueStore& store, std::string_view key) {
    if (!store.HasKey(key)) return std::nullopt;
    // Asking with two different defaults tells a refused value from a stored one. A refused value
    // gives -1 and then 0, and returns without a second warning; a stored -1 gives -1 twice and
    // falls through to the refusal below.
    const int value = store.GetInt(key, -1);
    // A refused value reads as whichever default is asked; a stored -1 reads as -1 both times.
    if (value == -1 && store.GetInt(key, 0) == 0) return 0;
    if (value < 0) {
        Refuse(store, key, "holds a count below 0", "counting from 0");
        return 0;
    }
    return value;
}

// A big count under `key`, kept as decimal text: nothing when absent; anything but decimal
// digits, or a number past what the count holds, is refused and reads as 0.
std::optional<std::int64_t> ReadBigCount(engine::KeyValueStore& store, std::string_view key) {
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key, "");
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digit check is needed beside the parse because from_chars accepts a minus sign: "-5"
    // parses without error but is no count. The error code catches what the digits cannot, such as
    // 9223372036854775808, one past the limit.
    if (!AllDigits(text) || error != std::errc{} || end != text.data() + text.size()) {
        Refuse(store, key, "does not hold a whole number from 0 to 9223372036854775807", "counting from 0");
        return 0;
    }
    return value;
}

// Caps at 2147483647 so that the narrowing cannot wrap to a negative number, which the next load
// would refuse and reset to 0. Only the upper end is guarded.
int Saturated(std::int64_t value) {
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

// Stops at the type's maximum instead of overflowing, which is undefined for signed counts.
template <class T>
void CountOne(T& count) {
    if (count < std::numeric_limits<T>::max()) ++count;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine steps

void Statistics::OnCreate() {
    // A copy that does not get the instance stops here, so it neither loads nor subscribes and no
    // event is counted twice.
    if (!ClaimInstance(instance)) return;
    Load();
    Follow();
}

void Statistics::OnDestroy() { ReleaseInstance(instance); }

// Time is summed in ticks and saved in whole seconds, so the fraction of a second left at a save
// is lost when that save is loaded.
void Statistics::OnUpdate() { playTicks_ += GetTime().FrameTicks(); }

void Statistics::OnSave() { Save(); }

void Statistics::Follow() {
    GameEvent* bus = GameEvent::current;
    if (bus == nullptr) return;
    bus->onBallDestroyed.Subscribe(this, &Statistics::onBallDestroyed);
    bus->onCoinBanked.Subscribe(this, &Statistics::onCoinBanked);
    bus->onMoneyEarned.Subscribe(this, &Statistics::onMoneyEarned);
    bus->onMiniBossBeaten.Subscribe(this, &Statistics::onMiniBossBeaten);
    bus->onMiniBossTimeOut.Subscribe(this, &Statistics::onMiniBossTimeOut);
    bus->onBossBeaten.Subscribe(this, &Statistics::onBossBeaten);
    bus->onAdWatched.Subscribe(this, &Statistics::onAdWatched);
    bus->onMaxStageLevelUp.Subscribe(this, &Statistics::onMaxStageLevelUp);
}

// ---------------------------------------------------------------------------------------------
// Reading

int Statistics::HighestStage() const { return Global::instance != nullptr ? Global::instance->globalMaxStage : 1; }

// Returns a reference, so the empty answer is a static string that outlives the call. Empty means
// either a milestone not reached yet or a stage that is no milestone.
const std::string& Statistics::FirstReached(int stage) const {
    static const std::string kNotYet;
    for (std::size_t i = 0; i < kMilestones.size(); ++i)
        if (kMilestones[i] == stage) return firstReached_[i];
    return kNotYet;
}

std::string Statistics::FirstReachedKey(int stage) { return fmt::format("stats_first_stage_{}", stage); }

// ---------------------------------------------------------------------------------------------
// Bus handlers

void Statistics::onBallDestroyed() { CountOne(ballsDestroyed_); }

// The conditional picks the counter itself, not a copy, which requires both counters to have the
// same type.
void Statistics::onCoinBanked(bool diamond) { CountOne(diamond ? diamondsBanked_ : coinsBanked_); }

// A lifetime total: spending does not lower it, and the guard keeps a zero or negative amount from
// doing so.
void Statistics::onMoneyEarned(const BigInteger& amount) {
    if (amount > 0) moneyEarned_ += amount;
}

void Statistics::onMiniBossBeaten() { CountOne(miniBossesBeaten_); }

void Statistics::onMiniBossTimeOut() { CountOne(miniBossesTimedOut_); }

void Statistics::onBossBeaten(const std::string&) { CountOne(bossesBeaten_); }

void Statistics::onAdWatched(const std::string&) { CountOne(adsWatched_); }

void Statistics::onMaxStageLevelUp(int stage) {
    // Only the stage itself: a save from before the statistics that is past a milestone already
    // does not know when it got there, and a later stage is not that moment either.
    for (std::size_t i = 0; i < kMilestones.size(); ++i) {
        // A moment already recorded is kept, so the first one stands.
        if (kMilestones[i] != stage || !firstReached_[i].empty()) continue;
        const engine::WallClock* clock = GetServices().clock;
        firstReached_[i] = engine::FormatDateTime(clock != nullptr ? clock->Now() : engine::SystemClock().Now());
    }
}

// ---------------------------------------------------------------------------------------------
// The save

void Statistics::Save() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    store->SetInt(kPlaySecondsKey, Saturated(PlaySeconds()));
    // The 64-bit counts go out as decimal text, since the store's integers are read back as int.
    store->SetString(kBallsKey, std::to_string(ballsDestroyed_));
    store->SetString(kCoinsKey, std::to_string(coinsBanked_));
    store->SetString(kDiamondsKey, std::to_string(diamondsBanked_));
    store->SetString(kMoneyKey, ToDecimal(moneyEarned_));
    store->SetInt(kMiniBeatenKey, miniBossesBeaten_);
    store->SetInt(kMiniTimedOutKey, miniBossesTimedOut_);
    store->SetInt(kBossesKey, bossesBeaten_);
    store->SetInt(kAdsKey, adsWatched_);
    for (std::size_t i = 0; i < kMilestones.size(); ++i) {
        const std::string key = FirstReachedKey(kMilestones[i]);
        if (!firstReached_[i].empty()) {
            // Without the deletion, the unreadable text would be refused again at the next load.
            store->SetString(key, firstReached_[i]);
        } else if (store->HasKey(key)) {
            // A moment that could not be read was refused (kept aside) when it was loaded.
            store->DeleteKey(key);
        }
    }
}

void Statistics::Load() {
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    if (const auto seconds = ReadSmallCount(*store, kPlaySecondsKey))
        playTicks_ = static_cast<engine::Ticks>(*seconds) * engine::kTicksPerSecond;
    // An absent key keeps the field's present value, while a refused one yields 0, which value_or
    // passes through.
    ballsDestroyed_ = ReadBigCount(*store, kBallsKey).value_or(ballsDestroyed_);
    coinsBanked_ = ReadBigCount(*store, kCoinsKey).value_or(coinsBanked_);
    diamondsBanked_ = ReadBigCount(*store, kDiamondsKey).value_or(diamondsBanked_);
    if (store->HasKey(kMoneyKey)) {
        const std::string text = store->GetString(kMoneyKey, "");
        if (AllDigits(text) && text.size() <= kMaxMoneyDigits) {
            // The result is dereferenced unchecked, so the condition above must keep out
            // everything ParseDecimal would reject.
            moneyEarned_ = *ParseDecimal(text);
        } else {
            Refuse(*store, kMoneyKey, "does not hold a whole number of 0 or more", "counting from 0");
            moneyEarned_ = 0;
        }
    }
    miniBossesBeaten_ = ReadSmallCount(*store, kMiniBeatenKey).value_or(miniBossesBeaten_);
    miniBossesTimedOut_ = ReadSmallCount(*store, kMiniTimedOutKey).value_or(miniBossesTimedOut_);
    bossesBeaten_ = ReadSmallCount(*store, kBossesKey).value_or(bossesBeaten_);
    adsWatched_ = ReadSmallCount(*store, kAdsKey).value_or(adsWatched_);
    for (std::size_t i = 0; i < kMilestones.size(); ++i) {
        const std::string key = FirstReachedKey(kMilestones[i]);
        if (!store->HasKey(key)) continue;
        std::string text = store->GetString(key, "");
        if (!engine::ParseDateTime(text)) {
            Refuse(*store, key, "does not hold a date-time", "that stage counts as not reached yet");
            // Emptying the text makes the milestone open again: reaching that stage can record it,
            // and until then a save removes the key.
            text.clear();
        }
        firstReached_[i] = std::move(text);
    }
}
