// The boss mode's two panels of the idle screen's menu, with the upgrade panel's sheet (the same
// size and place, the rounded blue rim) and a header band where that panel has its tabs:
//   the boss roster  three rows of two cards (BossRender, BossBox), one card per boss;
//   the laser chooser one row per laser kind (BossLaser, ChooseLaserBox), the upgrade rows' frame.

#include <string>

#include "ads/ad_button_gate.h"
#include "boss/boss_box.h"
#include "boss/boss_laser.h"
#include "boss/boss_render.h"
#include "boss/choose_laser_box.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "field/laser_manager.h"
#include "scenes/interface_parts.h"
#include "scenes/panel_parts.h"

namespace scenes {

namespace {

using engine::TextAlignment;

using namespace panel;  // the sheet, the list and the row frame of the upgrade panel

// ---- the roster: three rows of two cards fill the list ----
constexpr int kCardRows = 3;
constexpr float kCardGap = 24.0f;
constexpr float kCardHeight = (kListHeight - (kCardRows - 1) * kCardGap) / kCardRows;  // 240
constexpr float kCardWidth = 480.0f;  // two and a gap fill the 984 of the list's width
constexpr float kPlateInset = 16.0f;
// 208 square, since the inset comes off both the top and the bottom of the 240 card.
constexpr float kPlate = kCardHeight - 2 * kPlateInset;
constexpr float kPictureInset = 10.0f;
// 16 + 208 + 18 = 242, so the text column starts 18 to the right of the plate; the width below
// then comes to 480 - 242 - 18 = 220.
constexpr float kCardTextLeft = kPlateInset + kPlate + 18.0f;
constexpr float kCardTextWidth = kCardWidth - kCardTextLeft - 18.0f;
constexpr float kCardButtonHeight = 92.0f;

const Color kChooseBlue{0.24f, 0.34f, 0.72f, 1.0f};
const Color kFrostBlue{0.55f, 0.82f, 1.0f, 1.0f};
const Color kTimerPlate{0.05f, 0.12f, 0.30f, 0.88f};
const Color kSoonVeil{0.02f, 0.03f, 0.08f, 0.74f};

// A pill button of a card, over the card's lower right.
GameObject& CardButton(GameObject& card, const char* name, Color color) {
    // The top lands at 240 - 16 - 92 = 132, so the button ends at 224, level with the plate's
    // lower edge. Every button made here gets this same rectangle, so two on one card lie exactly
    // over each other and only one should be active at a time.
    GameObject& button = Box(card, name, {kCardTextLeft, kCardHeight - kPlateInset - kCardButtonHeight},
                             {kCardTextWidth, kCardButtonHeight});
    AddImage(button, "pill", color);
    // No listener yet: the caller fetches this component and wires it, and can dereference the
    // result because it is always added here.
    button.AddComponent<engine::Button>();
    return button;
}

// Builds the card's whole tree once and hands BossBox the parts it has to fill or switch. The
// lock, frost, timer, video button and veil start inactive, so an untouched card shows the plain
// picture with the battle button.
void BuildBossCard(GameObject& root) {
    root.AddComponent<engine::RectTransform>(RectDef::Box({0, 0}, {kCardWidth, kCardHeight}));
    AddImage(root, "rounded", kPanelInner);
    BossBox& card = root.AddComponent<BossBox>();

    // The picture on its plate; the frost and the countdown over it while the cooldown runs.
    GameObject& plate = Box(root, "Plate", {kPlateInset, kPlateInset}, {kPlate, kPlate});
    AddImage(plate, "rounded", kPanel, false);
    card.Image = engine::RefTo(AddImage(Inset(plate, "Picture", kPictureInset), "", kWhite, false));
    GameObject& lock = CreateElement(plate, "Lock", RectDef{{1, 1}, {1, 1}, {1, 1}, {-8, -8}, {68, 68}});
    AddImage(lock, "pill", kPanel, false);
    AddImage(Inset(lock, "Icon", 10), "lock", kWhite, false);
    card.lockMark = lock.Handle();
    lock.SetActive(false);
    // Made after the picture and the lock, so it covers both. The snowflake and the timer's
    // backing are its children and appear and vanish with it.
    GameObject& freeze = Inset(plate, "Freeze", 0);
    AddImage(freeze, "boss_frost", kFrostBlue, false);
    AddImage(CreateElement(freeze, "Snow", RectDef{{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {52, 52}}), "snowflake", kWhite,
             false);
    GameObject& timerPlate =
        CreateElement(freeze, "TimerPlate", RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -12}, {kPlate - 24, 58}});
    AddImage(timerPlate, "pill", kTimerPlate, false);
    card.freeze = freeze.Handle();
    // A child of the plate, not of the frost, so switching the frost leaves it alone: both must be
    // switched for a full cooldown display. It shares the backing's anchor and offset but is 168
    // wide against 184, which keeps the digits 8 inside each end.
    GameObject& timer = CreateElement(plate, "Timer", RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -12}, {kPlate - 40, 58}});
    card.timerText = engine::RefTo(AddText(timer, "", 40, kWhite));
    freeze.SetActive(false);
    timer.SetActive(false);

    // The name takes 20 to 78 and the level 80 to 122, which leaves 10 free above the buttons at
    // 132.
    card.nameText = engine::RefTo(Line(root, "Name", {kCardTextLeft, 20}, {kCardTextWidth, 58}, 46, kWhite));
    card.levelText = engine::RefTo(Line(root, "Level", {kCardTextLeft, 80}, {kCardTextWidth, 42}, 34, kFigures));

    GameObject& battle = CardButton(root, "Battle", kBuyGreen);
    card.button = engine::RefTo(*battle.GetComponent<engine::Button>());
    // The label is kept in the card so that its text can be changed later; the video button's two
    // captions are fixed.
    card.buttonText = engine::RefTo(AddText(Inset(battle, "Label", 6), "battle", 38, kWhite));
    battle.GetComponent<engine::Button>()->AddListener(&card, &BossBox::StartBossFight);

    // Takes the battle button's place and, being made later, lies over it when active.
    GameObject& video = CardButton(root, "Video", kAdPurple);
    AddText(Box(video, "Label", {0, 12}, {kCardTextWidth, 44}), "FIGHT NOW", 32, kWhite);
    AddText(Box(video, "Sub", {0, 54}, {kCardTextWidth, 28}), "WATCH AD", 22, Color{1, 1, 1, 0.85f});
    video.GetComponent<engine::Button>()->AddListener(&card, &BossBox::StartWithVideo);
    AdButtonGate::Attach(*video.GetComponent<engine::Button>());
    card.videoButton = video.Handle();
    video.SetActive(false);

    // A coming-soon card: the whole card under a dark veil that takes its presses.
    GameObject& soon = CreateElement(root, "Soon", RectDef::Fill());
    // Unlike the decorative images, this one doesn't pass false as the last argument, so it
    // catches the pointer. It must stay the last child of the card to cover both buttons.
    AddImage(soon, "rounded", kSoonVeil);
    AddText(Box(soon, "Label", {kCardTextLeft, 92}, {kCardTextWidth, 120}), "COMING SOON", 40, kGold);
    card.soon = soon.Handle();
    soon.SetActive(false);
}

