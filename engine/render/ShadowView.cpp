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
    v.mapSize = size;
    v.drawn = {0, 0, size, size};
    return v;
}

ShadowView::Texels ShadowView::Covering(Vec2 ndcLo, Vec2 ndcHi, int margin) const {
    const auto texel = [this](float ndc) { return (std::clamp(ndc, -1.f, 1.f) + 1) * 0.5f * static_cast<float>(mapSize); };
    if (!(ndcLo.x <= ndcHi.x && ndcLo.y <= ndcHi.y)) return {};  // nothing, or not a number
    const int x0 = std::max(static_cast<int>(std::floor(texel(ndcLo.x))) - margin, 0);
    const int y0 = std::max(static_cast<int>(std::floor(texel(ndcLo.y))) - margin, 0);
    const int x1 = std::min(static_cast<int>(std::ceil(texel(ndcHi.x))) + margin, mapSize);
    const int y1 = std::min(static_cast<int>(std::ceil(texel(ndcHi.y))) + margin, mapSize);
    return {x0, y0, x1 - x0, y1 - y0};
}

ShadowView ShadowView::Cropped(Texels part) const {
    ShadowView v = *this;
    if (part.empty() || mapSize <= 0) return v;
    v.drawn = part;
    // The part's edges in the face's clip space, moved out to -1 and 1.
    const float perTexel = 2.f / static_cast<float>(mapSize);
    const Vec2 lo(-1 + perTexel * static_cast<float>(part.x), -1 + perTexel * static_cast<float>(part.y));
    const Vec2 half(perTexel * 0.5f * static_cast<float>(part.width), perTexel * 0.5f * static_cast<float>(part.height));
    Mat4 toPart(1);
    toPart[0][0] = 1 / half.x;
    toPart[1][1] = 1 / half.y;
    toPart[3][0] = -(lo.x + half.x) / half.x;
    toPart[3][1] = -(lo.y + half.y) / half.y;
    v.viewProj = toPart * viewProj;
    return v;
}

} // namespace rc
