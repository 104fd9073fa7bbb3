// The popups: every window the game asks for by name, under the long-lived popup manager. Each
// is a dim layer over the whole screen that takes the pointer, with a framed window on it that
// grows in: a title on one line, a round close control and a content area, filled here for every
// window: the mini-boss chest, the boss fight's win and lose windows, the pause menu, the offline
// earnings, the settings and the import of a save; over them all, the short notice that no ad is
// ready, which a press on a button that needs one shows while none is.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/ad_button_gate.h"
#include "ads/no_ad_notice.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "income/offline_manager.h"
#include "popups/escape_key.h"
#include "popups/menu_popup.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"
#include "scenes/interface_parts.h"
#include "scenes/scenes.h"
#include "scenes/templates.h"
#include "screen/scale_button_tween.h"
#include "screen/scale_popup_tween.h"
#include "settings/debug_button.h"
#include "settings/save_transfer.h"
#include "settings/settings_analytics.h"
#include "settings/settings_button.h"
#include "settings/settings_notation.h"
#include "settings/settings_sound.h"
#include "settings/settings_switch.h"
#include "settings/settings_vibration.h"
#include "stages/loose_popup.h"
#include "stages/mini_boss_win_popup.h"
#include "screen/scale_tween_regular.h"
#include "stages/win_popup.h"

namespace scenes {

namespace {

// Over the idle screen's interface (order 0) and any other canvas a scene brings.
constexpr int kPopupCanvasOrder = 100;

// ---- the window's measures (canvas units) ----
constexpr float kWindowWidth = 880.0f;
constexpr float kRim = 10.0f;           // the light frame around the window's body
constexpr float kTitleTop = 44.0f;
constexpr float kTitleHeight = 108.0f;
constexpr float kTitleSize = 72.0f;
constexpr float kTitleMinSize = 28.0f;  // a long title shrinks this far before it would be shortened
constexpr float kCloseSize = 104.0f;
constexpr float kCloseInset = 28.0f;
constexpr float kContentTop = 176.0f;   // below the title
constexpr float kContentMargin = 40.0f;  // at the sides and the bottom
constexpr float kRowWidth = 680.0f;     // the content's pill buttons
constexpr float kRowHeight = 140.0f;
constexpr float kRowGap = 40.0f;
// A pill button's labels keep clear of its round ends: a long amount shrinks inside them.
constexpr float kPillLabelInset = 40.0f;
const RectDef kPillLabel{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kPillLabelInset, 0}};
const RectDef kPillAmount{{0, 0.45f}, {1, 0.92f}, {0.5f, 0.5f}, {0, 0}, {-2 * kPillLabelInset, 0}};

const Color kDim{0.0f, 0.0f, 0.0f, 0.62f};
const Color kWindowRim{0.36f, 0.47f, 0.98f, 1.0f};
const Color kWindowBody{0.08f, 0.10f, 0.23f, 1.0f};
const Color kCloseRed{0.88f, 0.27f, 0.35f, 1.0f};
const Color kActionBlue{0.24f, 0.52f, 0.98f, 1.0f};

// The height of a window whose content holds `rows` pill buttons.
constexpr float WindowHeightFor(int rows) {
    return kContentTop + kContentMargin + rows * kRowHeight + (rows + 1) * kRowGap;
}

// `title` with every space a no-break space (U+00A0): the text fitter then takes the title for one
// word, which shrinks to fit its box instead of wrapping onto a second line that would run into
// the content.
std::string OneLine(std::string_view title) {
    std::string line;
    for (const char c : title) {
        if (c == ' ') {
            line += "\u00A0";
        } else {
            line += c;
        }
    }
    return line;
}

// The offline earnings' two lines of times over its rows: the room they take above the rows,
// and their box in it.
constexpr float kOfflineTimesHeight = 150.0f;
constexpr float kOfflineTimesTop = 26.0f;
constexpr float kOfflineTimesBox = 108.0f;
constexpr float kOfflineTimesInset = 30.0f;
constexpr float kOfflineTimesSize = 38.0f;
constexpr float kOfflineTimesMinSize = 22.0f;

struct PopupParts {
    Popup* popup = nullptr;
    GameObject* content = nullptr;
    engine::Button* close = nullptr;
};

// One popup named `name` under the manager's object: the full-screen dim panel, the window on it
// (grown in by ScalePopupTween), its title, its close control (which closes the popup) and its
// empty content area.
PopupParts BuildPopup(GameObject& root, const char* name, const char* title, float windowHeight) {
    GameObject& object = CreateElement(root, name, RectDef::Fill());
    Popup& popup = object.AddComponent<Popup>();
    popup.name = name;

    GameObject& panel = CreateElement(object, "Panel", RectDef::Fill());
    AddImage(panel, "", kDim);  // catches the pointer: nothing under an open popup can be pressed or dragged
    GameObject& window =
        CreateElement(panel, "Window", RectDef{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kWindowWidth, windowHeight}});
    AddImage(window, "rounded", kWindowRim);
    window.AddComponent<ScalePopupTween>();
    GameObject& body = CreateElement(window, "Body", RectDef::Fill());
    body.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-2 * kRim, -2 * kRim};
    AddImage(body, "rounded", kWindowBody, false);

    GameObject& heading = CreateElement(
        window, "Title", RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, kTitleTop}, {-2 * (kCloseSize + kCloseInset), kTitleHeight}});
    AddText(heading, OneLine(title), kTitleSize, kGold).minFontSize = kTitleMinSize;

    GameObject& close = CreateElement(
        window, "Close", RectDef{{1, 0}, {1, 0}, {1, 0}, {-kCloseInset, kCloseInset}, {kCloseSize, kCloseSize}});
    AddImage(close, "pill", kCloseRed);
    engine::Button& closeButton = close.AddComponent<engine::Button>();
    GameObject& cross = CreateElement(close, "Icon", RectDef::Fill());
    AddText(cross, "\u2715", 54, kWhite);

    GameObject& content = CreateElement(window, "Content",
                                        RectDef{{0, 0}, {1, 1}, {0.5f, 0}, {0, kContentTop},
                                                {-2 * kContentMargin, -(kContentTop + kContentMargin)}});
    AddImage(content, "rounded", kPanelInner, false);

    popup.panel = panel.Handle();
    popup.content = content.Handle();
    popup.close = engine::RefTo(closeButton);
    closeButton.AddListener(&popup, &Popup::Close);
    return PopupParts{&popup, &content, &closeButton};
}