void BuildBossRow(GameObject& root) {
    // The anchors stretch across the parent, so the width of 0 means no change from the parent's
    // width; only the height is a real measure.
    root.AddComponent<engine::RectTransform>(RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kCardHeight}});
}

void BuildLaserChoice(GameObject& root) {
    const RowFrame frame = BuildRowFrame(root);
    ChooseLaserBox& entry = root.AddComponent<ChooseLaserBox>();
    // The whole row is the button, so a press anywhere on it reaches OnClick, whichever of the
    // states below is showing.
    root.AddComponent<engine::Button>().AddListener(&entry, &ChooseLaserBox::OnClick);
    entry.image = engine::RefTo(*frame.icon);
    entry.laserName = engine::RefTo(*frame.title);

    // Anchored and pivoted on the row's right middle, and used for both the choose and the in-use
    // badge so that one exactly replaces the other.
    const RectDef badge{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kButtonRight, 0}, {kButtonWidth, kButtonHeight}};
    // Left active while the locked and in-use parts are switched off: a new row reads as owned but
    // not chosen until ChooseLaserBox changes it.
    GameObject& owned = CreateElement(root, "Info", RectDef::Fill());
    entry.dps = engine::RefTo(Line(owned, "Damage", {kTextLeft, 92}, {380, 48}, 34, kFigures));
    GameObject& choose = CreateElement(owned, "Choose", badge);
    // The badge only looks like a button: false lets the press through to the row's own.
    AddImage(choose, "pill", kChooseBlue, false);
    AddText(CreateElement(choose, "Label", RectDef::Fill()), "CHOOSE", 42, kWhite);
    entry.container = owned.Handle();

    GameObject& locked = CreateElement(root, "Locked", RectDef::Fill());
    AddText(Box(locked, "Label", {kTextLeft, 92}, {480, 48}), "Not owned yet", 34, kMuted, TextAlignment::Left);
    AddImage(CreateElement(locked, "Lock", RectDef{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-70, 0}, {96, 96}}), "lock", kMuted,
             false);
    entry.locked = locked.Handle();
    locked.SetActive(false);

    // The chosen kind's mark, over the choose badge.
    GameObject& active = CreateElement(root, "Active", badge);
    AddImage(active, "pill", kBuyGreen, false);
    AddImage(CreateElement(active, "Check", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {26, 0}, {58, 58}}), "check", kWhite,
             false);
    // Stretched, then narrowed by 84 and moved right by 34: the margins are 42 + 34 = 76 on the
    // left, for the check, and 42 - 34 = 8 on the right.
    AddText(CreateElement(active, "Label", RectDef{{0, 0}, {1, 1}, {0.5f, 0.5f}, {34, 0}, {-84, 0}}), "IN USE", 42, kWhite);
    entry.isActive = active.Handle();
    active.SetActive(false);
}

}  // namespace

