#pragma once
// The perspective camera the world is seen through, and the conversions between screen pixels
// and world points that input and the interface rely on.
//
// Conventions. World space: x to the right, y up; the play field lies in the plane z = 0. A
// camera looks along its object's local +z (forward) with its local +y up and local +x to the
// right of the picture; with the identity rotation it looks along world +z, so the scene puts it
// at a negative z (for example (0, 0, -10)) in front of the field, and world +x shows to the
// right, world +y upwards. Any rotation of the object works: the basis turns with it (its scale
// is ignored). The picture fills the whole Screen (see screen.h for pixel coordinates).

#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/visual/ray.h"

namespace engine {

class Engine;

class Camera final : public Component {
public:
    // The tag of the object whose camera is the main one.
    static constexpr const char* kMainCameraTag = "MainCamera";

    // ---- authored settings ----
    float fieldOfView = 60.0f;     // vertical, in degrees (0 < fov < 180)
    float nearClipPlane = 0.3f;    // world units ahead of the camera where the picture begins
    float farClipPlane = 1000.0f;  // ... and where it ends
    Color backgroundColor{0.05f, 0.06f, 0.1f, 1.0f};  // what the drawing layer clears to
    bool enabled = true;           // a disabled camera is never the main one and draws nothing

    // The camera the world is drawn through: the first usable camera (enabled, its object active
    // and not being destroyed) on an object tagged "MainCamera", else the first usable camera,
    // else nullptr. "First" is the order in which cameras ran their creation step.
    [[nodiscard]] static Camera* Main(Engine& engine);

    // Width / height of the engine's Screen.
    [[nodiscard]] float Aspect() const;
    // The camera's world position (its object's).
    [[nodiscard]] Vec3 Position() const;
    // Unit vectors of the camera's view in world space: where it looks, its up and its right.
    [[nodiscard]] Vec3 Forward() const;
    [[nodiscard]] Vec3 Up() const;
    [[nodiscard]] Vec3 Right() const;

    // The ray from the camera's position through a screen pixel (top-left origin, y down; see
    // screen.h). Points off the screen give rays outside the picture, which is fine.
    [[nodiscard]] Ray ScreenPointToRay(Vec2 screenPixel) const;
    // The point on the play plane z = 0 under a screen pixel: where ScreenPointToRay meets z = 0.
    // When that ray never reaches the plane (a camera turned away from it), returns the plane's
    // point facing the camera along z: (camera x, camera y, 0).
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec2 screenPixel) const;
    // The screen pixel a world point shows at. Only meaningful for points ahead of the camera
    // (ViewDepth > 0); points behind it project mirrored.
    [[nodiscard]] Vec2 WorldToScreenPoint(Vec3 world) const;
    // Distance of a world point ahead of the camera along its forward axis (negative: behind it).
    [[nodiscard]] float ViewDepth(Vec3 world) const;

    // World to camera space (camera at the origin looking along +z, +x right, +y up).
    [[nodiscard]] glm::mat4 View() const;
    // Camera space to clip space: left-handed, normalised depth -1 (near) to 1 (far), x and y of
    // the normalised device coordinates in [-1, 1] with +y at the TOP of the screen.
    [[nodiscard]] glm::mat4 Projection() const;
    // Projection() * View(): world points to clip space, for the drawing layer.
    [[nodiscard]] glm::mat4 ViewProjection() const;

    // Creation and destruction steps: the camera joins and leaves the list Main() chooses from.
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace engine