struct RowParts {
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
};

// A pill button across the content, the `index`-th row from the top (below `above` canvas units
// of other content), with a centred label.
RowParts Row(GameObject& content, const char* name, int index, Color color, std::string label, float above = 0.0f) {
    const float top = above + kRowGap + static_cast<float>(index) * (kRowHeight + kRowGap);
    GameObject& row = CreateElement(content, name, RectDef{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, top}, {kRowWidth, kRowHeight}});
    RowParts parts;
    parts.image = &AddImage(row, "pill", color);
    parts.button = &row.AddComponent<engine::Button>();
    GameObject& caption = CreateElement(row, "Label", kPillLabel);
    parts.label = &AddText(caption, std::move(label), 58, kWhite);
    return parts;
}

// The pause menu: resuming (the close control or the resume button) restarts the paused fight's
// time before the menu closes; the settings can be opened over it.
PopupParts BuildMenu(GameObject& root) {
    PopupParts menu = BuildPopup(root, "menu", "PAUSED", WindowHeightFor(2));
    MenuPopup& resumer = menu.popup->Object().AddComponent<MenuPopup>();
    menu.close->RemoveAllListeners();
    menu.close->AddListener(&resumer, &MenuPopup::onClose);
    menu.close->AddListener(menu.popup, &Popup::Close);

    RowParts resume = Row(*menu.content, "Resume", 0, kActionBlue, "RESUME");
    resume.button->AddListener(&resumer, &MenuPopup::onClose);
    resume.button->AddListener(menu.popup, &Popup::Close);

    RowParts settings = Row(*menu.content, "Settings", 1, settings_switch::kOffColor, "SETTINGS");
    SettingsButton& opener = settings.button->Object().AddComponent<SettingsButton>();
    settings.button->AddListener(&opener, &SettingsButton::OpenSettings);
    return menu;
}

