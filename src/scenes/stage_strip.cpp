// The stage strip at the top of the idle screen: the money counter and the previous, current and
// next stage buttons.

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "scenes/interface_parts.h"
#include "screen/scale_tween_regular.h"
#include "stages/stage_box.h"
#include "stages/stage_manager.h"

namespace scenes {

namespace {

// ---- the strip's measures (canvas units: the 1080-wide reference screen) ----
constexpr float kStripHeight = 190.0f;
constexpr float kStripMargin = 12.0f;
constexpr float kBoxSize = 144.0f;
constexpr float kCurrentBoxSize = 166.0f;

// One stage button: a rounded frame (the image the box greys when locked) around the plain or
// the mini-boss look, and the stage number over both.
StageBox& BuildStageBox(GameObject& strip, const char* name, float centreX, float size) {
    GameObject& box = CreateElement(strip, name, RectDef{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {centreX, 0}, {size, size}});
    AddImage(box, "rounded", kWhite);
    box.AddComponent<engine::Button>();
    box.AddComponent<ScaleTweenRegular>();
    GameObject& plain = CreateElement(box, "Stage", RectDef::Fill());
    plain.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-14, -14};
    AddImage(plain, "rounded", kStageLook, false);
    GameObject& boss = CreateElement(box, "Boss", RectDef::Fill());
    boss.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-14, -14};
    AddImage(boss, "rounded", kBossLook, false);
    GameObject& skull = CreateElement(boss, "Skull", RectDef{{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 6}, {54, 54}});
    AddImage(skull, "skull", kWhite, false);
    boss.SetActive(false);
    GameObject& number = CreateElement(box, "Number", RectDef::Fill());
    // A long stage number fits within the look, clear of the frame.
    number.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-30, 0};
    engine::Text& text = AddText(number, "1", size * 0.42f, kWhite);
    StageBox& stageBox = box.AddComponent<StageBox>();
    stageBox.text = engine::RefTo(text);
    stageBox.stageObj = plain.Handle();
    stageBox.bossObj = boss.Handle();
    return stageBox;
}

}  // namespace

void BuildStageStrip(GameObject& safeArea) {
    GameObject& strip = CreateElement(safeArea, "Strip",
                                      RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, kStripMargin}, {-2 * kStripMargin, kStripHeight}});
    AddImage(strip, "rounded", kPanel);

    // The money counter on the left: a coin and the short big-number form of the money.
    GameObject& money = CreateElement(strip, "Money", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {360, 116}});
    AddImage(money, "pill", kPanelInner, false);
    GameObject& coin = CreateElement(money, "Coin", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {84, 84}});
    AddImage(coin, "coin", kWhite, false);
    GameObject& amount = CreateElement(money, "Amount", RectDef{{0, 0}, {1, 1}, {0, 0.5f}, {112, 0}, {-128, 0}});
    engine::Text& amountText = AddText(amount, "0", 60, kGold, engine::TextAlignment::Left);
    // A long game's money shrinks to fit the pill, then gives up the middle of its suffix.
    amountText.minFontSize = 40;

    // The three stage buttons on the right: previous, current (larger), next.
    StageManager& manager = strip.AddComponent<StageManager>();
    manager.moneyText = engine::RefTo(amountText);
    manager.prevStage = engine::RefTo(BuildStageBox(strip, "Prev", 560, kBoxSize));
    manager.currentStage = engine::RefTo(BuildStageBox(strip, "Current", 735, kCurrentBoxSize));
    manager.nextStage = engine::RefTo(BuildStageBox(strip, "Next", 910, kBoxSize));
}

}  // namespace scenes
