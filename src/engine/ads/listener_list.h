#pragma once
// Internal to the ad layer: a list of listeners that may change while it is being notified.
// A listener removed during a notification is skipped from then on (its slot is cleared and the
// list compacted once the outermost notification ends); one added during a notification hears
// only later ones. Notifications may nest (a callback that causes another callback).

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace engine {

template <class Listener>
class ListenerList {
public:
    // Adds `listener`; it must not be in the list already.
    void Add(Listener& listener) {
        assert(std::find(entries_.begin(), entries_.end(), &listener) == entries_.end() &&
               "listener is registered already: remove it before adding it again");
        entries_.push_back(&listener);
    }

    // Removes `listener` if it is in the list; safe at any time, also inside Notify.
    void Remove(Listener& listener) {
        const auto it = std::find(entries_.begin(), entries_.end(), &listener);
        if (it == entries_.end()) {
            return;
        }
        if (depth_ > 0) {
            *it = nullptr;
            hasGaps_ = true;
        } else {
            entries_.erase(it);
        }
    }

    // Calls `call(listener)` for every listener present when the notification starts and still
    // present when its turn comes.
    template <class Call>
    void Notify(Call&& call) {
        ++depth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Index, not iterator: an Add inside the call may reallocate the vector.
            if (Listener* listener = entries_[i]) {
                call(*listener);
            }
        }
        if (--depth_ == 0 && hasGaps_) {
            entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
            hasGaps_ = false;
        }
    }

private:
    std::vector<Listener*> entries_;
    int depth_ = 0;
    bool hasGaps_ = false;
};

}  // namespace engine
