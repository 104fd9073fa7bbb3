#pragma once
// The collector at the bottom of the field. A coin that enters its trigger is banked at the gold
// price of that moment (a diamond at ten times it) and shown as a floating number; whatever else
// enters is removed without payout, except the heroes ("Player").
//
// A key ball is the one exception to "removed without payout": it dies as if killed (its
// diamonds drop and the stage rises), so the stage can never be left without its key ball.
#include "base/big_integer.h"
#include "engine/core/component.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

class GoldCollector : public engine::Component {
public:
    const engine::Template* goldIncomeText = nullptr;     // authored: number shown for a gold coin
    const engine::Template* diamondIncomeText = nullptr;  // authored: number shown for a diamond

    // Contact step: banks a coin, kills a key ball, removes anything else but a hero.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The banked coin's sound and its amount as a floating number beside it.
    void Show(const engine::GameObject& coin, bool isDiamond, const BigInteger& amount);
};
