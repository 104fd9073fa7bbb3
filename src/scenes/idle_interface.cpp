/*
 * Lays out one canvas: two backdrops directly on it, then a full-size safe-area element that the
 * part builders fill in turn. The order of the calls decides what draws over what.
 */
#include "scenes/idle_interface.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "scenes/interface_parts.h"
#include "scenes/miniboss_display.h"
#include "screen/safe_area.h"
#include "screen/show_fps.h"
#include "stages/mini_boss_opacity_tween.h"
#include "stages/opacity_tween.h"

namespace scenes {

void BuildIdleInterface(engine::Engine& e) {
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The backdrops first, so everything else of the interface draws over them.
    Backdrop(canvas, "NewStageBackdrop").AddComponent<OpacityTween>();
    Backdrop(canvas, "TimeOutBackdrop").AddComponent<MiniBossOpacityTween>();
    // A sibling of the backdrops, not their parent: whatever rectangle this element takes, they
    // keep filling the whole canvas.
    engine::GameObject& safeArea = engine::CreateElement(canvas, "SafeArea", engine::RectDef::Fill());
    safeArea.AddComponent<SafeArea>();
    BuildStageStrip(safeArea);
    BuildMenuButtons(safeArea);
    BuildBoostButton(safeArea);
    BuildMiniBossDisplay(safeArea);
    BuildMenuPanels(safeArea);
    // Last, so what it adds here draws over the strip, buttons and panels.
    BuildStageBanners(e, safeArea);
#ifndef NDEBUG
    e.CreateObject("FrameRate").AddComponent<ShowFPS>();
#endif
}

}  // namespace scenes
