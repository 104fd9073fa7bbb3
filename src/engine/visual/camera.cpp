#include "engine/visual/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/visual/screen.h"

namespace engine {

namespace {

// Cameras in the order they were created. Camera::Main runs many times a frame (every touch that
// begins or ends asks for it), so it walks this short list instead of the whole object tree.
struct CameraList {
    std::vector<Ref<Camera>> cameras;
};

bool Usable(const Camera& camera) {
    const GameObject& object = camera.Object();
    return camera.enabled && object.ActiveInHierarchy() && !object.IsDestroying();
}

Quat UnitRotation(const GameObject& object) { return glm::normalize(object.Rotation()); }

}  // namespace

Camera* Camera::Main(Engine& engine) {
    CameraList* list = engine.FindExtension<CameraList>();
    if (list == nullptr) return nullptr;
    Camera* firstUsable = nullptr;
    for (const Ref<Camera>& ref : list->cameras) {
        Camera* camera = ref.Get();
        if (camera == nullptr || !Usable(*camera)) continue;
        if (camera->Object().CompareTag(kMainCameraTag)) return camera;
        if (firstUsable == nullptr) firstUsable = camera;
    }
    return firstUsable;
}

void Camera::OnCreate() { GetEngine().Extension<CameraList>().cameras.push_back(RefTo(*this)); }

void Camera::OnDestroy() {
    auto& cameras = GetEngine().Extension<CameraList>().cameras;
    const Ref<Camera> self = RefTo(*this);
    std::erase_if(cameras, [&](const Ref<Camera>& ref) { return ref == self; });
}

float Camera::Aspect() const { return GetEngine().Extension<Screen>().Aspect(); }

Vec3 Camera::Position() const { return Object().Position(); }
Vec3 Camera::Forward() const { return UnitRotation(Object()) * Vec3{0, 0, 1}; }
Vec3 Camera::Up() const { return UnitRotation(Object()) * Vec3{0, 1, 0}; }
Vec3 Camera::Right() const { return UnitRotation(Object()) * Vec3{1, 0, 0}; }

Ray Camera::ScreenPointToRay(Vec2 screenPixel) const {
    const Screen& screen = GetEngine().Extension<Screen>();
    const Vec2 size = screen.Size();
    // Pixels grow down, the view's up grows up: flip y on the way to normalised coordinates.
    const float ndcX = 2.0f * screenPixel.x / size.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * screenPixel.y / size.y;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Quat rotation = UnitRotation(Object());
    const Vec3 inView{ndcX * tanHalf * screen.Aspect(), ndcY * tanHalf, 1.0f};
    return Ray{Position(), glm::normalize(rotation * inView)};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPixel) const {
    if (const auto point = ScreenPointToRay(screenPixel).PlaneZPoint(0.0f)) return *point;
    const Vec3 position = Position();
    return {position.x, position.y, 0.0f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    // A point in the camera's own plane has no projection; keep the answer finite.
    const float w = std::abs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
    const Vec2 ndc{clip.x / w, clip.y / w};
    const Vec2 size = GetEngine().Extension<Screen>().Size();
    return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y};
}

float Camera::ViewDepth(Vec3 world) const { return glm::dot(world - Position(), Forward()); }

glm::mat4 Camera::View() const {
    // The camera's own frame is its object's rotation and position; the view undoes both, which
    // keeps any roll or tilt exact (a look-at would need an up hint).
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), Position()) * glm::mat4_cast(UnitRotation(Object()));
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::Projection() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::ViewProjection() const { return Projection() * View(); }

}  // namespace engine
