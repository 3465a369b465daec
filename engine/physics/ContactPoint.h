#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

class Collider;

// One point of a contact, seen from the receiving collider.
struct ContactPoint {
    Vec3 point{0};                    // world position, midway between the two surfaces
    Vec3 normal{0, 1, 0};             // unit, points from the other collider towards this one
    Collider* thisCollider = nullptr; // the receiver's collider
    Collider* otherCollider = nullptr;
    float separation = 0;             // negative while the shapes overlap
};

} // namespace rc
