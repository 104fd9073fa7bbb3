#pragma once
// A picture that a sprite renderer or an interface image shows, named by its look: a file under
// the game's data/sprites (for example "gem" for data/sprites/gem.png) or a look registered
// with the drawing layer (engine/render/looks.h). The empty sprite shows nothing but the colour
// the drawing layer gives it.

#include <string>

namespace engine {

struct Sprite {
    std::string name;
    [[nodiscard]] bool IsEmpty() const { return name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
