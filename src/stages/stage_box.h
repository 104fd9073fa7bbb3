#pragma once
// One button of the stage strip: it stands for one stage, shows its number, wears the mini-boss
// look on an unbeaten mini-boss stage, and asks its strip to move there when pressed, unless it
// is locked. A locked box is grey and its pulse (the ScaleTweenRegular on the same object) holds
// still; an unlocked one is white and pulses.
//
// The box's object carries its Image (taken in the creation step, so the strip may lock the box
// before it starts), its Button (taken in the start step, which registers OnClick) and its pulse.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class StageManager;

class StageBox : public engine::Component {
public:
    // Colours of the box's image.
    static constexpr engine::Color kLockedColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color kUnlockedColor{1.0f, 1.0f, 1.0f, 1.0f};

    // ---- authored ----
    engine::Ref<engine::Text> text;  // shows the stage number
    engine::ObjectHandle bossObj;    // the mini-boss look (may be empty: the box then never switches looks)
    engine::ObjectHandle stageObj;   // the plain look

    // Takes the Image on this object.
    void OnCreate() override;
    // Takes the Button on this object and registers OnClick as its click listener.
    void OnStart() override;

    // Makes `mng` the strip this box reports presses to (the strip does this when it starts).
    void SetManager(StageManager* mng);
    // Makes the box stand for `stage`: the text reads its number; with a mini-boss look, that look
    // shows exactly when `stage` is an unbeaten mini-boss stage and the plain look otherwise.
    void SetStage(int stage);
    // Presses are ignored from now on; grey image, pulse held still.
    void Lock();
    // Presses count again; white image, pulse on.
    void UnLock();
    // Shows / hides the box's own object.
    void Show();
    void Hide();
    // Click listener: unless locked, asks the strip to move to this box's stage.
    void OnClick();

    // The stage this box stands for (1 until SetStage).
    [[nodiscard]] int Stage() const { return _stage; }
    [[nodiscard]] bool IsLocked() const { return isLocked; }
    [[nodiscard]] engine::Button* GetButton() const;
    [[nodiscard]] engine::Image* Img() const;

private:
    void SetPulse(bool on);

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> img;
    int _stage = 1;
    bool isLocked = false;
    engine::Ref<StageManager> manager;
};
