#pragma once
// The engine's vector, rotation and colour types (glm underneath), named in the game's style.

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// Linear RGBA colour, each channel in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    friend Color operator*(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
};

// Component-wise blend from `a` (t = 0) to `b` (t = 1); t is not clamped, so overshooting curves
// overshoot the colour too.
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// A rotation from Euler angles in degrees, applied z, then x, then y (the order a 2D game expects:
// a pure z angle is a turn in the play plane).
inline Quat EulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vec3{0, 1, 0}) * glm::angleAxis(r.x, Vec3{1, 0, 0}) * glm::angleAxis(r.z, Vec3{0, 0, 1});
}

// A rotation whose forward (+z) points along `direction`, keeping world +y as up where it can
// (world -z when `direction` is nearly vertical); identity for a zero direction.
inline Quat LookRotation(Vec3 direction) {
    if (glm::length(direction) < 1e-6f) return kIdentityRotation;
    const Vec3 forward = glm::normalize(direction);
    Vec3 up{0.0f, 1.0f, 0.0f};
    if (std::abs(glm::dot(forward, up)) > 0.999f) up = Vec3{0.0f, 0.0f, -1.0f};
    return glm::quatLookAtLH(forward, up);
}

}  // namespace engine
