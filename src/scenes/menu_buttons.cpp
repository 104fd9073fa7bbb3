// The idle screen's menu buttons over the field: the settings button at the top-right corner,
// just under the stage strip, clear of the balls' drop point in the middle; and the upgrade
// guide on the menu's upgrade button: its badge and the hint over it (UpgradeGuide).

#include "economy/upgrade_guide.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "scenes/interface_parts.h"
#include "screen/scale_tween_regular.h"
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
const engine::Color kBadgeRed{0.92f, 0.26f, 0.36f, 1.0f};
const engine::Color kHintBody{0.99f, 0.86f, 0.32f, 1.0f};
const engine::Color kHintInk{0.10f, 0.10f, 0.22f, 1.0f};

// ---- the upgrade guide (canvas units): the badge on the button's top-right corner, the hint
// above the menu row, its arrow over the button's middle ----
constexpr float kBadgeSize = 36.0f;
constexpr float kHintWidth = 560.0f;
constexpr float kHintHeight = 100.0f;
constexpr float kHintLift = 34.0f;  // from the button's top to the hint's bottom: the arrow's room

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

void BuildUpgradeGuide(GameObject& button, GameObject& panel) {
    GameObject& badge = CreateElement(
        button, "Badge", RectDef{{1, 0}, {1, 0}, {0.5f, 0.5f}, {-kBadgeSize / 2 - 4, kBadgeSize / 2 + 4}, {kBadgeSize, kBadgeSize}});
    AddImage(badge, "pill", kBadgeRed, false);
    AddText(CreateElement(badge, "Label", RectDef::Fill()), "!", 28, kWhite);
    ScaleTweenRegular& pulse = badge.AddComponent<ScaleTweenRegular>();
    pulse.baseSize = 1.1f;
    pulse.delta = 0.25f;
    badge.SetActive(false);

    // Above the button, reaching right over the field's lower corner; it never takes a press.
    GameObject& hint = CreateElement(
        button, "UpgradeHint", RectDef{{0, 0}, {0, 0}, {0, 1}, {0, -kHintLift}, {kHintWidth, kHintHeight}});
    AddImage(hint, "rounded", kHintBody, false);
    engine::Text& text = AddText(Inset(hint, "Label", 14), "", 32, kHintInk);
    const float buttonMiddle = button.GetComponent<engine::RectTransform>()->sizeDelta.x / 2;
    GameObject& arrow = CreateElement(hint, "Arrow", RectDef{{0, 1}, {0, 1}, {0.5f, 0}, {buttonMiddle, -4}, {48, 40}});
    AddText(arrow, "\u25BC", 34, kHintBody);
    hint.SetActive(false);

    UpgradeGuide& guide = button.AddComponent<UpgradeGuide>();
    guide.badge = badge.Handle();
    guide.hint = hint.Handle();
    guide.hintText = engine::RefTo(text);
    guide.panel = panel.Handle();
}

}  // namespace scenes
