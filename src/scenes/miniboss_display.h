#pragma once
// The mini-boss fight's HP display of the idle screen (miniboss_display.cpp).

namespace engine {
class GameObject;
}

namespace scenes {

// Adds the mini-boss's HP display to `safeArea`, under the strip and the corner buttons: the bar
// with the hit points left and in all, and the time counter. Hidden until a mini-boss stage; the
// field's MiniBossSpawner (built before the interface) is handed its pieces, and shows it.
void BuildMiniBossDisplay(engine::GameObject& safeArea);

}  // namespace scenes
