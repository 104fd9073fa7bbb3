#include "scenes/interface_parts.h"

#include "engine/ui/rect_transform.h"

namespace scenes {

engine::Image& AddImage(engine::GameObject& object, const char* sprite, engine::Color color, bool catchesPointer) {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.sprite = engine::Sprite{sprite};
    image.color = color;
    image.raycastTarget = catchesPointer;
    return image;
}

engine::Text& AddText(engine::GameObject& object, std::string text, float size, engine::Color color,
                      engine::TextAlignment alignment) {
    engine::Text& label = object.AddComponent<engine::Text>(std::move(text));
    label.fontSize = size;
    label.bold = true;
    label.color = color;
    label.alignment = alignment;
    return label;
}

engine::Text& Label(engine::GameObject& parent, const char* name, RectDef rect, std::string text, float size,
                    engine::Color color, engine::TextAlignment alignment) {
    engine::GameObject& object = CreateElement(parent, name, rect);
    return AddText(object, std::move(text), size, color, alignment);
}

engine::GameObject& Inset(engine::GameObject& parent, const char* name, float inset) {
    engine::GameObject& element = CreateElement(parent, name, RectDef::Fill());
    element.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-2 * inset, -2 * inset};
    return element;
}

engine::GameObject& Backdrop(engine::GameObject& canvas, const char* name) {
    engine::GameObject& backdrop = engine::CreateElement(canvas, name, engine::RectDef::Fill());
    AddImage(backdrop, "", engine::Color{0, 0, 0, 0}, false);
    return backdrop;
}

}  // namespace scenes