// The offline earnings: the time away and the time paid for (with what pays for longer, once the
// cap is reached), then a take row with the plain amount and a take-double row (a rewarded ad)
// with the doubled one, each a caption over its amount; the close control takes the plain
// amount as the take row does. The long-lived OfflineManager fills the
// amounts and answers the rows. It is made in the same scene batch, so it has not taken its
// instance yet: every manager still without a popup gets this one (a later load's copy, which
// removes itself with this popup's copy; the first manager keeps the first popup).
PopupParts BuildOffline(engine::Engine& e, GameObject& root) {
    PopupParts offline =
        BuildPopup(root, OfflineManager::kPopupName, "WELCOME BACK!", WindowHeightFor(2) + kOfflineTimesHeight);
    // Over the rows: how long the player was away and how much of it is paid, and what pays longer.
    engine::Text& times = Label(*offline.content, "Times",
                                RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, kOfflineTimesTop}, {-2 * kOfflineTimesInset, kOfflineTimesBox}},
                                "", kOfflineTimesSize, kWhite);
    times.minFontSize = kOfflineTimesMinSize;
    auto amountRow = [&](const char* name, int index, Color color, const char* caption) {
        RowParts row = Row(*offline.content, name, index, color, caption, kOfflineTimesHeight);
        GameObject& label = row.label->Object();
        label.GetComponent<engine::RectTransform>()->SetAnchors(Vec2{0, 0.08f}, Vec2{1, 0.5f});  // the upper half
        row.label->fontSize = 40;
        GameObject& amount = CreateElement(row.button->Object(), "Amount", kPillAmount);
        return std::pair{row, &AddText(amount, "$0", 56, kWhite)};
    };
    auto [take, plain] = amountRow("Take", 0, kActionBlue, "TAKE");
    auto [takeDouble, doubled] = amountRow("TakeDouble", 1, settings_switch::kOnColor, "WATCH AD: TAKE x2");
    const auto takePlain = [] {
        if (OfflineManager* manager = OfflineManager::instance) manager->freeReward();
    };
    take.button->AddListener(takePlain);
    // Closing "you earned $3.96K" is not turning it down: the close control takes the plain amount.
    offline.close->RemoveAllListeners();
    offline.close->AddListener(takePlain);
    offline.close->AddListener(offline.popup, &Popup::Close);
    takeDouble.button->AddListener([] {
        if (OfflineManager* manager = OfflineManager::instance) manager->showAds();
    });
    AdButtonGate::Attach(*takeDouble.button);

    for (OfflineManager* manager : e.FindObjectsOfType<OfflineManager>()) {
        if (manager->rewardText.IsAlive()) continue;
        manager->rewardText = engine::RefTo(*plain);
        manager->rewardTextWithAds = engine::RefTo(*doubled);
        manager->timeText = engine::RefTo(times);
        manager->offlineButton = engine::RefTo(*takeDouble.button);
        manager->offlinePopup = engine::RefTo(*offline.popup);
    }
    return offline;
}

// ---- the parts of the windows laid out by depth (the chest and the fight's results) ----

// A part of a window's content: a box `size` centred across it, its middle `middle` below the
// content's top.
GameObject& ContentPart(GameObject& parent, const char* name, float middle, Vec2 size) {
    return CreateElement(parent, name, RectDef{{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, middle}, size});
}

// A pill button of such a window with a centred label.
engine::Button& PillButton(GameObject& parent, const char* name, float middle, Vec2 size, Color color,
                           const char* label, float labelSize) {
    GameObject& row = ContentPart(parent, name, middle, size);
    AddImage(row, "pill", color);
    engine::Button& button = row.AddComponent<engine::Button>();
    AddText(CreateElement(row, "Label", kPillLabel), label, labelSize, kWhite);
    return button;
}

