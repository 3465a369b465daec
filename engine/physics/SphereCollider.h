#pragma once
#include "engine/physics/Collider.h"

namespace rc {

// A sphere; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // = 0.5   unscaled

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ShapeKind::Sphere;
        s.radius = radius;
        return s;
    }
};

} // namespace rc
