#pragma once
#include <memory>

#include "engine/core/MathTypes.h"

namespace rc {

struct MeshData;
using CollisionMesh = MeshData;

enum class ShapeKind { Sphere, Box, Capsule, Mesh };

// The unscaled geometry a collider describes; the physics world scales it by the object's
// lossy scale. Compared field by field to notice edits made by scripts.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0;                            // sphere, capsule
    Vec3 size{0};                                // box
    float height = 0;                            // capsule, caps included
    int direction = 1;                           // capsule axis: 0 = x, 1 = y, 2 = z
    std::shared_ptr<const CollisionMesh> mesh;   // mesh
    bool convex = false;                         // mesh: collide as its convex hull
    bool operator==(const ColliderShape&) const = default;
};

} // namespace rc
