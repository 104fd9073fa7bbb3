/*
 * Small helpers put an image or a bold text on an element, and the hit-point bar and the backdrop
 * are put together from them. They keep no state and return references to what they created, so
 * callers can adjust it or attach more components.
 */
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
    // On stretched anchors sizeDelta is added to the parent's size and covers both edges of an
    // axis, hence twice the inset: a rim of 5 makes the fill 10 narrower and 10 lower than the
    // bar.
    element.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-2 * inset, -2 * inset};
    return element;
}

HpBarParts BuildHpBar(engine::GameObject& parent, RectDef rect, const HpBarDef& def) {
    const engine::Color back{0.04f, 0.05f, 0.12f, 1.0f};
    const engine::Color red{0.93f, 0.24f, 0.30f, 1.0f};
    const engine::Color grey{0.80f, 0.83f, 0.95f, 1.0f};
    engine::GameObject& bar = CreateElement(parent, "Bar", rect);
    AddImage(bar, "pill", back, false);
    engine::Image& fill = AddImage(Inset(bar, "Fill", def.rim), "pill", red, false);
    fill.fillMethod = engine::FillMethod::Horizontal;
    // Each text stands on the bar's middle, pinned to it by its pivot.
    const auto beside = [](engine::Vec2 pivot, float x, float width) {
        // Stretched over the bar's height, with a fixed width. At a textWidth of 270 the left
        // number spans -286 to -16 from the middle and the right one 16 to 286, leaving -15 to 15
        // for the slash.
        return RectDef{{0.5f, 0}, {0.5f, 1}, pivot, {x, 0}, {width, 0}};
    };
    engine::Text& hp = Label(bar, "Hp", beside({1, 0.5f}, -16, def.textWidth), "0", def.fontSize, kWhite,
                             engine::TextAlignment::Right);
    Label(bar, "Slash", beside({0.5f, 0.5f}, 0, 30), "/", def.fontSize, grey, engine::TextAlignment::Center);
    engine::Text& hpAll = Label(bar, "HpAll", beside({0, 0.5f}, 16, def.textWidth), "0", def.fontSize, grey,
                                engine::TextAlignment::Left);
    // The slash is left out: it holds no number that could outgrow its width.
    for (engine::Text* text : {&hp, &hpAll}) text->minFontSize = def.minFontSize;
    // These are references to the live components, so the result must not be used once the bar is
    // gone.
    return {fill, hp, hpAll};
}

engine::GameObject& Backdrop(engine::GameObject& canvas, const char* name) {
    engine::GameObject& backdrop = engine::CreateElement(canvas, name, engine::RectDef::Fill());
    // Black at alpha 0: the layer stays invisible until something, such as a tween the caller
    // adds, raises its alpha.
    AddImage(backdrop, "", engine::Color{0, 0, 0, 0}, false);
    return backdrop;
}

}  // namespace scenes
