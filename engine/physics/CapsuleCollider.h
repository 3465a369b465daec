#pragma once
#include "engine/physics/Collider.h"

namespace rc {

// A capsule along one local axis; height counts both caps, so height <= 2 * radius is a sphere.
// The radius scales by the larger of the other two axes' scale.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // = 0.5
    float height = 2;     // = 2     end to end, unscaled
    int32_t direction = 1; // = 1    0 = x, 1 = y, 2 = z

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ShapeKind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

} // namespace rc
