#include "field/gold.h"

#include <glm/geometric.hpp>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "field/coin_tally.h"

namespace {
// Added to the predicted move: covers float rounding and the skin Box2D keeps around an edge, so
// a coin that will just graze a surface counts as meeting it.
constexpr float kSweepMargin = 0.02f;
}  // namespace

void Gold::OnCreate() {
    ++CoinTally::Of(GetEngine()).dropped;
    circle_ = Object().GetComponent<engine::CircleCollider2D>();
    body_ = Object().GetComponent<engine::Rigidbody2D>();
}

void Gold::OnPhysicsStep() {
    if (circle_ == nullptr || body_ == nullptr || !circle_->IsTrigger() || body_->Type() != engine::BodyType::Dynamic) return;
    const std::optional<engine::Bounds2D> bounds = circle_->Bounds();
    if (!bounds) return;

    // The step ahead moves the body by its velocity after this step's gravity and damping
    // (Box2D integrates the velocity first, then the position with it).
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(GetEngine());
    const float dt = engine::Time::FixedDeltaTime();
    const engine::Vec2 velocity =
        (body_->Velocity() + world.Gravity() * (body_->GravityScale() * dt)) / (1.0f + dt * body_->LinearDamping());
    const float speed = glm::length(velocity);
    const engine::Vec2 direction = speed > 0.0f ? velocity / speed : engine::Vec2{0.0f, 0.0f};

    world.CircleCastAll(bounds->Center(), circle_->WorldRadius(), direction, speed * dt + kSweepMargin, hits_,
                        world.CollisionMask(Object().Layer()), engine::QueryTriggers::Ignore);
    for (const engine::PhysicsHit& hit : hits_) {
        if (hit.collider != nullptr && hit.collider->Object().CompareTag("Golder")) {
            TurnSolid();
            return;
        }
    }
}

void Gold::OnDestroy() {
    // A scene load, the destroyer or code takes the coin off the field before it reaches the
    // collector: its value is the player's all the same.
    if (!banked_ && !Bank()) ++CoinTally::Of(GetEngine()).lost;
}

void Gold::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag("Golder")) TurnSolid();
}

std::optional<BigInteger> Gold::Bank() {
    // The game goes on unless its state is gone or going with this coin (the teardown after the
    // quit step, the import of another save): money paid then would land in no save.
    const Global* global = Global::instance;
    if (banked_ || global == nullptr || global->Object().IsDestroying()) return std::nullopt;
    banked_ = true;
    ++CoinTally::Of(GetEngine()).banked;
    return Pay(Object().CompareTag("Diamond"));
}

BigInteger Gold::Pay(bool diamond) {
    const BigInteger price = Global::instance->GetGoldPrice();
    BigInteger amount = diamond ? BigInteger(price * 10) : price;
    Global::instance->AddMoney(amount);
    if (GameEvent* bus = GameEvent::current) bus->CoinBanked(diamond);
    return amount;
}

void Gold::TurnSolid() {
    engine::Collider* own = Object().GetComponent<engine::Collider>();
    if (own != nullptr && own->IsTrigger()) own->SetTrigger(false);
}
