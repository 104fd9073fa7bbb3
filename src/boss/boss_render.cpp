/*
 * Builds the card grid in one pass over the roster: an even index opens a new row under the list,
 * and the card for that index and the one after it, if there is one, become children of that row.
 * Templates are placed at their parent's position first and then shifted by their row or column.
 */
#include "boss/boss_render.h"

#include <string>

#include "boss/boss_box.h"
#include "boss/global_boss_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"

namespace {

void Shift(engine::GameObject& object, float x, float y) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.x += x;
        rect->anchoredPosition.y += y;
    }
}

}  // namespace

void BossRender::OnStart() {
    const GlobalBossManager* roster = GlobalBossManager::instance;
    if (roster == nullptr || box == nullptr || row == nullptr) return;
    engine::GameObject* current = nullptr;
    int rows = 0;
    for (std::size_t i = 0; i < roster->bosses.size(); ++i) {
        if (i % kCardsPerRow == 0) {
            current = &Instantiate(*row, &Object(), Object().Position());
            current->SetName("Row" + std::to_string(++rows));
            // The counter was raised just above, so row 1 shifts by 0 and row 3 by 2 x 264 = 528
            // at the default spacing.
            Shift(*current, 0, static_cast<float>(rows - 1) * rowSpacing);
        }
        const BossBoxSO& record = roster->bosses[i];
        engine::GameObject& card = Instantiate(*box, current, current->Position());
        card.SetName(record.name);
        // Index 3 falls in column 1 and moves by 504 at the default spacing; index 2 stays put.
        Shift(card, static_cast<float>(i % kCardsPerRow) * columnSpacing, 0);
        if (BossBox* boss = card.GetComponent<BossBox>()) boss->Setup(record);
    }
}
