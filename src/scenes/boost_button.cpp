// The gold boost button of the idle screen: a gold pill at the top-left corner under the stage
// strip, facing the settings button across the field, and clear of the balls' drop point in the
// middle. Its texts and its length badge come from the gold boost's record (data/boosts.json).

#include <string>

#include <fmt/format.h>

#include "ads/ad_button_gate.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "income/boost_manager.h"
#include "income/boost_x2_button.h"
#include "scenes/interface_parts.h"
#include "screen/scale_button_tween.h"

namespace scenes {

namespace {

// ---- measures (canvas units): the strip is 190 tall, 12 from the top and the sides ----
constexpr float kStripBottom = 12.0f + 190.0f;
constexpr float kGap = 18.0f;  // as the settings button's, so the two line up
constexpr float kSideMargin = 20.0f;
constexpr float kWidth = 336.0f;  // ends left of the drop point's 360-wide lane in the middle
constexpr float kHeight = 124.0f;
constexpr float kRim = 8.0f;
constexpr float kCoinSize = 80.0f;
constexpr float kTextLeft = 112.0f;
constexpr float kTextWidth = kWidth - kTextLeft - 18.0f;  // "GOLD INCOME" stays on one line

const Color kRimGold{1.0f, 0.70f, 0.18f, 1.0f};
const Color kGlowGold{1.0f, 0.78f, 0.25f, 0.85f};
const Color kShineGold{1.0f, 0.90f, 0.45f, 1.0f};
const Color kBadgeGreen{0.25f, 0.75f, 0.35f, 1.0f};
const Color kBadgeRed{0.86f, 0.22f, 0.32f, 1.0f};

// The texts of the gold boost's record, or the game's own when there is none.
struct Texts {
    std::string title = "GOLD x2";
    std::string sub = "WATCH AD";
    std::string length = "5 MIN";
};

std::string LengthText(int seconds) {
    if (seconds >= 60 && seconds % 60 == 0) return fmt::format("{} MIN", seconds / 60);
    return fmt::format("{} SEC", seconds);
}

Texts TextsOfTheGoldBoost() {
    Texts texts;
    const BoostManager* boosts = BoostManager::instance;
    if (boosts == nullptr) return texts;
    for (const BoostBoxSO& record : boosts->boostsSO) {
        if (record.type != BoostX2Button::kBoostType) continue;
        if (!record.title.empty()) texts.title = record.title;
        if (!record.subText.empty()) texts.sub = record.subText;
        texts.length = LengthText(record.duration);
        break;
    }
    return texts;
}

}  // namespace

void BuildBoostButton(GameObject& safeArea) {
    const Texts texts = TextsOfTheGoldBoost();
    // Centred pivot: the pulse breathes about the middle of the button.
    GameObject& boost = CreateElement(
        safeArea, "Boost",
        RectDef{{0, 0}, {0, 0}, {0.5f, 0.5f}, {kSideMargin + kWidth / 2, kStripBottom + kGap + kHeight / 2}, {kWidth, kHeight}});
    AddImage(boost, "pill", kRimGold);
    boost.AddComponent<engine::Button>();
    boost.AddComponent<ScaleButtonTween>();
    BoostX2Button& button = boost.AddComponent<BoostX2Button>();

    // While the boost runs: a warm halo and a lit rim over the one the button greys (both under
    // the face, which covers their middle).
    constexpr float kHalo = 110.0f;
    GameObject& glow = CreateElement(boost, "Glow", RectDef::Fill());
    glow.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{kHalo, kHalo};
    AddImage(glow, "glow", kGlowGold, false);
    AddImage(Inset(glow, "Rim", kHalo / 2), "pill", kRimGold, false);
    glow.SetActive(false);

    AddImage(Inset(boost, "Face", kRim), "pill", kPanel, false);

    GameObject& coin =
        CreateElement(boost, "Coin", RectDef{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {kRim + 10 + kCoinSize / 2, -4}, {kCoinSize, kCoinSize}});
    // While the boost runs: a ring of light around the coin, with two glints.
    GameObject& shine = CreateElement(coin, "Shine", RectDef::Fill());
    shine.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{44, 44};
    AddImage(shine, "ring", kShineGold, false);
    AddImage(CreateElement(shine, "Glint", RectDef{{1, 0}, {1, 0}, {0.5f, 0.5f}, {-18, 16}, {30, 30}}), "star", kShineGold, false);
    AddImage(CreateElement(shine, "Glint2", RectDef{{0, 1}, {0, 1}, {0.5f, 0.5f}, {16, -14}, {20, 20}}), "star", kShineGold, false);
    shine.SetActive(false);
    AddImage(CreateElement(coin, "Face", RectDef::Fill()), "coin", kWhite, false);
    GameObject& times = CreateElement(coin, "Times", RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {50, 30}});
    AddImage(times, "pill", kBadgeRed, false);
    AddText(times, "x2", 22, kWhite);

    GameObject& title = CreateElement(boost, "Title", RectDef::Box({kTextLeft, 22}, {kTextWidth, 48}));
    engine::Text& titleText = AddText(title, texts.title, 40, kGold, engine::TextAlignment::Left);
    GameObject& sub = CreateElement(boost, "Sub", RectDef::Box({kTextLeft, 72}, {kTextWidth, 32}));
    engine::Text& subText = AddText(sub, texts.sub, 24, kWhite, engine::TextAlignment::Left);

    // The boost's length on a badge over the top-right of the rim, shown while it can be started.
    GameObject& mins = CreateElement(boost, "Mins", RectDef{{1, 0}, {1, 0}, {1, 0.5f}, {-18, 4}, {96, 36}});
    AddImage(mins, "pill", kBadgeGreen, false);
    engine::Text& minsText = AddText(mins, texts.length, 22, kWhite);

    button.title = engine::RefTo(titleText);
    button.sub = engine::RefTo(subText);
    button.mins = engine::RefTo(minsText);
    button.effect = glow.Handle();
    button.effect2 = shine.Handle();
    // Last, so its catcher lies over every part of the button.
    AdButtonGate::Attach(*boost.GetComponent<engine::Button>());
}

}  // namespace scenes
