/*
 * Slides an animated object sideways by a fixed step per state update, through the body looked up
 * when the state was entered.
 */
#include "boss/boss_go_left.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"

void BossGoLeft::OnStateEnter(engine::Animator& animator, const engine::AnimatorState& /*state*/) {
    if (engine::Rigidbody2D* body = animator.Object().GetComponent<engine::Rigidbody2D>()) {
        rb = engine::RefTo(*body);
    } else {
        // Drops a body kept from an earlier entry, so updates stop at their null check instead of
        // moving it.
        rb = {};
    }
}

void BossGoLeft::OnStateUpdate(engine::Animator& /*animator*/, const engine::AnimatorState& /*state*/) {
    engine::Rigidbody2D* body = rb.Get();
    if (body == nullptr) return;
    const float step = engine::Time::FixedDeltaTime();
    const engine::Vec2 at = body->Position() + engine::Vec2{isGoRight ? step : -step, 0.0f};
    engine::GameObject& moved = body->Object();
    moved.SetPosition(engine::Vec3{at, moved.Position().z});
}