// A soft light behind a picture.
void Halo(GameObject& parent, float middle, float size, Color color) {
    AddImage(ContentPart(parent, "Halo", middle, {size, size}), "glow", color, false);
}

// ---- the mini-boss chest ----
// The chest window is taller than the plain ones: the laser offer holds a caption, the kind's
// picture and name and two buttons. Its middle is the screen's middle, and the chest stands
// there, so the money chest's burst (made on the popups' canvas, centred on the screen) comes out
// of it.
constexpr float kChestContentHeight = 740.0f;
constexpr float kChestWindowHeight = kContentTop + kChestContentHeight + kContentMargin;
constexpr float kChestMiddle = kChestWindowHeight / 2 - kContentTop;  // in the content, from its top
constexpr float kChestWidth = 440.0f;
constexpr float kChestHeight = kChestWidth * 224.0f / 256.0f;  // the chest looks' proportions

// The kinds a chest can offer, with their names as the offer shows them; each shows its hero's
// own look (hero_templates.cpp names it "hero_" and the kind).
const std::pair<const char*, const char*> kChestLasers[] = {
    {"regular", "REGULAR"}, {"crit", "CRIT"}, {"splash", "SPLASH"}, {"blaster", "BLASTER"}, {"charger", "CHARGER"}};

// The "miniboss" popup: the chest, then the laser offer or the money view (MiniBossWinPopup on
// the popup's object runs the sequence). Every final button, and the close control, ends the
// chest and closes the popup; the close control takes a money chest's amount and declines a
// laser offer (the kind stays on offer in the upgrade panel).
PopupParts BuildChest(GameObject& root) {
    PopupParts chest = BuildPopup(root, MiniBossWinPopup::kPopupName, "MINI-BOSS DEFEATED!", kChestWindowHeight);
    MiniBossWinPopup& reward = chest.popup->Object().AddComponent<MiniBossWinPopup>();
    GameObject& content = *chest.content;
    const auto closing = [&chest](engine::Button& button) { button.AddListener(chest.popup, &Popup::Close); };

    // The chest, pulsing gently, with its open button under it.
    GameObject& chestView = CreateElement(content, "Chest", RectDef::Fill());
    Halo(chestView, kChestMiddle, 620.0f, Color{1.0f, 0.86f, 0.45f, 0.45f});
    const auto chestLook = [&chestView](const char* name, const char* look) {
        GameObject& picture = ContentPart(chestView, name, kChestMiddle, {kChestWidth, kChestHeight});
        AddImage(picture, look, kWhite, false);
        picture.AddComponent<ScaleTweenRegular>();
        return picture.Handle();
    };
    reward.LaserChest = chestLook("LaserChest", "chest_laser");
    reward.GoldChest = chestLook("GoldChest", "chest_gold");
    engine::Button& open = PillButton(chestView, "Open", 612.0f, {560.0f, kRowHeight}, kActionBlue, "OPEN", 58);
    open.Object().AddComponent<ScaleButtonTween>();
    open.AddListener(&reward, &MiniBossWinPopup::OnShowChestClick);

    // The laser offer: the kind's picture and name, taken for a rewarded ad or declined.
    GameObject& offer = CreateElement(content, "Laser", RectDef::Fill());
    AddText(ContentPart(offer, "Caption", 56.0f, {720.0f, 64.0f}), "NEW LASER!", 56, kGold);
    Halo(offer, 222.0f, 400.0f, Color{0.70f, 0.85f, 1.0f, 0.55f});
    engine::Image& picture = AddImage(ContentPart(offer, "Picture", 222.0f, {240.0f, 240.0f}), "", kWhite, false);
    engine::Text& kindName = AddText(ContentPart(offer, "Name", 384.0f, {720.0f, 72.0f}), "", 60, kWhite);
    engine::Button& take =
        PillButton(offer, "Take", 510.0f, {kRowWidth, kRowHeight}, settings_switch::kOnColor, "WATCH AD: GET IT", 52);
    take.AddListener(&reward, &MiniBossWinPopup::UnlockLaser);
    closing(take);
    AdButtonGate::Attach(take);
    engine::Button& decline =
        PillButton(offer, "Decline", 662.0f, {kRowWidth, 104.0f}, settings_switch::kOffColor, "NO, THANKS", 44);
    decline.AddListener(&reward, &MiniBossWinPopup::JustClose);
    closing(decline);

    // The money view: the amount, taken with one press.
    GameObject& cash = CreateElement(content, "Cash", RectDef::Fill());
    AddText(ContentPart(cash, "Caption", 56.0f, {720.0f, 64.0f}), "CHEST OF GOLD!", 56, kGold);
    Halo(cash, 226.0f, 460.0f, Color{1.0f, 0.86f, 0.45f, 0.6f});
    AddImage(ContentPart(cash, "Coin", 226.0f, {220.0f, 220.0f}), "coin", kWhite, false);
    engine::Text& amount = AddText(ContentPart(cash, "Amount", 416.0f, {720.0f, 116.0f}), "$0", 100, kGold);
    engine::Button& takeCash = PillButton(cash, "Take", 620.0f, {kRowWidth, kRowHeight}, kActionBlue, "TAKE", 58);
    takeCash.AddListener(&reward, &MiniBossWinPopup::GetCash);
    closing(takeCash);

    chest.close->RemoveAllListeners();
    chest.close->AddListener(&reward, &MiniBossWinPopup::OnCloseClick);
    closing(*chest.close);

    reward.popupContent = offer.Handle();
    reward.popupCashContent = cash.Handle();
    reward.popupCashText = engine::RefTo(amount);
    reward.chestContent = chestView.Handle();
    reward.openChestButton = open.Object().Handle();
    for (const auto& [kind, title] : kChestLasers)
        reward.laserLooks[kind] = MiniBossWinPopup::LaserLook{engine::Sprite{std::string("hero_") + kind}, title};
    reward.openCashChestEffect = &templates::ChestBurst();
    reward.laserImage = engine::RefTo(picture);
    reward.laserName = engine::RefTo(kindName);
    return chest;
}

