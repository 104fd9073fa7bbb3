/*
 * Plays the game through pointer input: it looks up buttons, heroes and bosses in the scene and
 * presses or drags at their screen positions. OnUpdate runs Turn at a fixed interval, and a turn
 * goes by priority: popups, the boss fight, the end of a drag begun the turn before, then heroes,
 * boost and boss for an active strategy, and a purchase last. A step that returns true has used up
 * the turn, so opening a panel, choosing a tab and pressing a button take a turn each. No plan is
 * stored between turns; each one reads from the scene how far things have got.
 */
#include "autoplay/auto_player.h"

#include <algorithm>

#include "ads/ad_button_gate.h"
#include "boss/boss_box.h"
#include "boss/boss_general.h"
#include "boss/choose_laser_box.h"
#include "boss/player_for_boss.h"
#include "core/global.h"
#include "economy/laser_upgrade_box.h"
#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/camera.h"
#include "field/player.h"
#include "income/idle_upgrade_box.h"

namespace autoplay {

namespace {

// Pointer ids of the player's own, apart from a window's fingers (1 up) and scripts' (1000 up).
constexpr int kTapPointer = 900;
constexpr int kDragPointer = 901;

const std::string kSafeArea = "Canvas/SafeArea/";
const std::string kChest = "Popups/miniboss/Panel/Window/Content/";

// The hero line's reach the spread uses: inside the field's 9-unit view, clear of the walls.
constexpr float kSpreadHalfWidth = 3.2f;

// Tests the object's own active flag and not its parents', so a button on a closed panel still
// counts. Offers relies on this to list purchases before their panel is open; Pressable adds the
// check for visibility.
bool ButtonPressable(const engine::GameObject* object) {
    if (object == nullptr || !object->ActiveSelf()) return false;
    const engine::Button* button = object->GetComponent<engine::Button>();
    // A button that needs an ad takes no press while none is ready: its gate only says so.
    return button != nullptr && button->IsInteractable() && !AdButtonGate::HoldsBack(*object);
}

}  // namespace

void AutoPlayer::Setup(engine::InputSystem& input, std::unique_ptr<Strategy> strategy) {
    input_ = &input;
    strategy_ = std::move(strategy);
}

void AutoPlayer::OnUpdate() {
    const double now = GetEngine().GetTime().UnscaledTimeSinceStart();
    // The small tolerance lets a frame count that falls short of the turn's time by a rounding
    // error.
    if (now + 1e-6 < nextTurn_) return;
    // Steps from the planned time and not from now, so a late frame does not shift the later
    // turns. After a long frame the missed turns are made up one per frame.
    nextTurn_ += kTurnSeconds;
    Turn();
}

void AutoPlayer::Turn() {
    if (input_ == nullptr || strategy_ == nullptr || Global::instance == nullptr) return;
    // An ad on screen covers the game, as its card takes every finger in a window; headless it
    // closes by itself once played out.
    if (const engine::AdNetwork* ads = GetEngine().GetServices().ads; ads != nullptr && ads->GetShownAd()) return;
    if (AnswerPopups()) return;
    const bool fight = GetEngine().ActiveSceneName() == BossBox::kFightScene;
    if (fight != inFight_) {
        // A scene load takes the objects under a held finger with it.
        ReleaseDrag();
        // Changed only after ReleaseDrag, which reads the old value: on leaving a fight the active
        // scene is already another one, and this flag alone still tells it to cancel the pointer
        // instead of lifting it there.
        inFight_ = fight;
        // Back on the field the heroes are to be placed again from the first.
        heroesSpread_ = 0;
    }
    if (fight) {
        if (strategy_->PlaysActively()) HoldHeroInFight();
        return;
    }
    // Second half of the drag that SpreadHeroes began: the finger waits halfway, and now goes to
    // dragTo_ and lifts there.
    if (dragDown_) {
        input_->PointerMove(kDragPointer, dragTo_);
        ReleaseDrag();
        return;
    }
    // The first of the three that acts ends the turn, so Buy is reached only when none of them had
    // anything to do.
    if (strategy_->PlaysActively() && (SpreadHeroes() || StartBoost() || FightReadyBoss())) return;
    Buy();
}

// The order of the checks decides which popup is answered first when several are up. A tap that
// cannot be made returns false and leaves the turn to the later steps, except in the chest popup,
// which keeps the turn even then.
bool AutoPlayer::AnswerPopups() {
    const bool active = strategy_->PlaysActively();
    if (Shown("Popups/miniboss/Panel")) {
        if (TapPath(kChest + "Chest/Open")) {
            ++chestsOpened_;
            return true;
        }
        // An active strategy takes the laser and a passive one declines it. Pressable also fails
        // for a button its ad gate holds back, so the choice falls through to the next one instead
        // of repeating a dead press.
        if (active && Pressable(kChest + "Laser/Take")) return TapPath(kChest + "Laser/Take");
        if (Pressable(kChest + "Laser/Decline")) return TapPath(kChest + "Laser/Decline");
        if (Pressable(kChest + "Cash/Take")) return TapPath(kChest + "Cash/Take");
        return true;  // the chest is still coming
    }
    if (Shown("Popups/offline/Panel")) {
        const std::string content = "Popups/offline/Panel/Window/Content/";
        // The doubled reward is tried only when its button would take the press; otherwise the
        // plain one is taken, so the popup does not wait for an ad.
        if (active && Pressable(content + "TakeDouble")) return TapPath(content + "TakeDouble");
        return TapPath(content + "Take");
    }
    if (Shown("Popups/win/Panel")) {
        const std::string content = "Popups/win/Panel/Window/Content/";
        if (active && Pressable(content + "TakeDouble")) return TapPath(content + "TakeDouble");
        return TapPath(content + "Take");
    }
    if (Shown("Popups/loose/Panel")) {
        const std::string content = "Popups/loose/Panel/Window/Content/";
        if (active && Pressable(content + "ExtraLife")) return TapPath(content + "ExtraLife");
        return TapPath(content + "GiveUp");
    }
    if (Shown("Popups/loose_again/Panel")) return TapPath("Popups/loose_again/Panel/Window/Content/GiveUp");
    // A popup the player never asks for (the pause menu, the settings) is closed.
    for (const char* name : {"menu", "settings"}) {
        const std::string panel = std::string("Popups/") + name + "/Panel";
        if (Shown(panel)) return TapPath(panel + "/Window/Close");
    }
    return false;
}

void AutoPlayer::HoldHeroInFight() {
    // The hero runs after the finger; the finger stays under the boss, so the beam keeps on it.
    const PlayerForBoss* hero = GetEngine().FindObjectOfType<PlayerForBoss>();
    const BossGeneral* boss = GetEngine().FindObjectOfType<BossGeneral>();
    if (hero == nullptr) return;
    const engine::Vec3 heroAt = hero->Object().Position();
    // Only the boss's x is used; height and depth stay the hero's, so the finger moves along the
    // hero's own line. Without a boss the target is where the hero stands.
    const engine::Vec3 target{boss != nullptr ? boss->Object().Position().x : heroAt.x, heroAt.y, heroAt.z};
    const auto from = ScreenPointOfWorld(heroAt);
    const auto to = ScreenPointOfWorld(target);
    if (!from || !to) return;
    // The finger goes down on the hero once and stays down across turns, only moving from then on,
    // until ReleaseDrag ends it at the change of scene.
    if (!dragDown_) {
        input_->PointerDown(kDragPointer, *from);
        dragDown_ = true;
    }
    input_->PointerMove(kDragPointer, *to);
}

bool AutoPlayer::SpreadHeroes() {
    std::vector<Player*> heroes;
    for (Player* hero : GetEngine().FindObjectsOfType<Player>())
        if (!hero->bossMode && hero->Object().ActiveInHierarchy()) heroes.push_back(hero);
    // heroesSpread_ counts the heroes already handled, so when it equals their number there is
    // nothing left to place.
    if (heroes.size() == heroesSpread_ || heroes.empty()) return false;
    // One hero a turn, each to its own place along the line, in the order they stand from the left.
    std::sort(heroes.begin(), heroes.end(),
              [](const Player* a, const Player* b) { return a->Object().Position().x < b->Object().Position().x; });
    // The count doubles as the index of the next hero from the left. When there are fewer heroes
    // than were counted, placing starts over at index 0.
    const std::size_t next = heroesSpread_ < heroes.size() ? heroesSpread_ : 0;
    if (heroesSpread_ > heroes.size()) heroesSpread_ = 0;
    const engine::Vec3 at = heroes[next]->Object().Position();
    // Places are spaced evenly from -3.2 to 3.2: three heroes get -3.2, 0 and 3.2. A single hero
    // goes to the middle, which also avoids a division by zero.
    const float slot = heroes.size() == 1 ? 0.0f
                                          : -kSpreadHalfWidth + 2.0f * kSpreadHalfWidth * static_cast<float>(next) /
                                                                    static_cast<float>(heroes.size() - 1);
    const auto from = ScreenPointOfWorld(at);
    const auto to = ScreenPointOfWorld({slot, at.y, at.z});
    // Advanced before the screen points are checked, so a hero without one is passed over and does
    // not block the later steps.
    heroesSpread_ = next + 1;
    if (!from || !to) return false;
    input_->PointerDown(kDragPointer, *from);
    input_->PointerMove(kDragPointer, (*from + *to) * 0.5f);
    dragDown_ = true;
    dragTo_ = *to;
    return true;
}

// Pressable comes first because TapPath checks neither whether the button is interactable nor
// whether its ad gate holds it back.
bool AutoPlayer::StartBoost() { return Pressable(kSafeArea + "Boost") && TapPath(kSafeArea + "Boost"); }

// Takes several turns: open the laser panel, tap the strongest laser, open the boss panel, press
// the fight button. Each call starts from the top and does the first of these still outstanding.
bool AutoPlayer::FightReadyBoss() {
    BossBox* ready = nullptr;
    for (BossBox* card : GetEngine().FindObjectsOfType<BossBox>())
        if (card->button && card->button->IsInteractable() && card->button->Object().ActiveSelf()) {
            ready = card;
            break;
        }
    if (ready == nullptr) return false;
    // The strongest owned laser first: the fight takes the laser in use when it starts.
    std::string strongest = Global::instance->activeLaser;
    // Starts from the laser in use and asks for strictly more damage, so a tie causes no switch.
    // Kinds at level 0 are passed over.
    for (const std::string& kind : Global::instance->lasers)
        if (Global::instance->GetLaserLevel(kind) > 0 &&
            Global::instance->GetLaserDamage(kind) > Global::instance->GetLaserDamage(strongest))
            strongest = kind;
    if (strongest != Global::instance->activeLaser) {
        if (ShowPanel("LaserPanel", "lasers")) return true;
        return TapPath(kSafeArea + "LaserPanel/Lasers/" + strongest);
    }
    if (ShowPanel("BossPanel", "bosses")) return true;
    // The search above looks only at the button's own flag, so a card can be ready while a parent
    // hides it; the turn then goes to Buy.
    if (!ready->button->Object().ActiveInHierarchy()) return false;
    ++bossFights_;
    return Tap(ready->button->Object());
}

std::vector<Offer> AutoPlayer::Offers() const {
    std::vector<Offer> offers;
    for (LaserUpgradeBox* row : GetEngine().FindObjectsOfType<LaserUpgradeBox>()) {
        const auto add = [&](const engine::ObjectHandle& handle, Offer::Kind kind, const BigInteger& price) {
            const engine::GameObject* button = handle.Get();
            if (ButtonPressable(button)) offers.push_back({kind, row->Label(), price, button->Path(), true});
        };
        // The price comes from the row only for a level; a reset and an unlock are listed at 0.
        add(row->upgradeButton, Offer::Kind::LaserLevel, row->Price());
        add(row->resetButton, Offer::Kind::LaserReset, 0);
        add(row->unlockButton, Offer::Kind::LaserUnlock, 0);
    }
    for (IdleUpgradeBox* row : GetEngine().FindObjectsOfType<IdleUpgradeBox>()) {
        const engine::GameObject* button = row->upgradeButton.Get();
        if (ButtonPressable(button)) offers.push_back({Offer::Kind::IdleLevel, row->Name(), row->Price(), button->Path(), false});
    }
    return offers;
}

std::optional<Offer> AutoPlayer::NextPurchase() const {
    if (strategy_ == nullptr) return std::nullopt;
    std::vector<Offer> offers = Offers();
    const double now = GetEngine().GetTime().UnscaledTimeSinceStart();
    // Resets and unlocks are dropped for a passive strategy. For an active one they are dropped
    // for kAdOfferPause seconds after their last press, so an offer that stays on the list is not
    // pressed turn after turn.
    std::erase_if(offers, [&](const Offer& offer) {
        if (offer.kind != Offer::Kind::LaserReset && offer.kind != Offer::Kind::LaserUnlock) return false;
        if (!strategy_->PlaysActively()) return true;
        const auto pressed = adOfferPressed_.find(offer.path);
        return pressed != adOfferPressed_.end() && now < pressed->second + kAdOfferPause;
    });
    const std::optional<std::size_t> chosen = strategy_->Choose(offers);
    // The strategy's index is checked against the filtered list, which may be empty.
    if (!chosen || *chosen >= offers.size()) return std::nullopt;
    return offers[*chosen];
}

// Needs up to three turns, for the panel, the tab and the button. The offer is chosen anew in
// each, so it can change on the way if prices or buttons do.
bool AutoPlayer::Buy() {
    const std::optional<Offer> offer = NextPurchase();
    if (!offer) return false;
    if (ShowPanel("UpgradePanel", "upgrades")) return true;
    const std::string tab = kSafeArea + "UpgradePanel/" + (offer->onLaserTab ? "LasersTab" : "IdleTab");
    const std::string list = kSafeArea + "UpgradePanel/" + (offer->onLaserTab ? "Lasers" : "Idle");
    if (!Shown(list)) return TapPath(tab);
    if (!TapPath(offer->path)) return false;
    if (offer->kind == Offer::Kind::LaserReset || offer->kind == Offer::Kind::LaserUnlock)
        adOfferPressed_[offer->path] = GetEngine().GetTime().UnscaledTimeSinceStart();
    // Counts presses sent, resets and unlocks included, not purchases confirmed by the game.
    ++purchases_;
    return true;
}

// False means either that the panel is already open or that the menu button could not be tapped.
// Callers go on in both cases, and in the second their own checks for visible objects stop them.
bool AutoPlayer::ShowPanel(const std::string& panel, const std::string& menuButton) {
    if (Shown(kSafeArea + panel)) return false;
    return TapPath(kSafeArea + "Menu/" + menuButton);
}

void AutoPlayer::ReleaseDrag() {
    if (!dragDown_) return;
    // dragTo_ is set by SpreadHeroes alone, so a fight's drag has no place to be dropped at and is
    // cancelled. On the field the lift at dragTo_ completes the drag.
    if (inFight_ || GetEngine().ActiveSceneName() == BossBox::kFightScene)
        input_->PointerCancel(kDragPointer);
    else
        input_->PointerUp(kDragPointer, dragTo_);
    dragDown_ = false;
}

bool AutoPlayer::Shown(const std::string& path) const {
    const engine::GameObject* object = GetEngine().Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

bool AutoPlayer::Pressable(const std::string& path) const {
    const engine::GameObject* object = GetEngine().Find(path);
    return object != nullptr && object->ActiveInHierarchy() && ButtonPressable(object);
}

// True means that a tap was sent, not that the button reacted to it.
bool AutoPlayer::TapPath(const std::string& path) {
    const engine::GameObject* object = GetEngine().Find(path);
    return object != nullptr && object->ActiveInHierarchy() && Tap(*object);
}

bool AutoPlayer::Tap(const engine::GameObject& object) {
    const auto rect = engine::ScreenRectOf(object);
    if (!rect) return false;
    const engine::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
    input_->PointerDown(kTapPointer, centre);
    input_->PointerUp(kTapPointer, centre);
    return true;
}

// Gives nothing when the scene has no main camera; the callers then send no pointer input.
std::optional<engine::Vec2> AutoPlayer::ScreenPointOfWorld(engine::Vec3 world) const {
    const engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (camera == nullptr) return std::nullopt;
    return camera->WorldToScreenPoint(world);
}

}  // namespace autoplay
