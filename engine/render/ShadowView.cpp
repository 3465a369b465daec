#include "engine/render/ShadowView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rc {

namespace {

// Casters between the sun and the box (a tall prop just out of view) still throw shadows into it.
constexpr float kCasterReach = 60;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The smallest sphere around the slice of a symmetric frustum between depths n and f, whose
// half-widths per metre of depth are tx (sideways) and ty (up): its centre lies on the axis.
void SliceSphere(float n, float f, float tx, float ty, float& centreDepth, float& radius) {
    const float k = tx * tx + ty * ty;  // squared distance off axis per squared metre of depth
    // The centre that is equally far from the near and far corners, kept inside the slice;
    // past f the far corners alone decide.
    float z = 0.5f * (n + f) * (1 + k);
    if (z > f) z = f;
    centreDepth = z;
    const float toNear = (z - n) * (z - n) + k * n * n;
    const float toFar = (f - z) * (f - z) + k * f * f;
    radius = std::sqrt(std::max(toNear, toFar));
}

} // namespace

ShadowView ShadowView::Fit(const Lens& lens, Vec3 sunDirection, float distance, int mapSize) {
    Vec3 dir = Finite(sunDirection) && glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vec3(0, -1, 0);
    const float n = std::max(lens.nearClip, 1e-3f);
    const float f = std::max(std::min(distance, lens.farClip), n + 0.01f);
    const float ty = std::tan(std::clamp(lens.fieldOfView, 1.f, 179.f) * kDegToRad * 0.5f);
    const float tx = ty * (lens.aspect > 1e-6f && std::isfinite(lens.aspect) ? lens.aspect : 1.f);
    float centreDepth = 0, radius = 0;
    SliceSphere(n, f, tx, ty, centreDepth, radius);
    // A whole number of centimetres: the box's size must not wobble with rounding.
    radius = std::ceil(radius * 100) / 100;

    ShadowView v;
    v.centre = Vec3(lens.cameraToWorld * Vec4(0, 0, centreDepth, 1));
    v.radius = radius;
    const int size = std::max(mapSize, 1);
    v.texelSize = 2 * radius / static_cast<float>(size);

    // The light's rotation about the world's origin, not about the box: texel snapping in it
    // ties the texel grid to the world.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightRotation = glm::lookAtLH(Vec3(0), dir, up);
    Vec3 c = Vec3(lightRotation * Vec4(v.centre, 1));
    c.x = std::floor(c.x / v.texelSize) * v.texelSize;
    c.y = std::floor(c.y / v.texelSize) * v.texelSize;
    const Mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - kCasterReach, c.z + radius);
    v.viewProj = projection * lightRotation;
    return v;
}

} // namespace rc