// ---- the boss fight's results ----
// Each opens in the "Boss" scene over a fight that has ended or stopped, and each of its buttons
// ends or resumes the fight, so every way out of these windows is a choice: the close control
// takes the plain reward on "win" and gives up on the lose windows. A window closed with no choice
// would leave the player in a fight with no boss, or in stopped time, with nothing to press.
constexpr float kResultCaptionSize = 40.0f;

// "win": the beaten boss's gold (a coin over the amount), taken as it is or doubled for an ad.
PopupParts BuildWin(GameObject& root) {
    constexpr float kContentHeight = 700.0f;
    PopupParts win = BuildPopup(root, WinPopup::kPopupName, "VICTORY!", kContentTop + kContentHeight + kContentMargin);
    WinPopup& result = win.popup->Object().AddComponent<WinPopup>();
    GameObject& content = *win.content;

    Halo(content, 110.0f, 380.0f, Color{1.0f, 0.86f, 0.45f, 0.6f});
    AddImage(ContentPart(content, "Coin", 110.0f, {150.0f, 150.0f}), "coin", kWhite, false);
    engine::Text& amount = AddText(ContentPart(content, "Reward", 250.0f, {720.0f, 116.0f}), "$0", 100, kGold);

    engine::Button& take = PillButton(content, "Take", 410.0f, {kRowWidth, kRowHeight}, kActionBlue, "TAKE", 58);
    take.AddListener(&result, &WinPopup::onWinClose);
    take.AddListener(win.popup, &Popup::Close);

    // The doubled amount sits in its button, under the caption, as on the offline earnings.
    engine::Button& takeDouble =
        PillButton(content, "TakeDouble", 590.0f, {kRowWidth, kRowHeight}, settings_switch::kOnColor, "WATCH AD: TAKE x2",
                   kResultCaptionSize);
    GameObject& caption = *takeDouble.Object().Find("Label");
    caption.GetComponent<engine::RectTransform>()->SetAnchors(Vec2{0, 0.08f}, Vec2{1, 0.5f});
    GameObject& doubledBox = CreateElement(takeDouble.Object(), "Amount", kPillAmount);
    engine::Text& doubled = AddText(doubledBox, "$0", 56, kWhite);
    takeDouble.AddListener(&result, &WinPopup::onWinX2Close);
    takeDouble.AddListener(win.popup, &Popup::Close);
    AdButtonGate::Attach(takeDouble);

    win.close->RemoveAllListeners();
    win.close->AddListener(&result, &WinPopup::onWinClose);
    win.close->AddListener(win.popup, &Popup::Close);

    result.reward = engine::RefTo(amount);
    result.rewardX2 = engine::RefTo(doubled);
    return win;
}