namespace templates {

// Made on the first call and kept until the program ends, so the pointers the panels store to it
// stay valid.
const Template& BossCard() {
    static const Template card{"BossCard", BuildBossCard};
    return card;
}

const Template& BossRow() {
    static const Template row{"BossRow", BuildBossRow};
    return row;
}

const Template& LaserChoice() {
    static const Template entry{"LaserChoice", BuildLaserChoice};
    return entry;
}

}  // namespace templates

GameObject& BuildBossRoster(GameObject& parent, float bottomSpace) {
    GameObject& sheet = HeaderSheet(parent, "BossPanel", bottomSpace, "BOSS FIGHTS", "Beat a boss for a big reward", "skull");
    BossRender& roster = List(sheet, "Roster").AddComponent<BossRender>();
    roster.box = &templates::BossCard();
    roster.row = &templates::BossRow();
    // Spacing runs from one card's edge to the same edge of the next, gap included: 240 + 24 = 264
    // down and 480 + 24 = 504 across.
    roster.rowSpacing = kCardHeight + kCardGap;
    roster.columnSpacing = kCardWidth + kCardGap;
    return sheet;
}

GameObject& BuildLaserChooser(GameObject& parent, float bottomSpace) {
    GameObject& sheet =
        HeaderSheet(parent, "LaserPanel", bottomSpace, "BOSS LASER", "The hero takes it into boss fights", "crosshair");
    BossLaser& chooser = List(sheet, "Lasers").AddComponent<BossLaser>();
    chooser.chooseLaserBox = &templates::LaserChoice();
    chooser.rowSpacing = kRowHeight + kRowGap;
    // Takes the first LaserManager found and ignores the rest. It must already exist when the
    // panel is built; with none, the loop doesn't run and the manager is left unset here.
    for (LaserManager* heroes : parent.GetEngine().FindObjectsOfType<LaserManager>()) {
        chooser.manager = engine::RefTo(*heroes);
        break;
    }
    return sheet;
}

}  // namespace scenes
