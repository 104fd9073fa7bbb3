#pragma once
// What the builders of the idle screen's interface share: the palette, image and text helpers,
// and the builder of each part (the stage strip, the banners).

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/build_parts.h"

namespace scenes {

// The interface builders' short names (with build_parts.h's).
using engine::CreateElement;
using engine::RectDef;

// ---- the interface's palette ----
inline const engine::Color kPanel{0.07f, 0.09f, 0.20f, 0.96f};
inline const engine::Color kPanelInner{0.13f, 0.16f, 0.33f, 1.0f};
inline const engine::Color kStageLook{0.22f, 0.47f, 0.98f, 0.72f};  // the frame shows through: white when open, grey when locked
inline const engine::Color kBossLook{0.86f, 0.22f, 0.32f, 0.78f};
inline const engine::Color kGold{1.0f, 0.84f, 0.30f, 1.0f};
inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kBannerGold{1.0f, 0.88f, 0.35f, 1.0f};
inline const engine::Color kBannerRed{1.0f, 0.42f, 0.36f, 1.0f};

// An image of `sprite` (a look's name; "" for a plain colour) on `object`.
engine::Image& AddImage(engine::GameObject& object, const char* sprite, engine::Color color, bool catchesPointer = true);
// A bold text on `object`.
engine::Text& AddText(engine::GameObject& object, std::string text, float size, engine::Color color,
                      engine::TextAlignment alignment = engine::TextAlignment::Center);
// A bold text on an element of its own, `name`, under `parent` at `rect`; like every text it lets
// the pointer through.
engine::Text& Label(engine::GameObject& parent, const char* name, RectDef rect, std::string text, float size,
                    engine::Color color, engine::TextAlignment alignment = engine::TextAlignment::Center);
// An element filling `parent` but `inset` short of each of its edges.
engine::GameObject& Inset(engine::GameObject& parent, const char* name, float inset);
// A fight's hit-point bar (the mini-boss's under the strip, the boss's across the top): a dark
// pill with a red fill `rim` inside it, and the hit points left and in all either side of its
// middle ("12.5K / 40K"), in `fontSize` (shrinking to `minFontSize` to fit `textWidth`).
struct HpBarDef {
    float rim = 5.0f;
    float textWidth = 270.0f;
    float fontSize = 34.0f;
    float minFontSize = 24.0f;
};
struct HpBarParts {
    engine::Image& fill;   // filled by the share of hit points left
    engine::Text& hp;      // the hit points left
    engine::Text& hpAll;   // the full hit points
};
HpBarParts BuildHpBar(engine::GameObject& parent, RectDef rect, const HpBarDef& def);
// A full-screen dark layer behind a banner; it never catches the pointer, so the heroes can be
// dragged while a banner shows.
engine::GameObject& Backdrop(engine::GameObject& canvas, const char* name);

// The stage strip at the top of `safeArea`: the money counter and the three stage buttons
// (stage_strip.cpp).
void BuildStageStrip(engine::GameObject& safeArea);
// The new-stage banner with its confetti and the time-out banner (stage_banners.cpp).
void BuildStageBanners(engine::Engine& e, engine::GameObject& safeArea);
// The idle screen's menu buttons: the settings button at the top-right corner under the strip
// (menu_buttons.cpp).
void BuildMenuButtons(engine::GameObject& safeArea);
// The upgrade guide on the menu's upgrade `button`: its badge and the hint over it, which goes
// when `panel` (the upgrade panel) shows (menu_buttons.cpp).
void BuildUpgradeGuide(engine::GameObject& button, engine::GameObject& panel);
// The menu along the bottom of `safeArea`: a button per panel and the panels themselves, at most
// one shown (menu_panels.cpp).
void BuildMenuPanels(engine::GameObject& safeArea);
// The upgrade panel under `parent`, a sheet over the lower field standing `bottomSpace` above
// its bottom, with its laser and idle tabs (upgrade_panel.cpp). Returns the sheet.
engine::GameObject& BuildUpgradePanel(engine::GameObject& parent, float bottomSpace);
// The boss roster under `parent`, the upgrade panel's sheet with three rows of two boss cards,
// and the laser chooser, the same sheet with a row per laser kind (boss_roster.cpp). Each returns
// its sheet.
engine::GameObject& BuildBossRoster(engine::GameObject& parent, float bottomSpace);
engine::GameObject& BuildLaserChooser(engine::GameObject& parent, float bottomSpace);
// The statistics panel under `parent`, the same sheet with a header and a line per statistic
// (statistics_panel.cpp). Returns its sheet.
engine::GameObject& BuildStatisticsPanel(engine::GameObject& parent, float bottomSpace);
namespace templates {
// The boss roster's card (BossBox, 480 x 240) and its row (the full width of the list, 240 tall),
// and the laser chooser's entry (ChooseLaserBox, the upgrade rows' frame), from boss_roster.cpp.
const engine::Template& BossCard();
const engine::Template& BossRow();
const engine::Template& LaserChoice();
}  // namespace templates
// The gold boost button at the top-left corner under the strip (boost_button.cpp).
void BuildBoostButton(engine::GameObject& safeArea);
// The long-lived popup manager "Popups" on a canvas of its own, with every popup the game asks
// for by name (popups.cpp; docs/popups.md).
void BuildPopups(engine::Engine& e);

}  // namespace scenes