// A lose window: the picture and line of `look`, then the extra life for an ad ("loose") and the
// way home. "loose_again" has no extra life to offer, so it holds the way home only.
struct LooseLook {
    const char* name;
    const char* title;
    const char* picture;     // a look
    Color pictureColor;
    Color haloColor;
    const char* line;        // under the picture
    bool extraLife;          // the window offers the extra life
};

PopupParts BuildLoose(GameObject& root, const LooseLook& look) {
    const float contentHeight = look.extraLife ? 694.0f : 560.0f;
    PopupParts loose = BuildPopup(root, look.name, look.title, kContentTop + contentHeight + kContentMargin);
    LoosePopup& result = loose.popup->Object().AddComponent<LoosePopup>();
    GameObject& content = *loose.content;

    Halo(content, 120.0f, 360.0f, look.haloColor);
    AddImage(ContentPart(content, "Picture", 120.0f, {190.0f, 190.0f}), look.picture, look.pictureColor, false);
    AddText(ContentPart(content, "Line", 300.0f, {720.0f, 110.0f}), look.line, kResultCaptionSize, kWhite);

    if (look.extraLife) {
        // The bubble that keeps the revived hero safe, with the one life it gives.
        AddText(ContentPart(content, "Life", 120.0f, {190.0f, 190.0f}), "+1", 76, kWhite);
        engine::Button& extra = PillButton(content, "ExtraLife", 450.0f, {kRowWidth, kRowHeight}, settings_switch::kOnColor,
                                           "WATCH AD: EXTRA LIFE", 46);
        extra.AddListener(&result, &LoosePopup::onExtraLife);
        extra.AddListener(loose.popup, &Popup::Close);
        AdButtonGate::Attach(extra);
        result.extraLifeButton = extra.Object().Handle();
    }
    // The only way on of "loose_again" is its main button; beside the extra life it steps back.
    engine::Button& giveUp =
        look.extraLife ? PillButton(content, "GiveUp", 602.0f, {kRowWidth, 104.0f}, settings_switch::kOffColor, "GIVE UP", 44)
                       : PillButton(content, "GiveUp", 450.0f, {kRowWidth, kRowHeight}, kActionBlue, "GIVE UP", 58);
    giveUp.AddListener(&result, &LoosePopup::onLooseClose);
    giveUp.AddListener(loose.popup, &Popup::Close);

    loose.close->RemoveAllListeners();
    loose.close->AddListener(&result, &LoosePopup::onLooseClose);
    loose.close->AddListener(loose.popup, &Popup::Close);
    return loose;
}

const LooseLook kLoose{LoosePopup::kPopupName, "YOU WERE HIT!", "shield", Color{0.55f, 0.85f, 1.0f, 1.0f},
                       Color{0.45f, 0.75f, 1.0f, 0.5f}, "Watch an ad to fight on with one extra life", true};
const LooseLook kLooseAgain{LoosePopup::kAgainPopupName, "DEFEATED", "skull", kBannerRed,
                            Color{1.0f, 0.35f, 0.35f, 0.45f}, "Your extra life is used up: this fight is over", false};

