// The mini-boss's HP display: a panel across the top of the field, under the stage strip and the
// corner buttons, with the mini-boss's badge, its bar (the hit points left over the full hit
// points) and the time counter. It catches no pointer, so nothing under it loses a press.

#include "scenes/miniboss_display.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "scenes/interface_parts.h"
#include "stages/mini_boss_spawner.h"

namespace scenes {

namespace {

// ---- the display's measures (canvas units; the strip is 12 + 190, the corner buttons end 18 + 124 under it) ----
constexpr float kTop = 360.0f;
constexpr float kHeight = 112.0f;
constexpr float kMargin = 20.0f;
constexpr float kBarLeft = 116.0f;
constexpr float kBarWidth = 596.0f;
constexpr float kTimerWidth = 300.0f;

const Color kBarBack{0.04f, 0.05f, 0.12f, 1.0f};
const Color kBarFill{0.93f, 0.24f, 0.30f, 1.0f};
const Color kHpWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kHpAllGrey{0.80f, 0.83f, 0.95f, 1.0f};

}  // namespace

void BuildMiniBossDisplay(GameObject& safeArea) {
    GameObject& panel = CreateElement(safeArea, "MiniBossHp", RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, kTop}, {-2 * kMargin, kHeight}});
    AddImage(panel, "rounded", kPanel, false);

    GameObject& badge = CreateElement(panel, "Badge", RectDef::Box({12, 10}, {92, 92}));
    AddImage(badge, "circle", kBossLook, false);
    GameObject& skull = CreateElement(badge, "Skull", RectDef{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {60, 60}});
    AddImage(skull, "skull", kWhite, false);

    Label(panel, "Title", RectDef::Box({kBarLeft + 8, 6}, {kBarWidth - 16, 38}), "MINI-BOSS", 30, kBannerRed,
          engine::TextAlignment::Left);

    GameObject& bar = CreateElement(panel, "Bar", RectDef::Box({kBarLeft, 46}, {kBarWidth, 56}));
    AddImage(bar, "pill", kBarBack, false);
    GameObject& fill = CreateElement(bar, "Fill", RectDef::Fill());
    fill.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-10, -10};
    engine::Image& fillImage = AddImage(fill, "pill", kBarFill, false);
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    // The hit points left and in all, either side of the bar's middle.
    engine::Text& hp = Label(bar, "Hp", RectDef{{0.5f, 0}, {0.5f, 1}, {1, 0.5f}, {-16, 0}, {270, 0}}, "0", 34, kHpWhite,
                             engine::TextAlignment::Right);
    Label(bar, "Slash", RectDef{{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {30, 0}}, "/", 34, kHpAllGrey,
          engine::TextAlignment::Center);
    engine::Text& hpAll = Label(bar, "HpAll", RectDef{{0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {16, 0}, {270, 0}}, "0", 34,
                                kHpAllGrey, engine::TextAlignment::Left);
    for (engine::Text* text : {&hp, &hpAll}) text->minFontSize = 24;

    GameObject& timer = CreateElement(panel, "Timer", RectDef{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {kTimerWidth, 88}});
    AddImage(timer, "pill", kPanelInner, false);
    GameObject& clock = CreateElement(timer, "Clock", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {58, 58}});
    AddImage(clock, "clock", kGold, false);
    // The counter's cells are 20 wide (its own markup): the element is scaled up so they read at
    // the size of the other figures, and the digits never jitter as they count.
    GameObject& time = CreateElement(timer, "Time", RectDef{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {84 + 100, 0}, {200, 50}});
    time.SetLocalScale(1.1f);
    engine::Text& timeText = AddText(time, MiniBossSpawner::CounterText(0), 30, kWhite);
    timeText.fitToWidth = false;

    panel.SetActive(false);

    if (MiniBossSpawner* spawner = safeArea.GetEngine().FindObjectOfType<MiniBossSpawner>()) {
        spawner->BossHp = engine::RefTo(fillImage);
        spawner->BossHpText = engine::RefTo(hp);
        spawner->BossHpAllText = engine::RefTo(hpAll);
        spawner->TimerText = engine::RefTo(timeText);
        spawner->MiniBossHpContainer = panel.Handle();
    }
}

}  // namespace scenes
