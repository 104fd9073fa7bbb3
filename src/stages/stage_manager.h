#pragma once
// The stage strip of the idle screen: three boxes for the previous, the current and the next
// stage, and the money counter. It keeps no game state: it mirrors Global's current and highest
// stage through onStageLevelUp and onMaxStageLevelUp, and a press only asks Global to change the
// stage (with `leave`), whose onStageLevelUp then redraws the strip.
//
// The previous box is hidden on stage 1; the next box is locked exactly while the current stage
// is the highest reached. The previous and current boxes are never locked: stepping back is always
// possible, and pressing the current box restarts its stage.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}
class StageBox;

class StageManager : public engine::Component {
public:
    // ---- authored ----
    engine::Ref<engine::Text> moneyText;  // shows Global's money in the short big-number form
    engine::Ref<StageBox> prevStage;
    engine::Ref<StageBox> currentStage;
    engine::Ref<StageBox> nextStage;

    // Becomes the boxes' manager, subscribes the three handlers, mirrors Global and draws the
    // strip and the money counter.
    void OnStart() override;

    // Bus handler of onStageLevelUp: mirrors the current stage and redraws.
    void SetStage(int stage);
    // Bus handler of onMaxStageLevelUp: mirrors the highest stage and redraws.
    void SetMaxStage(int maxStage);
    // Bus handler of onMoneyIncrease and onNotationChanged: the money counter shows Global's money
    // (no "$").
    void onMoneyIncrease();
    // Lays the three boxes out from the mirrored stages.
    void Render();
    // Asks Global to move to `stage`, leaving the current one (its balls vanish without reward).
    void SetGlobalStage(int stage);

    // The mirrored stages.
    [[nodiscard]] int GlobalCurrentStage() const { return globalCurrentStage; }
    [[nodiscard]] int GlobalMaxStage() const { return globalMaxStage; }

private:
    int globalCurrentStage = 1;
    int globalMaxStage = 1;
};
