#pragma once
// Handles: references to objects and components that know whether their target still lives.
//
// Every object and component sits in a slot of its engine's tables; a slot's generation grows
// each time its occupant is freed, so a handle to a freed object resolves to nullptr instead of
// reaching whatever lives in the slot now. Handles are cheap to copy and compare.

#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class Engine;
class GameObject;
class Component;

namespace detail {
GameObject* ResolveObject(const Engine* engine, std::uint32_t index, std::uint32_t generation);
Component* ResolveComponent(const Engine* engine, std::uint32_t index, std::uint32_t generation);
}  // namespace detail

// A reference to a scene object. Get() is the object until its destruction step has run, then nullptr.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(const Engine* engine, std::uint32_t index, std::uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}

    [[nodiscard]] GameObject* Get() const { return engine_ ? detail::ResolveObject(engine_, index_, generation_) : nullptr; }
    // True while the object exists (a destroy request still pending counts as existing).
    [[nodiscard]] bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    GameObject* operator->() const { return Get(); }
    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
        return a.engine_ == b.engine_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    [[nodiscard]] std::uint64_t Key() const { return (static_cast<std::uint64_t>(generation_) << 32) | index_; }

private:
    const Engine* engine_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A reference to a component of type T (or a base of it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const Engine* engine, std::uint32_t index, std::uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}
    // Any ref converts to a ref of a base class.
    template <class U>
    Ref(const Ref<U>& other) : engine_(other.engine_), index_(other.index_), generation_(other.generation_) {
        static_assert(std::is_base_of_v<T, U>, "a Ref converts only to a Ref of a base class");
    }

    // A ref to the same component viewed as T; the caller vouches that it is a T.
    template <class U>
    static Ref StaticCast(const Ref<U>& other) {
        return Ref(other.engine_, other.index_, other.generation_);
    }

    // The component until its destruction step has run (its own or its object's), then nullptr.
    [[nodiscard]] T* Get() const {
        return engine_ ? static_cast<T*>(detail::ResolveComponent(engine_, index_, generation_)) : nullptr;
    }
    [[nodiscard]] bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.engine_ == b.engine_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    template <class U>
    friend class Ref;
    const Engine* engine_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
