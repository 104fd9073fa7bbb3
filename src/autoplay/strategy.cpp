#include "autoplay/strategy.h"

namespace autoplay {

namespace {

class Greedy final : public Strategy {
public:
    [[nodiscard]] std::string_view Name() const override { return "greedy"; }
    [[nodiscard]] bool PlaysActively() const override { return true; }
    [[nodiscard]] std::optional<std::size_t> Choose(const std::vector<Offer>& offers) const override {
        // An offer paid by ad costs no money and only grows the damage, so it never waits for
        // the cheapest level: a kind stuck at 50 would otherwise hold its share of the damage
        // still for as long as the player keeps buying elsewhere.
        for (std::size_t i = 0; i < offers.size(); ++i)
            if (offers[i].kind == Offer::Kind::LaserReset || offers[i].kind == Offer::Kind::LaserUnlock) return i;
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < offers.size(); ++i)
            if (!best || offers[i].price < offers[*best].price) best = i;
        return best;
    }
};

class None final : public Strategy {
public:
    [[nodiscard]] std::string_view Name() const override { return "none"; }
    [[nodiscard]] bool PlaysActively() const override { return false; }
    [[nodiscard]] std::optional<std::size_t> Choose(const std::vector<Offer>&) const override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Strategy> MakeStrategy(std::string_view name) {
    if (name == "greedy") return std::make_unique<Greedy>();
    if (name == "none") return std::make_unique<None>();
    return nullptr;
}

std::vector<std::string> StrategyNames() { return {"greedy", "none"}; }

}  // namespace autoplay
