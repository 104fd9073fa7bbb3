#pragma once
// Comparable bound methods (a component plus one of its methods) and the signal lists built on them.
//
// Two bound methods are equal when they name the same receiver and the same method, so a list can
// remove exactly the entry a caller subscribed. A bound method whose receiver has been destroyed
// is never called: calling it does nothing.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

// The identity of a member function: its type plus its bytes.
class MethodKey {
public:
    MethodKey() : type_(typeid(void)) {}
    template <class M>
    static MethodKey Of(M method) {
        static_assert(std::is_member_function_pointer_v<M>, "MethodKey::Of takes &Class::Method");
        static_assert(sizeof(M) <= sizeof(Bytes), "member pointer larger than expected");
        MethodKey key;
        key.type_ = typeid(M);
        std::memcpy(key.bytes_.data(), &method, sizeof(M));
        return key;
    }
    friend bool operator==(const MethodKey& a, const MethodKey& b) { return a.type_ == b.type_ && a.bytes_ == b.bytes_; }

private:
    using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;
    std::type_index type_;
    Bytes bytes_{};
};

// Returns the handle of a component (defined with Component; declared here to keep this header light).
Ref<Component> RefOf(const Component& component);

template <class... Args>
class BoundMethod {
public:
    // Binds `method` of `receiver`; the receiver must be a live component.
    template <class T>
    BoundMethod(T* receiver, void (T::*method)(Args...))
        : receiver_(RefOf(*receiver)), key_(MethodKey::Of(method)), call_([receiver, method](Args... args) {
              (receiver->*method)(std::forward<Args>(args)...);
          }) {}

    // Calls the method if the receiver still lives; returns whether it was called.
    bool operator()(Args... args) const {
        if (!receiver_.IsAlive()) return false;
        call_(std::forward<Args>(args)...);
        return true;
    }
    [[nodiscard]] bool IsAlive() const { return receiver_.IsAlive(); }
    [[nodiscard]] const Ref<Component>& Receiver() const { return receiver_; }
    friend bool operator==(const BoundMethod& a, const BoundMethod& b) { return a.receiver_ == b.receiver_ && a.key_ == b.key_; }

private:
    Ref<Component> receiver_;
    MethodKey key_;
    std::function<void(Args...)> call_;
};

// An ordered subscriber list. Subscribe appends (duplicates allowed, each runs once per raise);
// Unsubscribe removes the last equal entry; Raise calls a snapshot of the list taken when it
// starts, in subscription order, so handlers may subscribe and unsubscribe freely while it runs.
template <class... Args>
class Signal {
public:
    using Callback = BoundMethod<Args...>;

    // Appends `callback` to the end of the list.
    void Subscribe(Callback callback) {
        auto next = std::make_shared<List>(*list_);
        next->push_back(std::move(callback));
        list_ = std::move(next);
    }
    // Removes the last entry equal to `callback`; a callback not in the list is ignored.
    void Unsubscribe(const Callback& callback) {
        auto it = std::find(list_->rbegin(), list_->rend(), callback);
        if (it == list_->rend()) return;
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
        list_ = std::move(next);
    }
    template <class T>
    void Subscribe(T* receiver, void (T::*method)(Args...)) { Subscribe(Callback(receiver, method)); }
    template <class T>
    void Unsubscribe(T* receiver, void (T::*method)(Args...)) { Unsubscribe(Callback(receiver, method)); }

    // Calls every callback subscribed when the raise starts; entries whose receiver is gone are skipped.
    void Raise(Args... args) const {
        if (list_->empty()) return;
        const std::shared_ptr<const List> snapshot = list_;
        for (const Callback& callback : *snapshot) callback(args...);
    }
    [[nodiscard]] std::size_t Count() const { return list_->size(); }
    void Clear() { list_ = std::make_shared<List>(); }

private:
    using List = std::vector<Callback>;
    // Replaced as a whole on every change, so a raise in progress keeps the list it started with.
    std::shared_ptr<const List> list_ = std::make_shared<List>();
};

}  // namespace engine
