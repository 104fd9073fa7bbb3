/*
 * Finds a panel's content by a depth-first search for the first RectTransform and switches that
 * object on or off to match isOpen.
 */
#include "panels/panel_box.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace {

engine::GameObject* FirstElement(engine::GameObject& object) {
    if (object.GetComponent<engine::RectTransform>() != nullptr) return &object;
    for (engine::GameObject* child : object.Children())
        if (engine::GameObject* found = FirstElement(*child)) return found;
    return nullptr;
}

}  // namespace

void PanelBox::OnStart() {
    engine::GameObject* content = FirstElement(Object());
    if (content == nullptr) return;
    panel = content->Handle();
    // Uses the flag, so a Toggle made before this step shows now.
    content->SetActive(isOpen);
}

void PanelBox::Toggle() {
    isOpen = !isOpen;
    if (engine::GameObject* content = panel.Get()) content->SetActive(isOpen);
}
