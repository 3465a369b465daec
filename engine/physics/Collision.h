#pragma once
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/ContactPoint.h"

namespace rc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a receiver of OnCollisionEnter/Stay/Exit learns about the OTHER side of the contact.
// gameObject and transform are those of the other side's rigidbody when it has one (a body
// built from child colliders reports its root), else those of the other collider.
// The pointers stay readable for the whole callback even if an earlier callback of the same step
// destroyed the other side (then gameObject->alive() is false).
struct Collision {
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;       // null when the other side is static
    std::vector<ContactPoint> contacts;   // empty on exit; normals point from other to receiver
    Vec3 relativeVelocity{0};             // other's velocity minus the receiver's, before the step
};

} // namespace rc
