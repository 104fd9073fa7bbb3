// The idle screen's menu buttons over the field: the settings button at the top-right corner,
// just under the stage strip, clear of the balls' drop point in the middle.

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "scenes/interface_parts.h"
#include "settings/settings_button.h"

namespace scenes {

namespace {

using engine::CreateElement;
using engine::GameObject;
using engine::RectDef;
using engine::Vec2;

// ---- measures (canvas units): the strip is 190 tall, 12 from the top and the sides ----
constexpr float kStripBottom = 12.0f + 190.0f;
constexpr float kGap = 18.0f;
constexpr float kSideMargin = 20.0f;
constexpr float kSettingsSize = 124.0f;
constexpr float kRim = 8.0f;

const engine::Color kRimBlue{0.36f, 0.47f, 0.98f, 1.0f};

}  // namespace

void BuildMenuButtons(GameObject& safeArea) {
    GameObject& settings = CreateElement(
        safeArea, "Settings",
        RectDef{{1, 0}, {1, 0}, {1, 0}, {-kSideMargin, kStripBottom + kGap}, {kSettingsSize, kSettingsSize}});
    AddImage(settings, "pill", kRimBlue);
    engine::Button& button = settings.AddComponent<engine::Button>();
    SettingsButton& opener = settings.AddComponent<SettingsButton>();
    button.AddListener(&opener, &SettingsButton::OpenSettings);
    GameObject& face = CreateElement(settings, "Face", RectDef::Fill());
    face.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-2 * kRim, -2 * kRim};
    AddImage(face, "pill", kPanel, false);
    GameObject& icon = CreateElement(settings, "Icon", RectDef::Fill());
    AddText(icon, "\u2699", 80, kWhite);
}

}  // namespace scenes
