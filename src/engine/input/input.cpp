#include "engine/input/input.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace engine {

const Touch& Input::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "GetTouch: index out of range; check TouchCount() first");
    return Published()[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Published() const {
    if (stale_) {
        touches_.clear();
        for (const Record& r : records_) touches_.push_back(r.touch);
        stale_ = false;
    }
    return touches_;
}

void Input::BeginFrame() {
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::erase_if(records_, [](const Record& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (Record& r : records_) {
        if (r.liftPending) {
            r.liftPending = false;
            r.touch.deltaPosition = r.liftPosition - r.touch.position;
            r.touch.position = r.liftPosition;
            r.touch.phase = r.liftPhase;
        } else {
            r.touch.deltaPosition = Vec2{0, 0};
            r.touch.phase = TouchPhase::Stationary;
        }
    }
    live_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (r.touch.phase != TouchPhase::Ended && r.touch.phase != TouchPhase::Canceled) live_[r.touch.fingerId] = i;
    }
    stale_ = true;
}

Input::Record* Input::Live(int id) {
    const auto found = live_.find(id);
    return found == live_.end() ? nullptr : &records_[found->second];
}

void Input::Down(int id, Vec2 position) {
    if (Live(id) != nullptr) {
        Move(id, position);  // a lift we never heard of: the same touch goes on
        return;
    }
    // A touch of this id that lifted this frame stays listed as Ended beside the new one, so
    // neither the lift nor the press is lost.
    records_.push_back(Record{Touch{id, position, Vec2{0, 0}, TouchPhase::Began}});
    live_[id] = records_.size() - 1;
    stale_ = true;
}

void Input::Move(int id, Vec2 position) {
    Record* r = Live(id);
    if (r == nullptr || position == r->touch.position) return;
    r->touch.deltaPosition += position - r->touch.position;
    r->touch.position = position;
    if (r->touch.phase != TouchPhase::Began) r->touch.phase = TouchPhase::Moved;
    stale_ = true;
}

void Input::Lift(int id, Vec2 position, bool canceled) {
    Record* r = Live(id);
    if (r == nullptr) return;
    const TouchPhase phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    if (r->touch.phase == TouchPhase::Began) {
        // Began must be seen for a whole frame; the lift shows next frame.
        r->liftPending = true;
        r->liftPhase = phase;
        r->liftPosition = position;
    } else {
        r->touch.deltaPosition += position - r->touch.position;
        r->touch.position = position;
        r->touch.phase = phase;
    }
    live_.erase(id);  // lifted: no longer the live touch of its id (a lift pending shows next frame)
    stale_ = true;
}

}  // namespace engine
