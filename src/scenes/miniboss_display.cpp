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

    const HpBarParts bar = BuildHpBar(panel, RectDef::Box({kBarLeft, 46}, {kBarWidth, 56}),
                                      HpBarDef{.rim = 5, .textWidth = 270, .fontSize = 34, .minFontSize = 24});

    GameObject& timer = CreateElement(panel, "Timer", RectDef{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {kTimerWidth, 88}});
    AddImage(timer, "pill", kPanelInner, false);
    GameObject& clock = CreateElement(timer, "Clock", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {58, 58}});
    AddImage(clock, "clock", kGold, false);
    // The counter's cells are 20 wide (its own markup): the element is scaled up so they read at
    // the size of the other figures, and the digits never jitter as they count.
    GameObject& time = CreateElement(timer, "Time", RectDef{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {84 + 100, 0}, {200, 50}});
    time.SetLocalScale(1.1f);
    engine::Text& timeText = AddText(time, MiniBossSpawner::CounterText(0), 30, kWhite);

    panel.SetActive(false);

    if (MiniBossSpawner* spawner = safeArea.GetEngine().FindObjectOfType<MiniBossSpawner>()) {
        spawner->BossHp = engine::RefTo(bar.fill);
        spawner->BossHpText = engine::RefTo(bar.hp);
        spawner->BossHpAllText = engine::RefTo(bar.hpAll);
        spawner->TimerText = engine::RefTo(timeText);
        spawner->MiniBossHpContainer = panel.Handle();
    }
}

}  // namespace scenes
