// The mini-boss chest's effect: the light of an opened money chest. It is interface, not
// particles: the chest stands in a popup window, and anything drawn in the world would be hidden
// under the dim layer and the window.

#include <cmath>
#include <numbers>
#include <string>

#include "effects/destroy_after.h"
#include "engine/core/engine.h"
#include "scenes/interface_parts.h"
#include "scenes/templates.h"
#include "screen/scale_popup_tween.h"

namespace scenes::templates {

namespace {

// Until the amount comes (1 s after the chest opens): it draws over the window, so it must not
// stay over the amount and its button.
constexpr float kBurstSeconds = 1.0f;
constexpr int kCoins = 8;
constexpr Vec2 kCoinRing{320.0f, 240.0f};  // canvas units from the middle, across and down: clear of the title
constexpr float kCoinSize = 96.0f;

// A centred picture of `size` that grows in when it appears and never catches the pointer.
void Glowing(GameObject& root, const char* name, const char* sprite, float size, Vec2 offset, Color color) {
    GameObject& part = CreateElement(root, name, RectDef{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, {size, size}});
    AddImage(part, sprite, color, false);
    part.AddComponent<ScalePopupTween>();
}

// The root has no rectangle of its own, so it fills the canvas it is made under: its parts sit
// around the middle of the screen, where the popup windows are centred.
void BuildChestBurst(GameObject& root) {
    Glowing(root, "Rays", "chest_rays", 1000.0f, {0, 0}, Color{1.0f, 0.86f, 0.45f, 0.95f});
    Glowing(root, "Flash", "glow", 620.0f, {0, 0}, Color{1.0f, 0.95f, 0.72f, 1.0f});
    for (int i = 0; i < kCoins; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * std::numbers::pi_v<float> / kCoins;
        const Vec2 at{kCoinRing.x * std::cos(angle), kCoinRing.y * std::sin(angle)};
        Glowing(root, ("Coin" + std::to_string(i)).c_str(), "coin", kCoinSize, at, kWhite);
    }
    root.AddComponent<DestroyAfter>().timeout = kBurstSeconds;
}

}  // namespace

const Template& ChestBurst() {
    static const Template tmpl{"ChestBurst", BuildChestBurst};
    return tmpl;
}

}  // namespace scenes::templates
