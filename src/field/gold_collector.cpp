#include "field/gold_collector.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/services/audio.h"
#include "field/gold.h"
#include "field/gold_text.h"
#include "field/rock.h"

void GoldCollector::Show(const engine::GameObject& coin, bool isDiamond, const BigInteger& amount) {
    if (engine::Audio* audio = GetServices().audio) audio->PlayCue(isDiamond ? "diamond" : "coin");
    const engine::Template* number = isDiamond ? diamondIncomeText : goldIncomeText;
    if (number == nullptr) return;
    engine::GameObject& shown = Instantiate(*number, &Object(), coin.Position() + engine::Vec3{-0.5f, 0.0f, 0.0f});
    if (GoldText* text = shown.GetComponent<GoldText>()) text->Setup(amount);
}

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
        Gold* coin = entering.GetComponent<Gold>();
        const std::optional<BigInteger> amount = coin != nullptr ? coin->Bank() : Gold::Pay(isDiamond);
        if (amount) Show(entering, isDiamond, *amount);
    }
    if (!entering.CompareTag("Player")) Destroy(entering);
}
