// The upgrade panel: a sheet over the lower field with two tabs, the laser list (a row per laser
// kind) and the idle list (a row per idle upgrade), and the two row templates. The rows are made
// by UpgradesLaser when the panel first shows; every row has the same frame: the icon on a round
// plate at the left, the title, two lines of figures, the price and a button at the right. A
// laser row has a third line under its figures, shown with its reset button: what the reset
// does. An idle row has a line under its title instead: what the upgrade does. Above each row's
// button floats the gain of a purchase (PurchaseFeedback), hidden at rest.

#include <string>
#include <vector>

#include "ads/ad_button_gate.h"
#include "economy/laser_upgrade_box.h"
#include "economy/upgrade_panel_toggler.h"
#include "economy/upgrades_laser.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "field/laser_manager.h"
#include "income/idle_upgrade_box.h"
#include "income/purchase_feedback.h"
#include "scenes/interface_parts.h"
#include "scenes/panel_parts.h"
#include "scenes/templates.h"

namespace scenes {

namespace {

using engine::TextAlignment;

using namespace panel;

// ---- measures (canvas units; the sheet's and the rows' are the panels', panel_parts.h) ----
constexpr float kTabGap = 20.0f;
constexpr float kPriceWidth = 200.0f;

const Color kTabActive{0.30f, 0.45f, 0.98f, 1.0f};
const Color kTabIdle{0.16f, 0.19f, 0.38f, 1.0f};
const Color kNewRed{0.92f, 0.26f, 0.36f, 1.0f};
const Color kResetLilac{0.84f, 0.72f, 1.0f, 1.0f};
const Color kGainGreen{0.55f, 1.0f, 0.62f, 1.0f};

// The rows' lines from their top (the title is the frame's, moved up to make room).
constexpr float kTitleTop = 10.0f;
constexpr float kTitleHeight = 56.0f;
constexpr float kTitleSize = 44.0f;
constexpr float kFigureHeight = 42.0f;
constexpr float kLineWidth = 520.0f;  // from the figures' left to just before the button

// The idle upgrades' records: the line under each idle row's title says what it does.
const std::vector<UpgradeBoxSO>& IdleRecords() {
    static const std::vector<UpgradeBoxSO> records = {
        {"Diamonds", "crystal_drop_chance", "Chance a ball drops a diamond: 10x gold"},
        {"Time away", "offline_time", "Longest time away that still earns"},
        {"Earnings away", "offline_productivity", "Raises what your time away pays"},
    };
    return records;
}

// The frame's title, moved to the top so three lines fit under it.
void TitleAtTop(const RowFrame& frame) {
    frame.title->fontSize = kTitleSize;
    frame.title->Object().GetComponent<engine::RectTransform>()->Set(RectDef::Box({kTextLeft, kTitleTop}, {420, kTitleHeight}));
}

// The floating gain of a purchase over the row's button, and the feedback that floats it.
PurchaseFeedback& Feedback(GameObject& root) {
    const float buttonMiddle = -(kButtonRight + kButtonWidth / 2);
    engine::Text& gain =
        Label(root, "Gain", RectDef{{1, 0}, {1, 0}, {0.5f, 0}, {buttonMiddle, 0}, {kButtonWidth + 32, 40}}, "", 32, kGainGreen);
    PurchaseFeedback& feedback = root.AddComponent<PurchaseFeedback>();
    feedback.gainText = engine::RefTo(gain);
    return feedback;
}

// A pill button at the row's right end, with a caption, and a second smaller line under it when
// `under` is given.
GameObject& RowButton(GameObject& row, const char* name, Color color, const char* caption, const char* under = nullptr) {
    GameObject& button = CreateElement(
        row, name, RectDef{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kButtonRight, 0}, {kButtonWidth, kButtonHeight}});
    AddImage(button, "pill", color);
    button.AddComponent<engine::Button>();
    if (under == nullptr) {
        AddText(CreateElement(button, "Label", RectDef::Fill()), caption, 44, kWhite);
    } else {
        AddText(Box(button, "Label", {0, 14}, {kButtonWidth, 56}), caption, 44, kWhite);
        AddText(Box(button, "Sub", {0, 70}, {kButtonWidth, 38}), under, 28, Color{1, 1, 1, 0.85f});
    }
    return button;
}

// The price on the figures' second line, right-aligned just before the row's button.
engine::Text& Price(GameObject& info) {
    return Line(info, "Price", {270, kFigureHeight - 4}, {kPriceWidth, 50}, 44, kGold, TextAlignment::Right);
}

void BuildLaserRow(GameObject& root) {
    const RowFrame frame = BuildRowFrame(root);
    LaserUpgradeBox& box = root.AddComponent<LaserUpgradeBox>();
    box.laserName = engine::RefTo(*frame.title);
    box.image = engine::RefTo(*frame.icon);
    TitleAtTop(frame);

    // Level, reset count and damage under the title, the price at the block's right end, and
    // under them what a reset does while its button shows.
    GameObject& info = Box(root, "Info", {kTextLeft, kTitleTop + kTitleHeight}, {470, 2 * kFigureHeight});
    box.levelText = engine::RefTo(Line(info, "Level", {0, 0}, {230, kFigureHeight}, 34, kFigures));
    box.resetText = engine::RefTo(Line(info, "Reset", {230, 0}, {220, kFigureHeight}, 34, kFigures));
    box.damageText = engine::RefTo(Line(info, "Damage", {0, kFigureHeight}, {270, kFigureHeight}, 34, kFigures));
    box.priceText = engine::RefTo(Price(info));
    box.laserInfoContainer = info.Handle();
    engine::Text& resetInfo =
        Line(info, "ResetInfo", {0, 2 * kFigureHeight - 2}, {kLineWidth, 30}, 25, kResetLilac);
    resetInfo.Object().SetActive(false);
    box.resetInfoText = engine::RefTo(resetInfo);

    GameObject& toUnlock = CreateElement(root, "Locked", RectDef::Fill());
    box.unlockLevel = engine::RefTo(Line(toUnlock, "Available", {kTextLeft, 92}, {520, 48}, 34, kMuted));
    GameObject& lock = CreateElement(toUnlock, "Lock", RectDef{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-70, 0}, {96, 96}});
    AddImage(lock, "lock", kMuted, false);
    box.laserInfoToUnlockContainer = toUnlock.Handle();

