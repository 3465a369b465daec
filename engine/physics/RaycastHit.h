#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

class Collider;
class Rigidbody;
class Transform;

// The nearest hit of Physics::Raycast.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};           // surface normal at the hit, world space
    float distance = 0;             // from the ray origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached body, if any
    Transform* transform = nullptr; // the body's transform when there is one, else the collider's
};

} // namespace rc
