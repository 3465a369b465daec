#pragma once
#include "engine/physics/Collider.h"

namespace rc {

// A box; size 1 on an object scaled (4, 0.5, 8) is a 4 x 0.5 x 8 box.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // = 1,1,1   full edge lengths, unscaled

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ShapeKind::Box;
        s.size = size;
        return s;
    }
};

} // namespace rc
