#pragma once
// Which interface element a screen point lands on, for the input layer and for tools.
//
// An element catches the pointer when it has a Graphic (Image, Text) with raycastTarget set, or a
// Button. Canvases are tried from the topmost down, and inside a canvas the element drawn last
// (on top) first; hidden elements are never hit. A partly filled image catches on its whole
// rectangle.

#include "engine/core/math.h"

namespace engine {

class Engine;
class GameObject;

// True when `element` catches the pointer (see above); its shown state is not looked at.
[[nodiscard]] bool CatchesPointer(const GameObject& element);

// The topmost shown element under `screenPixel` that catches the pointer, or nullptr.
[[nodiscard]] GameObject* InterfaceElementAt(const Engine& engine, Vec2 screenPixel);

// The object that takes the pointer events of a hit element: the element itself or its nearest
// ancestor with a Button (a press on a button's icon presses the button), up to its canvas;
// when there is none, the element itself.
[[nodiscard]] GameObject& PointerHandlerOf(GameObject& element);

}  // namespace engine
