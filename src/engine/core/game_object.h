#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a place in the object tree, a transform
// and the components that give it behaviour.
//
// Objects are made and destroyed only through their engine (Engine::CreateObject, Instantiate,
// Destroy). A raw GameObject& stays valid until the end of the frame it was obtained in; keep an
// ObjectHandle across frames.

#include <memory>
#include <string>
#include <string_view>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

struct Template;

namespace component_lookup {
// `component` as a T, or nullptr. Whether a component's own type is a T never changes, so the
// answer is kept per type (in a small table of each thread, by the type's address) and later
// lookups skip the dynamic_cast of every component that is not one: finding a type among many
// objects costs a table look-up per component, not a walk of its type's bases. A table slot
// taken by another type only costs the cast again.
template <class T>
T* As(Component* component) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        constexpr std::size_t kSlots = 64;
        struct Known {
            const std::type_info* type = nullptr;
            bool isA = false;
        };
        thread_local Known known[kSlots];
        const std::type_info* type = &typeid(*component);
        Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        if (slot.type != type) slot = Known{type, dynamic_cast<T*>(component) != nullptr};
        return slot.isA ? dynamic_cast<T*>(component) : nullptr;
    }
}
}  // namespace component_lookup

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    [[nodiscard]] Engine& GetEngine() const { return *engine_; }
    [[nodiscard]] ObjectHandle Handle() const { return ObjectHandle(engine_, slot_, generation_); }

    // ---- identity ----
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int Layer() const { return layer_; }
    // Sets the layer (0..31; see layers.h).
    void SetLayer(int layer);
    // The names from the root down to this object, joined by '/' ("Canvas/Strip/Next").
    [[nodiscard]] std::string Path() const;
    // The template this object was instantiated from (its root), or nullptr.
    [[nodiscard]] const Template* SourceTemplate() const { return sourceTemplate_; }

    // ---- active state ----
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object (and with it its children); components get OnEnabled/OnDisabled.
    void SetActive(bool active);
    // True once a destroy of this object (or an ancestor) has been requested this frame.
    [[nodiscard]] bool IsDestroying() const { return destroying_; }
    // True when the object survives scene loads.
    [[nodiscard]] bool SurvivesSceneLoads() const;
    // Keeps this object (it must be a root) and its children alive across scene loads.
    void MarkSurviveSceneLoads();

    // ---- tree ----
    [[nodiscard]] GameObject* Parent() const { return parent_; }
    [[nodiscard]] GameObject& Root();
    [[nodiscard]] const std::vector<GameObject*>& Children() const { return children_; }
    // The object's place in the order of making: an object made later has a higher number.
    [[nodiscard]] std::uint64_t CreationOrder() const { return order_; }
    // Moves this object under `parent` (nullptr: the scene root). With keepWorld the object stays
    // where it is on screen; otherwise its local transform is kept.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // The descendant at a relative path of child names ("Strip/Next"), or nullptr.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    // True when `other` is this object or one of its ancestors.
    [[nodiscard]] bool IsChildOf(const GameObject& other) const;

    // ---- transform (positions in world units, rotations as quaternions, scale per axis) ----
    [[nodiscard]] Vec3 LocalPosition() const { return localPosition_; }
    [[nodiscard]] Quat LocalRotation() const { return localRotation_; }
    [[nodiscard]] Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float uniform) { SetLocalScale(Vec3{uniform, uniform, uniform}); }
    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    // The world scale (parents' scales multiplied in; rotation skew is ignored).
    [[nodiscard]] Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    // Moves by `delta` in world space.
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }
    // Turns by Euler angles in degrees about the object's own axes.
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees)); }
    // A local point of this object in world space, and back.
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    // Listener told after any change of this object's world transform (or an ancestor's); the
    // physics layer keeps bodies in step with it. One listener per object.
    void SetTransformListener(std::function<void(GameObject&, bool scaleChanged)> listener);

    // ---- components ----
    // Attaches a new T; its OnCreate runs now (or with its template/scene batch, or when the
    // object first becomes active).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first component of type T (or derived), or nullptr. Components being destroyed are skipped.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = component_lookup::As<T>(c.get())) return t;
        return nullptr;
    }
    // Every component of type T on this object.
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same into `out` (cleared first), which keeps its storage: for lookups every frame.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = component_lookup::As<T>(c.get())) out.push_back(t);
    }
    // The first T on this object or a descendant (depth first), or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Every T on this object and its descendants, depth first (inactive ones too when asked).
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Changes whenever a component is added to this object or asked to be destroyed, so a lookup
    // of its components (GetComponents) can be kept until the number moves.
    [[nodiscard]] std::uint32_t ComponentsVersion() const { return componentsVersion_; }

private:
    friend class Engine;
    GameObject(Engine& engine, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void NotifyTransformChanged(bool scaleChanged);
    void NotifyListeners(bool scaleChanged);
    [[nodiscard]] Vec3 ParentPosition() const;
    // The world transform is computed on demand and kept until this object or an ancestor
    // changes (every change marks the whole subtree), so reading it is cheap at any depth.
    void RefreshWorld() const;
    void InvalidateWorld();

    Engine* engine_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t order_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool surviveSceneLoads_ = false;
    const Template* sourceTemplate_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = kIdentityRotation;
    Vec3 localScale_{1, 1, 1};
    mutable bool worldStale_ = true;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_ = kIdentityRotation;
    mutable Vec3 worldScale_{1, 1, 1};
    std::function<void(GameObject&, bool)> transformListener_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t componentsVersion_ = 0;
};

}  // namespace engine
