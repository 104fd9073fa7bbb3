/*
 * Builds a picker that looks up the main camera and physics world on each call, so it follows
 * changes to either. It holds the engine by reference, so the engine must outlive it.
 */
#include "engine/input/world_picker.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/visual/camera.h"

namespace engine {

WorldPicker CameraWorldPicker(Engine& engine) {
    return [&engine](Vec2 screenPixel) -> GameObject* {
        const Camera* camera = Camera::Main(engine);
        PhysicsWorld* world = PhysicsWorld::Find(engine);
        if (camera == nullptr || world == nullptr) return nullptr;
        const Ray ray = camera->ScreenPointToRay(screenPixel);
        const auto hit = world->GetRayIntersection(ray.origin, ray.direction);
        return hit ? &hit->collider->Object() : nullptr;
    };
}

}  // namespace engine
