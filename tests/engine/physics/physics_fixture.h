#pragma once
// An engine with its physics world, helpers to place bodies and colliders, and a component that
// logs every contact step it hears as "Receiver:kind:Other".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace physics_test {

using engine::BodyType;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class ContactLog : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(ContactLog&, Collider&)> onTriggerEnter;
    std::function<void(ContactLog&, const Collision&)> onCollisionEnter;
    std::vector<Collision> collisions;  // copies, for the fields
    int* heardWhileDestroying = nullptr;  // counts contacts heard by an object already being destroyed

    void OnTriggerEnter(Collider& other) override {
        Note("trigger-enter", other);
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        Note("collision", *collision.collider);
        collisions.push_back(collision);
        if (onCollisionEnter) onCollisionEnter(*this, collision);
    }

private:
    void Note(const char* kind, const Collider& other) {
        if (Object().IsDestroying() && heardWhileDestroying) ++*heardWhileDestroying;
        if (log) log->push_back(Object().Name() + ":" + kind + ":" + other.Object().Name());
    }
};

// Which body an object gets: none (its colliders sit on static bodies of their own) or a type.
using BodyKind = std::optional<BodyType>;

class PhysicsTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    std::vector<std::string> log;
    int heardWhileDestroying = 0;

    // Whatever a test did, an object being destroyed never hears a contact.
    void TearDown() override { EXPECT_EQ(heardWhileDestroying, 0); }

    // An object at `position` with an optional body and a circle collider of `radius`.
    GameObject& Circle(const std::string& name, Vec2 position, float radius, BodyKind body, bool trigger = false) {
        GameObject& object = engine.CreateObject(name);
        object.SetPosition(Vec3{position.x, position.y, 0.0f});
        if (body) object.AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.type = *body});
        object.AddComponent<engine::CircleCollider2D>(radius).SetTrigger(trigger);
        return object;
    }
    // The same with a box collider of `size`.
    GameObject& Box(const std::string& name, Vec2 position, Vec2 size, BodyKind body, bool trigger = false) {
        GameObject& object = engine.CreateObject(name);
        object.SetPosition(Vec3{position.x, position.y, 0.0f});
        if (body) object.AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.type = *body});
        object.AddComponent<engine::BoxCollider2D>(size).SetTrigger(trigger);
        return object;
    }
    ContactLog& Listen(GameObject& object) {
        auto& listener = object.AddComponent<ContactLog>();
        listener.log = &log;
        listener.heardWhileDestroying = &heardWhileDestroying;
        return listener;
    }
    // Runs frames until `count` more physics steps have run.
    void Steps(int count) {
        const std::int64_t target = world.StepCount() + count;
        while (world.StepCount() < target) engine.RunFrame();
    }
    // The entries of the log that `receiver` heard, in order.
    std::vector<std::string> Heard(const std::string& receiver) const {
        std::vector<std::string> out;
        for (const std::string& entry : log)
            if (entry.starts_with(receiver + ":")) out.push_back(entry);
        return out;
    }
};

}  // namespace physics_test
