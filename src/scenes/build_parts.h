#pragma once
// Small helpers and short names the scene builders share.

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/visual/sprite_renderer.h"

namespace scenes {

// The engine's names every scene builder uses, short.
using engine::Color;
using engine::GameObject;
using engine::Template;
using engine::Vec2;
using engine::Vec3;

// A child object of `parent` at `localPosition`, active or not.
inline engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vec3 localPosition = {0, 0, 0},
                                 bool active = true) {
    engine::GameObject& child = parent.GetEngine().CreateObject(std::move(name), &parent);
    child.SetLocalPosition(localPosition);
    child.SetActive(active);
    return child;
}

// A child object of `parent` drawing the look `look` at `size`, in drawing order `order`, tinted
// `color` (white: as painted).
inline engine::GameObject& SpriteChild(engine::GameObject& parent, std::string name, const std::string& look,
                                       engine::Vec2 size, int order, engine::Color color = {}) {
    engine::GameObject& object = Child(parent, std::move(name));
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Sprite{look};
    sprite.size = size;
    sprite.color = color;
    sprite.sortingOrder = order;
    return object;
}

// As SpriteChild, standing at the world point `at`.
inline engine::GameObject& Look(engine::GameObject& parent, std::string name, const std::string& look, engine::Vec2 at,
                                engine::Vec2 size, engine::Color color, int order) {
    engine::GameObject& object = SpriteChild(parent, std::move(name), look, size, order, color);
    object.SetPosition(engine::Vec3{at, 0.0f});
    return object;
}

}  // namespace scenes
