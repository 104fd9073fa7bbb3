#pragma once
// The automatic player: plays the game through its interface as a finger does, four times a
// second of play (unscaled time: a popup that stops the game's time still gets its answer), with a Strategy deciding what to spend on. Every press is a tap at an
// element's screen rectangle (or a drag) sent through the engine's input system, so a popup over
// the screen takes it as it would take a finger; the player reads the game's state and its
// interface but never writes either.
//
// While an ad is on screen it waits, as its card would take a finger. Each turn it does the
// first of these that applies:
//   a result or chest popup shows       it answers it (greedy: the chest's laser and doubled
//                                       rewards by ad when an ad can pay; none: the plain choice)
//   the boss fight runs                 the finger holds the hero under the boss
//   heroes joined since the last drag   it drags them apart along the hero line (greedy)
//   the gold boost's button is ready    it presses it (greedy)
//   a boss is ready, its stage reached  it picks the strongest owned laser, then presses the
//                                       card's battle button (greedy)
//   the strategy picks an offer         it shows the upgrade panel and its tab, then presses it
//
// The object lives across scene loads (the boss fight's scene and back).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/strategy.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine

namespace autoplay {

class AutoPlayer : public engine::Component {
public:
    static constexpr float kTurnSeconds = 0.25f;
    // How long an offer paid by ad is left alone after its press: the ad plays (5 s on the test
    // network), and an ad that could not be shown (none filled) is not asked for at every turn.
    static constexpr double kAdOfferPause = 10.0;

    // Sets what the player presses with and how it spends; both must be set before its first
    // frame. `input` must outlive the player; the player owns the strategy.
    void Setup(engine::InputSystem& input, std::unique_ptr<Strategy> strategy);
    // Plays a turn when kTurnSeconds of play have passed since the last.
    void OnUpdate() override;
    // Plays one turn (see above).
    void Turn();

    // Every offer of the upgrade panel that can be pressed now (a button interactable, on either
    // tab), in the panel's order: laser rows first, then idle rows.
    [[nodiscard]] std::vector<Offer> Offers() const;
    // The offer the strategy takes next among Offers() (less the offers paid by ad pressed within
    // kAdOfferPause, and every offer paid by ad for a strategy that does not play actively), or none.
    [[nodiscard]] std::optional<Offer> NextPurchase() const;

    // What the player has done so far.
    [[nodiscard]] int Purchases() const { return purchases_; }
    [[nodiscard]] int ChestsOpened() const { return chestsOpened_; }
    [[nodiscard]] int BossFights() const { return bossFights_; }
    [[nodiscard]] const Strategy& GetStrategy() const { return *strategy_; }

private:
    bool AnswerPopups();
    void HoldHeroInFight();
    bool SpreadHeroes();
    bool StartBoost();
    bool FightReadyBoss();
    bool Buy();
    void ReleaseDrag();
    bool ShowPanel(const std::string& panel, const std::string& menuButton);

    [[nodiscard]] bool Shown(const std::string& path) const;
    [[nodiscard]] bool Pressable(const std::string& path) const;
    bool TapPath(const std::string& path);
    bool Tap(const engine::GameObject& object);
    [[nodiscard]] std::optional<engine::Vec2> ScreenPointOfWorld(engine::Vec3 world) const;

    engine::InputSystem* input_ = nullptr;
    std::unique_ptr<Strategy> strategy_;
    int purchases_ = 0;
    int chestsOpened_ = 0;
    int bossFights_ = 0;
    std::size_t heroesSpread_ = 0;      // heroes on the field at the last spread
    bool dragDown_ = false;              // the drag pointer is down (a spread or the fight)
    engine::Vec2 dragTo_{0.0f, 0.0f};    // where a spread's drag ends
    bool inFight_ = false;
    double nextTurn_ = kTurnSeconds;     // unscaled seconds of play of the next turn
    std::map<std::string, double> adOfferPressed_;  // an ad offer's button path: when it was last pressed
};

}  // namespace autoplay