    box.upgradeButton = RowButton(root, "Upgrade", kBuyGreen, "UPGRADE").Handle();
    box.unlockButton = RowButton(root, "Unlock", kBuyGreen, "UNLOCK", "WATCH AD").Handle();
    box.resetButton = RowButton(root, "Reset", kAdPurple, "RESET", "WATCH AD").Handle();
    box.unlockButton.Get()->SetActive(false);
    box.resetButton.Get()->SetActive(false);
    auto& upgrade = *box.upgradeButton.Get()->GetComponent<engine::Button>();
    upgrade.AddListener(&box, &LaserUpgradeBox::UpgradeLaser);
    box.unlockButton.Get()->GetComponent<engine::Button>()->AddListener(&box, &LaserUpgradeBox::UnlockLaser);
    box.resetButton.Get()->GetComponent<engine::Button>()->AddListener(&box, &LaserUpgradeBox::ResetLaser);
    AdButtonGate::Attach(*box.unlockButton.Get()->GetComponent<engine::Button>());
    AdButtonGate::Attach(*box.resetButton.Get()->GetComponent<engine::Button>());

    // The badge of a kind taken while the panel lives.
    GameObject& badge = CreateElement(root, "New", RectDef::Box({10, 10}, {96, 42}));
    AddImage(badge, "pill", kNewRed, false);
    AddText(CreateElement(badge, "Label", RectDef::Fill()), "NEW", 28, kWhite);
    badge.SetActive(false);
    box.unlockedContainer = badge.Handle();
    box.feedback = engine::RefTo(Feedback(root));
}

