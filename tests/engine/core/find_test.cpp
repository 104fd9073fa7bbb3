// Finding components by type: the engine keeps each type's answer until the world's make-up
// changes, so every change that adds or takes away a component, or moves one in the walk order,
// must be seen by the next question.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

class Marker : public Component {
public:
    std::string name;
};
class SpecialMarker final : public Marker {};
class Other : public Component {};

// A mix-in that is not a component: found by a cross-cast from the component.
class Tagged {
public:
    virtual ~Tagged() = default;
};
class TaggedOther : public Other, public Tagged {};

std::vector<std::string> Names(const Engine& e) {
    std::vector<std::string> names;
    for (const Marker* marker : e.FindObjectsOfType<Marker>()) names.push_back(marker->name);
    return names;
}

Marker& Mark(GameObject& object, std::string name) {
    Marker& marker = object.AddComponent<Marker>();
    marker.name = std::move(name);
    return marker;
}

TEST(FindObjectsOfType, EveryChangeOfTheWorldIsSeenByTheNextQuestion) {
    Engine e;
    GameObject& a = e.CreateObject("A");
    GameObject& b = e.CreateObject("B");
    Mark(a, "a");
    Marker& bMark = Mark(b, "b");
    GameObject* child = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, {"a", "b"}},
        {"a component added", [&] { Mark(a, "a2"); }, {"a", "a2", "b"}},
        {"an object made under another",
         [&] {
             child = &e.CreateObject("Child", &a);
             Mark(*child, "child");
         },
         {"a", "a2", "child", "b"}},
        {"moved to another parent: the walk order follows", [&] { child->SetParent(&b); }, {"a", "a2", "b", "child"}},
        {"a component destroyed: gone at once", [&] { e.Destroy(bMark); }, {"a", "a2", "child"}},
        {"the frame frees it", [&] { e.RunFrame(); }, {"a", "a2", "child"}},
        {"an object destroyed takes its subtree at once", [&] { e.Destroy(b); }, {"a", "a2"}},
        {"a new root after the frame", [&] {
             e.RunFrame();
             Mark(e.CreateObject("C"), "c");
         },
         {"a", "a2", "c"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Names(e), step.expected) << step.what;
    }
}

TEST(FindObjectsOfType, DerivedFinalAndCrossCastTypesAreFound) {
    Engine e;
    GameObject& object = e.CreateObject("Mixed");
    Marker& plain = object.AddComponent<Marker>();
    SpecialMarker& special = object.AddComponent<SpecialMarker>();
    object.AddComponent<Other>();
    TaggedOther& tagged = object.AddComponent<TaggedOther>();
    // Asked twice: the second answer comes from what the first learnt of each type.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(e.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&plain, &special})) << pass;
        EXPECT_EQ(e.FindObjectsOfType<SpecialMarker>(), (std::vector<SpecialMarker*>{&special})) << pass;
        EXPECT_EQ(e.FindObjectOfType<Tagged>(), static_cast<Tagged*>(&tagged)) << pass;
        EXPECT_EQ(object.GetComponent<SpecialMarker>(), &special) << pass;
        EXPECT_EQ(e.FindObjectsOfType<Component>().size(), 4u) << pass;
    }
}

}  // namespace
