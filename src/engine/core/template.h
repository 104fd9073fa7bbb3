#pragma once
// Templates: authored descriptions of an object tree that the game instantiates many times
// (a spawned body, a floating number, an effect).
//
// A template is a name and a build function. Instantiate creates the root object, places it, and
// calls `build` with it; build adds components (setting their authored fields) and children. The
// creation steps of the whole tree run after build returns, so every OnCreate sees a finished tree.

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;                          // the root object's name
    std::function<void(GameObject& root)> build;  // adds the root's components and children
};

}  // namespace engine