void BuildIdleRow(GameObject& root) {
    const RowFrame frame = BuildRowFrame(root);
    IdleUpgradeBox& box = root.AddComponent<IdleUpgradeBox>();
    box.idleName = engine::RefTo(*frame.title);
    box.image = engine::RefTo(*frame.icon);
    frame.icon->color = kGold;
    TitleAtTop(frame);
    // The title is the upgrade's key; the line under it says what the upgrade does.
    box.subTitleText = engine::RefTo(Line(root, "About", {kTextLeft, kTitleTop + kTitleHeight - 4}, {kLineWidth, 30}, 26, kMuted));
    GameObject& info = Box(root, "Info", {kTextLeft, kTitleTop + kTitleHeight + 26}, {470, 2 * kFigureHeight});
    box.levelText = engine::RefTo(Line(info, "Level", {0, 0}, {270, kFigureHeight}, 32, kFigures));
    box.valueText = engine::RefTo(Line(info, "Value", {0, kFigureHeight}, {270, kFigureHeight}, 32, kFigures));
    box.priceText = engine::RefTo(Price(info));
    GameObject& upgrade = RowButton(root, "Upgrade", kBuyGreen, "UPGRADE");
    box.upgradeButton = upgrade.Handle();
    upgrade.GetComponent<engine::Button>()->AddListener(&box, &IdleUpgradeBox::UpgradeIdle);
    box.feedback = engine::RefTo(Feedback(root));
}

// A tab at the sheet's top, over its left or right half.
engine::Image& Tab(GameObject& sheet, const char* name, const char* caption, bool left) {
    const Vec2 size{-(kListMargin + kTabGap / 2), kBandHeight};
    GameObject& tab = CreateElement(sheet, name,
                                    left ? RectDef{{0, 0}, {0.5f, 0}, {0, 0}, {kListMargin, kBandTop}, size}
                                         : RectDef{{0.5f, 0}, {1, 0}, {1, 0}, {-kListMargin, kBandTop}, size});
    engine::Image& look = AddImage(tab, "pill", kTabIdle);
    tab.AddComponent<engine::Button>();
    AddText(CreateElement(tab, "Label", RectDef::Fill()), caption, 46, kWhite);
    return look;
}

}  // namespace

namespace templates {

const Template& LaserUpgradeRow() {
    static const Template row{"LaserRow", BuildLaserRow};
    return row;
}

const Template& IdleUpgradeRow() {
    static const Template row{"IdleRow", BuildIdleRow};
    return row;
}

}  // namespace templates

GameObject& BuildUpgradePanel(GameObject& parent, float bottomSpace) {
    GameObject& sheet = Sheet(parent, "UpgradePanel", bottomSpace);
    GameObject& lasers = List(sheet, "Lasers");
    GameObject& idle = List(sheet, "Idle");

    UpgradesLaser& upgrades = sheet.AddComponent<UpgradesLaser>();
    upgrades.laserUpgradeBox = &templates::LaserUpgradeRow();
    upgrades.idleUpgradeBox = &templates::IdleUpgradeRow();
    upgrades.lasersList = lasers.Handle();
    upgrades.idleList = idle.Handle();
    upgrades.rowSpacing = kRowHeight + kRowGap;
    upgrades.idleIcons = {engine::Sprite{"diamond"}, engine::Sprite{"clock"}, engine::Sprite{"chart"}};
    upgrades.idleRecords = IdleRecords();
    for (LaserManager* heroes : parent.GetEngine().FindObjectsOfType<LaserManager>()) {
        upgrades.manager = engine::RefTo(*heroes);
        break;
    }

    // After the rows' maker, so the rows exist under both lists before one list is hidden.
    UpgradePanelToggler& tabs = sheet.AddComponent<UpgradePanelToggler>();
    tabs.lasers = lasers.Handle();
    tabs.idle = idle.Handle();
    tabs.activeColor = kTabActive;
    tabs.defaultColor = kTabIdle;
    engine::Image& lasersTab = Tab(sheet, "LasersTab", "LASERS", true);
    engine::Image& idleTab = Tab(sheet, "IdleTab", "IDLE", false);
    tabs.lasersButton = engine::RefTo(lasersTab);
    tabs.idleButton = engine::RefTo(idleTab);
    lasersTab.Object().GetComponent<engine::Button>()->AddListener(&tabs, &UpgradePanelToggler::onLasersTabClick);
    idleTab.Object().GetComponent<engine::Button>()->AddListener(&tabs, &UpgradePanelToggler::onIdleTabClick);
    return sheet;
}

}  // namespace scenes
