#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace rc {

// Triangle geometry from content. Static meshes collide triangle by triangle; a mesh attached to
// a Rigidbody (dynamic or kinematic) always collides as its convex hull, as does one marked convex.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const CollisionMesh> mesh;  // = none   resource path of a {"kind":"mesh"} file
    bool convex = false;                        // = false  collide as the convex hull

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ShapeKind::Mesh;
        s.mesh = mesh;
        s.convex = convex;
        return s;
    }
};

} // namespace rc
