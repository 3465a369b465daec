#include "engine/camera/FreeLookCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Heading.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace rc {

namespace {

// Cubic Hermite between p0 and p1 with tangents m0 and m1, s in 0..1.
Vec2 Hermite(Vec2 p0, Vec2 m0, Vec2 p1, Vec2 m1, float s) {
    float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * m1;
}

} // namespace

FreeLookCamera::Orbit FreeLookCamera::OrbitAt(float y) const {
    y = std::isfinite(y) ? std::clamp(y, 0.f, 1.f) : 0.5f;
    // A curve through the three orbits in the (radius, height) plane, smooth at the middle one:
    // its tangent there points from the bottom orbit to the top one.
    Vec2 bottom(bottomRig.radius, bottomRig.height);
    Vec2 middle(middleRig.radius, middleRig.height);
    Vec2 top(topRig.radius, topRig.height);
    Vec2 mid = (top - bottom) * 0.5f;
    Vec2 p = y <= 0.5f ? Hermite(bottom, middle - bottom, middle, mid, y * 2)
                       : Hermite(middle, mid, top, top - middle, y * 2 - 1);
    return {p.y, p.x};
}

void FreeLookCamera::UpdateRig(float deltaTime, const Input* input) {
    if (input && !xAxisInput.empty()) xAxisValue += input->GetAxis(xAxisInput) * xAxisSpeed * deltaTime;
    if (input && !yAxisInput.empty()) yAxisValue += input->GetAxis(yAxisInput) * yAxisSpeed * deltaTime;
    xAxisValue = WrapHeading(xAxisValue);
    yAxisValue = std::isfinite(yAxisValue) ? std::clamp(yAxisValue, 0.f, 1.f) : 0.5f;
    if (!follow) return;
    Orbit o = OrbitAt(yAxisValue);
    Vec3 offset = QuatFromEulerDegrees({0, xAxisValue, 0}) * Vec3(0, o.height, -o.radius);
    transform().SetPosition(follow->position() + offset);
    Aim();
}

} // namespace rc
