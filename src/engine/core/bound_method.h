#pragma once
// Comparable bound methods (a component plus one of its methods) and the signal lists built on them.
//
// Two bound methods are equal when they name the same receiver and the same method, so a list can
// remove exactly the entry a caller subscribed. A bound method whose receiver has been destroyed
// is never called: calling it does nothing.
//
// Subscriptions end with their receiver: when a component's destruction step runs, every signal
// it is subscribed to drops all of its entries (a signal that went first is passed by), so a
// component never unsubscribes just because it is going away.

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

namespace detail {
// What a component keeps of each signal it is subscribed to: a way to take its entries out.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    // Removes every entry whose receiver is `receiver` (a raise in progress keeps its snapshot).
    virtual void DropReceiver(const Ref<Component>& receiver) = 0;
};
// Tells the live component behind `receiver` that it has entries in `core`, so its destruction
// step drops them (defined with Component). Does nothing for a receiver that is gone.
void NoteSubscription(const Ref<Component>& receiver, const std::shared_ptr<SignalCore>& core);
}  // namespace detail

template <class... Args>
class BoundMethod {
public:
    // Binds `method` of `receiver`; the receiver must be a live component.
    template <class T>
    BoundMethod(T* receiver, void (T::*method)(Args...))
        : receiver_(RefOf(*receiver)), key_(MethodKey::Of(method)), call_([receiver, method](Args... args) {
              (receiver->*method)(std::forward<Args>(args)...);
          }) {}
    // Binds any call as an entry of `receiver` known by `key`: equal to another entry of the same
    // receiver and key. For helpers that subscribe on a component's behalf (the receiver's
    // lifetime still bounds the call).
    BoundMethod(const Component& receiver, MethodKey key, std::function<void(Args...)> call)
        : receiver_(RefOf(receiver)), key_(key), call_(std::move(call)) {}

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
// A receiver's destruction step removes all of its entries.
template <class... Args>
class Signal {
public:
    using Callback = BoundMethod<Args...>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Appends `callback` to the end of the list.
    void Subscribe(Callback callback) {
        detail::NoteSubscription(callback.Receiver(), core_);
        auto next = std::make_shared<List>(*core_->list);
        next->push_back(std::move(callback));
        core_->list = std::move(next);
    }
    // Removes the last entry equal to `callback`; a callback not in the list is ignored.
    void Unsubscribe(const Callback& callback) {
        const List& list = *core_->list;
        auto it = std::find(list.rbegin(), list.rend(), callback);
        if (it == list.rend()) return;
        auto next = std::make_shared<List>(list);
        next->erase(next->begin() + (std::distance(it, list.rend()) - 1));
        core_->list = std::move(next);
    }
    template <class T>
    void Subscribe(T* receiver, void (T::*method)(Args...)) { Subscribe(Callback(receiver, method)); }
    template <class T>
    void Unsubscribe(T* receiver, void (T::*method)(Args...)) { Unsubscribe(Callback(receiver, method)); }

    // Calls every callback subscribed when the raise starts; entries whose receiver is gone are skipped.
    void Raise(Args... args) const {
        if (core_->list->empty()) return;
        const std::shared_ptr<const List> snapshot = core_->list;
        for (const Callback& callback : *snapshot) callback(args...);
    }
    [[nodiscard]] std::size_t Count() const { return core_->list->size(); }
    void Clear() { core_->list = std::make_shared<List>(); }

private:
    using List = std::vector<Callback>;
    struct Core final : detail::SignalCore {
        // Replaced as a whole on every change, so a raise in progress keeps the list it started with.
        std::shared_ptr<const List> list = std::make_shared<List>();
        void DropReceiver(const Ref<Component>& receiver) override {
            const auto theirs = [&](const Callback& callback) { return callback.Receiver() == receiver; };
            if (std::none_of(list->begin(), list->end(), theirs)) return;
            auto next = std::make_shared<List>(*list);
            std::erase_if(*next, theirs);
            list = std::move(next);
        }
    };
    // Shared with the subscribed components, which hold it weakly: a signal may go before them.
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace engine