// Debug builds add the developer's money button on the dim layer under the window, so the
// window itself looks the same in every build.
#ifdef NDEBUG
constexpr bool kDebugButton = false;
#else
constexpr bool kDebugButton = true;
#endif

// The settings: the sound, vibration, notation and analytics switches, one under the other, then
// EXPORT SAVE and IMPORT SAVE (answered by the "import" popup's SaveTransfer), and in a debug
// build the money button under the window.
PopupParts BuildSettings(GameObject& root) {
    PopupParts settings = BuildPopup(root, "settings", "SETTINGS", WindowHeightFor(6));

    RowParts sound = Row(*settings.content, "Sound", 0, settings_switch::kOnColor, "SOUND: ON");
    SettingsSound& soundSwitch = sound.button->Object().AddComponent<SettingsSound>();
    soundSwitch.text = engine::RefTo(*sound.label);
    soundSwitch.background = engine::RefTo(*sound.image);
    sound.button->AddListener(&soundSwitch, &SettingsSound::ToggleSound);

    RowParts vibration = Row(*settings.content, "Vibration", 1, settings_switch::kOnColor, "VIBRATION: ON");
    SettingsVibration& vibrationSwitch = vibration.button->Object().AddComponent<SettingsVibration>();
    vibrationSwitch.text = engine::RefTo(*vibration.label);
    vibrationSwitch.background = engine::RefTo(*vibration.image);
    vibration.button->AddListener(&vibrationSwitch, &SettingsVibration::ToggleVibration);

    RowParts notation = Row(*settings.content, "Notation", 2, kActionBlue,
                            SettingsNotation::LabelFor(BigIntegerFormatter::Notation::kSuffix));
    notation.label->fontSize = 42;  // its longest reading, "NOTATION: ENGINEERING", on one line
    SettingsNotation& notationSwitch = notation.button->Object().AddComponent<SettingsNotation>();
    notationSwitch.text = engine::RefTo(*notation.label);
    notation.button->AddListener(&notationSwitch, &SettingsNotation::CycleNotation);

    RowParts analytics = Row(*settings.content, "Analytics", 3, settings_switch::kOnColor, "ANALYTICS: ON");
    SettingsAnalytics& analyticsSwitch = analytics.button->Object().AddComponent<SettingsAnalytics>();
    analyticsSwitch.text = engine::RefTo(*analytics.label);
    analyticsSwitch.background = engine::RefTo(*analytics.image);
    analytics.button->AddListener(&analyticsSwitch, &SettingsAnalytics::ToggleAnalytics);

    Row(*settings.content, "ExportSave", 4, kActionBlue, SaveTransfer::kExportLabel);
    Row(*settings.content, "ImportSave", 5, kActionBlue, SaveTransfer::kImportLabel);

    if (kDebugButton) {
        GameObject& panel = *settings.popup->panel.Get();
        GameObject& debug = CreateElement(panel, "DebugMoney",
                                          RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -160}, {kRowWidth, kRowHeight * 0.7f}});
        AddImage(debug, "pill", kActionBlue);
        engine::Button& button = debug.AddComponent<engine::Button>();
        AddText(CreateElement(debug, "Label", kPillLabel), "DEBUG: +999B MONEY", 44, kWhite);
        DebugButton& money = debug.AddComponent<DebugButton>();
        button.AddListener(&money, &DebugButton::onClick);
    }
    return settings;
}

constexpr float kImportMessageHeight = 400.0f;

