#include "field/gold_collector.h"

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/services/audio.h"
#include "field/gold.h"
#include "field/gold_text.h"
#include "field/rock.h"

void GoldCollector::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.Object();
    // A coin with two shapes, or a second contact in the same step, must not bank twice.
    if (entering.IsDestroying()) return;

    if (Rock* rock = entering.GetComponent<Rock>(); rock != nullptr && rock->isKey) {
        // Removing it would strand the stage: the spawner drops no second key ball there.
        rock->InstantDeath();
        return;
    }

    const bool isDiamond = entering.CompareTag("Diamond");
    if (isDiamond || entering.CompareTag("Gold")) {
        const BigInteger price = Global::instance->GetGoldPrice();
        const BigInteger amount = isDiamond ? BigInteger(price * 10) : price;
        Global::instance->AddMoney(amount);
        if (GameEvent* bus = GameEvent::current) bus->CoinBanked(isDiamond);
        if (engine::Audio* audio = GetServices().audio) audio->PlayCue(isDiamond ? "diamond" : "coin");
        if (Gold* coin = entering.GetComponent<Gold>()) coin->Bank();
        const engine::Template* number = isDiamond ? diamondIncomeText : goldIncomeText;
        if (number != nullptr) {
            engine::GameObject& shown =
                Instantiate(*number, &Object(), entering.Position() + engine::Vec3{-0.5f, 0.0f, 0.0f});
            if (GoldText* text = shown.GetComponent<GoldText>()) text->Setup(amount);
        }
    }
    if (!entering.CompareTag("Player")) Destroy(entering);
}
