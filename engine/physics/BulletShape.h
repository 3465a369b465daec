#pragma once
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"

namespace rc {

// A Bullet shape built from a collider's description with the object's scale baked in, and the
// mesh arrays it refers to.
class BulletShape {
public:
    // Null when the description makes no shape (a mesh collider without a mesh). A warning is
    // set when a value had to be replaced (a capsule direction out of range).
    static std::unique_ptr<BulletShape> Build(const ColliderShape& desc, Vec3 scale, bool convexOnly, std::string& warning);

    btCollisionShape& shape() { return *shape_; }
    // Fits a sphere or a box built from desc to a new scale in place, as a prop that pulses
    // changes it every frame; false for the other kinds, which are built anew.
    bool Rescale(const ColliderShape& desc, Vec3 scale);
    // The smallest half extent, for continuous collision of fast bodies.
    float minHalfExtent() const { return minHalfExtent_; }

private:
    void BuildTriangles(const CollisionMesh& mesh, Vec3 scale);
    void BuildHull(const CollisionMesh& mesh, Vec3 scale);

    // Declared before shape_: a triangle shape refers to them, so they must outlive it.
    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
    std::unique_ptr<btCollisionShape> shape_;
    float minHalfExtent_ = 0;
    Vec3 builtHalf_{0};  // box: the half extents it was built with, which local scaling multiplies
};

} // namespace rc
