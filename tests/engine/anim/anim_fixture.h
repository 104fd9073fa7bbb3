#pragma once
// A small world for the animator's tests: one object ("Body") with an Animator, and a behaviour
// that writes every hook it gets into the test's log.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace anim_test {

using engine::Animator;
using engine::AnimatorState;

// Logs "<label>:<hook> <state>" ("a1:enter A") for each hook, then runs the test's action for it;
// logs "<label>:freed" when it is freed.
class Recorder : public engine::StateBehaviour {
public:
    Recorder(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}
    ~Recorder() override { log_.push_back(label_ + ":freed"); }

    std::function<void(Animator&)> onEnter, onUpdate, onExit;

    void OnStateEnter(Animator& animator, const AnimatorState& state) override {
        Note("enter", state, onEnter, animator);
    }
    void OnStateUpdate(Animator& animator, const AnimatorState& state) override {
        Note("update", state, onUpdate, animator);
    }
    void OnStateExit(Animator& animator, const AnimatorState& state) override { Note("exit", state, onExit, animator); }

private:
    void Note(const char* hook, const AnimatorState& state, const std::function<void(Animator&)>& action,
              Animator& animator) {
        log_.push_back(label_ + ":" + hook + " " + state.Name());
        if (action) action(animator);
    }

    std::vector<std::string>& log_;
    std::string label_;
};

class AnimatorTest : public ::testing::Test {
protected:
    // A recorder labelled `label` in `state`.
    Recorder& Record(AnimatorState& state, std::string label) {
        return state.AddBehaviour<Recorder>(log, std::move(label));
    }

    // Runs `count` frames and returns what they logged.
    std::vector<std::string> Frames(int count) {
        log.clear();
        eng.RunFrames(count);
        return log;
    }

    // Runs frames until the animator is in `state` (checked after each frame), at most `limit`;
    // returns the number of the frame that entered it, or -1.
    std::int64_t FrameEntering(std::string_view state, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            eng.RunFrame();
            if (animator.IsInState(state)) return eng.GetTime().FrameCount();
        }
        return -1;
    }

    std::vector<std::string> log;  // before the engine: the recorders log into it when they are freed
    engine::Engine eng;
    engine::GameObject& body = eng.CreateObject("Body");
    Animator& animator = body.AddComponent<Animator>();
};

}  // namespace anim_test
