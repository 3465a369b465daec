/*
 * Works out a rig's place from its target, heading and offset, then moves it there at once or by
 * damping. Place reads the input before the heading, so a turn shows in the same frame.
 */
#include "engine/camera/OrbitalFollow.h"

#include <cmath>

#include "engine/camera/Heading.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace rc {

namespace {

// How much of the residual is left after `damping` seconds: 1%.
constexpr float kLogResidual = 4.6051702f;  // -ln(0.01)

} // namespace

float OrbitalFollow::heading(const Transform& target) const {
    float h = xAxisValue;
    if (bindingMode == OrbitBinding::TargetHeading) h += target.eulerAngles().y;
    return h;
}

void OrbitalFollow::Place(const Transform& target, float deltaTime, const Input* input) {
    if (!xAxisInput.empty() && input) xAxisInputValue = input->GetAxis(xAxisInput);
    xAxisValue = WrapHeading(xAxisValue + xAxisInputValue * xAxisSpeed * deltaTime);

    Vec3 desired = target.position() + QuatFromEulerDegrees({0, heading(target), 0}) * followOffset;
    Vec3 at = desired;
    if (!snap_ && damping > 0) {
        Vec3 now = transform().position();
        // Exponential decay makes the pace independent of the frame rate: with damping 1, a step
        // of 0.5 s leaves 10% of the gap, and two such steps leave 1%.
        at = now + (desired - now) * (1.f - std::exp(-kLogResidual * deltaTime / damping));
    }
    snap_ = false;
    transform().SetPosition(at);
}

} // namespace rc
