/*
 * Builds the view and projection matrices from the object's transform and lens fields, and
 * converts between screen pixels and world space. Both conversions use the same clamped lens
 * values as the projection, so they match the drawn picture. Nothing is cached; each call reads
 * the current transform.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rc {

namespace {
// A lens that would give a degenerate matrix (zero or negative field, near at or past far) is
// drawn with the nearest usable values instead.
float SafeFov(float fov) { return std::clamp(fov, 1e-3f, 179.f); }
float SafeNear(float n) { return std::max(n, 1e-4f); }
// Near 0.3 with far 0.1 gives a far plane of 0.3003.
float SafeFar(float n, float f) { return std::max(f, SafeNear(n) * 1.001f); }
float SafeAspect(float a) { return a > 1e-6f && std::isfinite(a) ? a : 1.f; }
} // namespace

Camera* Camera::main(Engine& engine) {
    if (GameObject* first = engine.FindWithTag("MainCamera"))
        if (auto* cam = first->GetComponent<Camera>()) return cam;
    // Reached when the first tagged object has no Camera; a later one may.
    for (GameObject* go : engine.FindGameObjectsWithTag("MainCamera"))
        if (auto* cam = go->GetComponent<Camera>()) return cam;
    return nullptr;
}

Mat4 Camera::view() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled object does not distort the view.
    Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projection(float aspect) const {
    return glm::perspectiveLH_NO(SafeFov(fieldOfView) * kDegToRad, SafeAspect(aspect), SafeNear(nearClip),
                                 SafeFar(nearClip, farClip));
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screen) const {
    Vec2 size(screen.x > 0 ? screen.x : 1, screen.y > 0 ? screen.y : 1);
    Vec2 ndc = pixel / size * 2.f - 1.f;
    float tanHalf = std::tan(SafeFov(fieldOfView) * kDegToRad * 0.5f);
    // Left unnormalized with z at 1, so multiplying by the near distance below lands exactly on
    // the near plane.
    Vec3 local(ndc.x * tanHalf * (size.x / size.y), ndc.y * tanHalf, 1);
    const Transform& t = transform();
    Quat rot = t.rotation();
    Ray ray;
    ray.direction = glm::normalize(rot * local);
    ray.origin = t.position() + rot * (local * SafeNear(nearClip));
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
    Vec2 size(screen.x > 0 ? screen.x : 1, screen.y > 0 ? screen.y : 1);
    Vec4 eye = view() * Vec4(world, 1);
    // Returns before the perspective divide, since clip.w equals eye.z here and could be zero.
    if (eye.z <= 0) return Vec3(0, 0, eye.z);
    Vec4 clip = projection(size.x / size.y) * eye;
    Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc + 1.f) * 0.5f * size, eye.z);
}

} // namespace rc
