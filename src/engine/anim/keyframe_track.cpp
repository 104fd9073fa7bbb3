/*
 * Moves or scales the animator's object by interpolating sorted keys over the state's normalised
 * time. The enter records the base position; the update and the exit ask PassTime for the place in
 * the pass, and Apply writes the value found there. Offsets are added to that base, not to the
 * current position, so they don't pile up from step to step.
 */
#include "engine/anim/keyframe_track.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace engine {

KeyframeTrack::KeyframeTrack(KeyedProperty property, std::vector<Keyframe> keys)
    : property_(property), keys_(std::move(keys)) {
    // ValueAt's binary search needs this order; being stable, the sort keeps keys of equal time as
    // given.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.at < b.at; });
}

Vec3 KeyframeTrack::ValueAt(float at) const {
    if (keys_.empty()) return Vec3{0, 0, 0};
    if (at <= keys_.front().at) return keys_.front().value;
    if (at >= keys_.back().at) return keys_.back().value;
    // The returns above leave `at` strictly between the first and last key, so next - 1 and next
    // both exist. Keys at 0.2 and 0.6 give a quarter of the way at 0.3.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), at, [](float t, const Keyframe& key) { return t < key.at; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.at - a.at;
    return span > 0.0f ? a.value + (b.value - a.value) * ((at - a.at) / span) : b.value;
}

void KeyframeTrack::OnStateEnter(Animator& animator, const AnimatorState& /*state*/) {
    base_ = animator.Object().LocalPosition();
    Apply(animator, 0.0f);
}

void KeyframeTrack::OnStateUpdate(Animator& animator, const AnimatorState& state) {
    Apply(animator, PassTime(animator, state));
}

void KeyframeTrack::OnStateExit(Animator& animator, const AnimatorState& state) {
    Apply(animator, PassTime(animator, state));
}

void KeyframeTrack::Apply(Animator& animator, float at) const {
    if (keys_.empty()) return;
    GameObject& object = animator.Object();
    if (property_ == KeyedProperty::LocalOffset) {
        object.SetLocalPosition(base_ + ValueAt(at));
    } else {
        object.SetLocalScale(ValueAt(at));
    }
}

float KeyframeTrack::PassTime(const Animator& animator, const AnimatorState& state) {
    const float passes = animator.NormalizedTime();
    if (!state.Loops()) return passes;
    // The step that finishes a pass lands exactly on a whole number: it shows the pass's end,
    // not the next pass's start.
    const float within = passes - std::floor(passes);
    // After 2.25 passes this gives 0.25, after 2.0 it gives 1, and at 0, just entered, 0.
    return within == 0.0f && passes > 0.0f ? 1.0f : within;
}

}  // namespace engine
