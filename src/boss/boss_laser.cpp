/*
 * Fills the laser chooser at its start step, making one named entry per laser kind and giving each
 * its kind and icon.
 */
#include "boss/boss_laser.h"

#include "boss/choose_laser_box.h"
#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"
#include "field/laser_manager.h"

void BossLaser::OnStart() {
    const Global* global = Global::instance;
    if (global == nullptr || chooseLaserBox == nullptr) return;
    int index = 0;
    for (const std::string& kind : global->lasers) {
        engine::GameObject& entry = Instantiate(*chooseLaserBox, &Object(), Object().Position());
        entry.SetName(kind);
        // The offset adds to the template's own position: the first entry stays put and the third
        // shifts by 2 * 196 = 392 units at the default spacing.
        if (auto* rect = entry.GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y += static_cast<float>(index++) * rowSpacing;
        LaserManager* heroes = manager.Get();
        if (ChooseLaserBox* box = entry.GetComponent<ChooseLaserBox>())
            box->Setup(kind, heroes != nullptr ? heroes->getLaserImage(kind) : nullptr);
    }
}
