#include "engine/core/MathTypes.h"

#include <cmath>

namespace rc {

Quat QuatFromEulerDegrees(Vec3 d) {
    Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f) a -= 360.f;
    return a;
}

Vec3 EulerDegreesFromQuat(Quat q) {
    // Rotation matrix of qy*qx*qz; pitch comes from the z axis' y component.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    float sinPitch = -m[2][1];
    sinPitch = std::fmax(-1.f, std::fmin(1.f, sinPitch));
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything in yaw
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

} // namespace rc
