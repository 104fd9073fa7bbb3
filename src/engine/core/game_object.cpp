/*
 * Keeps each object's place in the tree and derives from it whether the object is active in the
 * hierarchy and where it stands in the world. The active state is pushed down the subtree at once,
 * while the world transform is only marked stale and worked out on the next read. The transform
 * setters store local values, mark the subtree stale and then tell the listeners. Changes of
 * activity, parent or components are handed to the engine once the object's own fields are up to
 * date.
 */
#include "engine/core/game_object.h"

#include <cassert>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/layers.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// Frees the components, which are owned here; children are plain pointers and are not freed with
// their parent.
GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < kLayerCount && "SetLayer: layers are numbered 0 to 31");
    layer_ = layer;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

GameObject& GameObject::Root() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

bool GameObject::SurvivesSceneLoads() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->surviveSceneLoads_;
}

// The flag is stored on the root because SurvivesSceneLoads reads it only there, so an object
// moved under another root follows that root's flag.
void GameObject::MarkSurviveSceneLoads() { Root().surviveSceneLoads_ = true; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    // Under an inactive parent the object's own flag changes but its state in the hierarchy does
    // not, so the engine is not told.
    if (was == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        engine_->OnActivated(*this);
    } else {
        engine_->OnDeactivated(*this);
    }
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (GameObject* child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    assert((parent == nullptr || !parent->IsChildOf(*this)) && "SetParent: an object cannot go under its own subtree");
    // Read before the links change: world values are worked out through parent_, so later reads
    // would give the new place.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    GameObject* old = parent_;
    if (old) std::erase(old->children_, this);
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    InvalidateWorld();
    engine_->OnReparented(*this, old);
    if (keepWorld) {
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent of scale 4 becomes local 0.5. An axis on which the parent's
        // scale is 0 cannot be divided, so it takes the world scale as it is.
        localScale_ = Vec3{parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
        localRotation_ = parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation;
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        // Drops any world value cached since the links changed, so activation steps below read the
        // final transform.
        InvalidateWorld();
    }
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) {
        if (activeInHierarchy_) {
            engine_->OnActivated(*this);
        } else {
            engine_->OnDeactivated(*this);
        }
    }
    // With keepWorld the world scale is meant to stay the same, so listeners are told only of a
    // move.
    NotifyTransformChanged(!keepWorld);
}

GameObject* GameObject::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->IsDestroying() || child->name_ != first) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name: if this one lacks the rest of the path, the search goes on to
        // the next match.
        if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject& other) const {
    for (const GameObject* p = this; p != nullptr; p = p->parent_)
        if (p == &other) return true;
    return false;
}

// ---- transform ----

void GameObject::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    NotifyTransformChanged(false);
}

void GameObject::SetLocalRotation(Quat rotation) {
    localRotation_ = glm::normalize(rotation);
    NotifyTransformChanged(false);
}

void GameObject::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    NotifyTransformChanged(true);
}

// Refreshes stale ancestors first, then combines their cached values with the local ones. With no
// rotation, local x 1 under a parent at x 10 with scale 2 gives world x 12.
void GameObject::RefreshWorld() const {
    if (!worldStale_) return;
    if (parent_ != nullptr) {
        parent_->RefreshWorld();
        // The parent's TransformPoint of the local position, its rotation and scale applied.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
}

void GameObject::InvalidateWorld() {
    // A stale object's subtree is stale already: refreshing any descendant refreshes its
    // ancestors first, so none of them can be fresh below a stale one.
    if (worldStale_) return;
    worldStale_ = true;
    for (GameObject* child : children_) child->InvalidateWorld();
}

Vec3 GameObject::Position() const {
    RefreshWorld();
    return worldPosition_;
}

Quat GameObject::Rotation() const {
    RefreshWorld();
    return worldRotation_;
}

Vec3 GameObject::LossyScale() const {
    RefreshWorld();
    return worldScale_;
}

void GameObject::SetPosition(Vec3 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    NotifyTransformChanged(false);
}

void GameObject::SetRotation(Quat rotation) {
    // Undoes the parent's rotation, so that RefreshWorld's parent times local gives `rotation`
    // back.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
    NotifyTransformChanged(false);
}

Vec3 GameObject::TransformPoint(Vec3 local) const { return Position() + Rotation() * (LossyScale() * local); }

// Reverses TransformPoint step by step: position, rotation, then scale. For an unrotated object at
// x 10 with scale 2, world x 14 gives local x 2; an axis of scale 0 gives 0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    const Vec3 scale = LossyScale();
    const Vec3 unrotated = glm::inverse(Rotation()) * (world - Position());
    return Vec3{scale.x != 0 ? unrotated.x / scale.x : 0.0f, scale.y != 0 ? unrotated.y / scale.y : 0.0f,
                scale.z != 0 ? unrotated.z / scale.z : 0.0f};
}

void GameObject::SetTransformListener(std::function<void(GameObject&, bool)> listener) {
    transformListener_ = std::move(listener);
}

void GameObject::NotifyTransformChanged(bool scaleChanged) {
    InvalidateWorld();  // the whole subtree, before any listener reads a position
    NotifyListeners(scaleChanged);
}

// Tells this object's listener before its descendants', all with the same flag. A listener must
// not add or remove children of the objects being walked, since the loop runs over the live list.
void GameObject::NotifyListeners(bool scaleChanged) {
    if (transformListener_) transformListener_(*this, scaleChanged);
    for (GameObject* child : children_) child->NotifyListeners(scaleChanged);
}

// ---- components ----

void GameObject::Attach(std::unique_ptr<Component> component) {
    assert(!destroying_ && "AddComponent: the object is being destroyed");
    Component& ref = *component;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    // Comes last, so a creation step run from here already finds the component on its object.
    engine_->RegisterComponent(*this, ref);
}

}  // namespace engine