// The "import" popup, over the settings: what the clipboard's save text would load, or why it
// cannot, over IMPORT (shown only for a text that reads) and CANCEL. Its SaveTransfer also
// answers the settings' EXPORT SAVE and IMPORT SAVE rows, and an import rebuilds the game from
// the new save (ReloadFromSave).
PopupParts BuildImport(engine::Engine& e, GameObject& root, GameObject& settingsContent) {
    PopupParts parts =
        BuildPopup(root, SaveTransfer::kPopupName, "IMPORT SAVE?", WindowHeightFor(2) + kImportMessageHeight);
    SaveTransfer& transfer = parts.popup->Object().AddComponent<SaveTransfer>();
    transfer.popup = engine::RefTo(*parts.popup);
    GameObject& message = CreateElement(*parts.content, "Message",
                                        RectDef{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kRowGap}, {kRowWidth, kImportMessageHeight}});
    transfer.message = engine::RefTo(AddText(message, "", 46, kWhite));
    RowParts confirm = Row(*parts.content, "Import", 0, settings_switch::kOnColor, "IMPORT", kImportMessageHeight);
    RowParts cancel = Row(*parts.content, "Cancel", 1, settings_switch::kOffColor, "CANCEL", kImportMessageHeight);
    transfer.confirm = confirm.button->Object().Handle();
    confirm.button->AddListener(&transfer, &SaveTransfer::ConfirmImport);
    cancel.button->AddListener(&transfer, &SaveTransfer::CancelImport);
    parts.close->AddListener(&transfer, &SaveTransfer::CancelImport);
    transfer.restart = [&e] { ReloadFromSave(e); };

    GameObject* exportRow = settingsContent.Find("ExportSave");
    GameObject* importRow = settingsContent.Find("ImportSave");
    transfer.exportLabel = engine::RefTo(*exportRow->Find("Label")->GetComponent<engine::Text>());
    transfer.importLabel = engine::RefTo(*importRow->Find("Label")->GetComponent<engine::Text>());
    exportRow->GetComponent<engine::Button>()->AddListener(&transfer, &SaveTransfer::Export);
    importRow->GetComponent<engine::Button>()->AddListener(&transfer, &SaveTransfer::AskImport);
    return parts;
}

// The notice that no ad is ready: a dark pill low on the screen, over every popup (built after
// them), that lets presses through; NoAdNotice shows it for a moment.
constexpr float kNoticeWidth = 860.0f;
constexpr float kNoticeHeight = 170.0f;
constexpr float kNoticeFromBottom = 330.0f;
constexpr float kNoticeTextInset = 36.0f;

void BuildNoAdNotice(GameObject& root) {
    GameObject& object = CreateElement(root, "NoAdNotice", RectDef::Fill());
    NoAdNotice& notice = object.AddComponent<NoAdNotice>();
    GameObject& panel = CreateElement(
        object, "Panel", RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -kNoticeFromBottom}, {kNoticeWidth, kNoticeHeight}});
    AddImage(panel, "pill", Color{0.05f, 0.06f, 0.14f, 0.94f}, false);
    GameObject& text = Inset(panel, "Message", kNoticeTextInset);
    notice.message = engine::RefTo(AddText(text, NoAdNotice::kMessage, 44, kWhite));
    notice.panel = panel.Handle();
}

}  // namespace

void BuildPopups(engine::Engine& e) {
    GameObject& root = e.CreateObject("Popups");
    root.AddComponent<engine::Canvas>().sortingOrder = kPopupCanvasOrder;

    // In the order the manager searches them; later ones draw over earlier ones, so the settings,
    // opened from the pause menu, come last.
    std::vector<engine::Ref<Popup>> popups;
    popups.push_back(engine::RefTo(*BuildChest(root).popup));
    popups.push_back(engine::RefTo(*BuildWin(root).popup));
    popups.push_back(engine::RefTo(*BuildLoose(root, kLoose).popup));
    popups.push_back(engine::RefTo(*BuildLoose(root, kLooseAgain).popup));
    popups.push_back(engine::RefTo(*BuildMenu(root).popup));
    popups.push_back(engine::RefTo(*BuildOffline(e, root).popup));
    const PopupParts settings = BuildSettings(root);
    popups.push_back(engine::RefTo(*settings.popup));
    popups.push_back(engine::RefTo(*BuildImport(e, root, *settings.content).popup));

    BuildNoAdNotice(root);

    // Last, so every popup has been made (and created) when the manager closes them all.
    root.AddComponent<PopupManager>().popups = std::move(popups);
    root.AddComponent<EscapeKey>();
}

}  // namespace scenes
