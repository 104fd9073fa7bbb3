#pragma once
// A simple player for long headless games, pressing the interface as a finger does (taps routed
// through the input system, so a popup over the screen takes them): four times a second of game
// time it answers an open popup (the mini-boss chest: open it, take the laser by ad or the money;
// the offline earnings: take them), else makes sure the upgrade panel shows and taps the upgrade
// button of the cheapest laser level it can pay for.

#include <string>

#include "economy/laser_upgrade_box.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace test_support {

class SimplePlayer : public engine::Component {
public:
    engine::InputSystem* input = nullptr;  // must outlive the player
    int purchases = 0;
    int chestsOpened = 0;

    void OnStart() override { InvokeRepeating(&SimplePlayer::Play, 0.25f, 0.25f); }

    void Play() {
        if (Shown("Popups/miniboss/Panel")) {
            for (const char* part : {"Chest/Open", "Laser/Take", "Cash/Take"}) {
                const std::string path = std::string("Popups/miniboss/Panel/Window/Content/") + part;
                if (Pressable(path)) {
                    if (std::string(part) == "Chest/Open") ++chestsOpened;
                    Tap(path);
                    return;
                }
            }
            return;  // the chest is still coming
        }
        if (Shown("Popups/offline/Panel")) {
            Tap("Popups/offline/Panel/Window/Content/Take");
            return;
        }
        if (!Shown("Canvas/SafeArea/UpgradePanel")) {
            Tap("Canvas/SafeArea/Menu/upgrades");
            return;
        }
        if (engine::GameObject* cheapest = CheapestAffordable()) {
            Tap(*cheapest);
            ++purchases;
        }
    }

private:
    [[nodiscard]] bool Shown(const std::string& path) const {
        const engine::GameObject* object = GetEngine().Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    [[nodiscard]] bool Pressable(const std::string& path) const {
        const engine::GameObject* object = GetEngine().Find(path);
        if (object == nullptr || !object->ActiveInHierarchy()) return false;
        const engine::Button* button = object->GetComponent<engine::Button>();
        return button != nullptr && button->IsInteractable();
    }
    void Tap(const std::string& path) {
        if (engine::GameObject* object = GetEngine().Find(path)) Tap(*object);
    }
    void Tap(const engine::GameObject& object) {
        const auto rect = engine::ScreenRectOf(object);
        if (!rect || input == nullptr) return;
        const engine::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
        input->PointerDown(7, centre);
        input->PointerUp(7, centre);
    }
    [[nodiscard]] engine::GameObject* CheapestAffordable() const {
        engine::GameObject* best = nullptr;
        const BigInteger* bestPrice = nullptr;
        for (LaserUpgradeBox* row : GetEngine().FindObjectsOfType<LaserUpgradeBox>()) {
            engine::GameObject* upgrade = row->upgradeButton.Get();
            if (upgrade == nullptr || !upgrade->ActiveInHierarchy()) continue;
            const engine::Button* button = upgrade->GetComponent<engine::Button>();
            if (button == nullptr || !button->IsInteractable()) continue;
            if (bestPrice == nullptr || row->Price() < *bestPrice) {
                best = upgrade;
                bestPrice = &row->Price();
            }
        }
        return best;
    }
};

}  // namespace test_support
