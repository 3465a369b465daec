/*
 * Turns a collider description and an object scale into a Bullet collision shape. Build picks the
 * shape by kind and bakes the scale into its dimensions or vertices; Rescale refits a sphere or
 * box in place and answers false for the rest. Both record the smallest half extent beside the
 * shape. A triangle shape reads the vertex and index arrays held by the same object, so those must
 * stay unchanged while it lives.
 */
#include "engine/physics/BulletShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/CollisionMesh.h"

namespace rc {

namespace {

// Degenerate sizes still make a valid (tiny) shape, so a zero scale does not break Bullet.
constexpr float kMinExtent = 1e-4f;
// Hulls get a thin margin: Bullet adds it outside the hull, and the default 0.04 is visible.
constexpr float kHullMargin = 0.005f;

float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

} // namespace

// The shape must have been built from the same kind as desc, since desc.kind alone decides the
// downcast.
bool BulletShape::Rescale(const ColliderShape& desc, Vec3 scale) {
    switch (desc.kind) {
    case ShapeKind::Sphere: {
        float r = std::max(desc.radius * MaxAbs(scale), kMinExtent);
        static_cast<btSphereShape&>(*shape_).setUnscaledRadius(r);
        minHalfExtent_ = r;
        return true;
    }
    case ShapeKind::Box: {
        Vec3 half = glm::max(glm::abs(desc.size) * glm::abs(scale) * 0.5f, Vec3(kMinExtent));
        // Dividing by the built half extents keeps repeated calls from compounding: built at 0.5
        // and now wanting 1.5, the scaling is 3. Build holds each component at kMinExtent or more,
        // so the divisor is not zero.
        shape_->setLocalScaling(ToBt(half / builtHalf_));
        minHalfExtent_ = std::min({half.x, half.y, half.z});
        return true;
    }
    default:
        return false;
    }
}

std::unique_ptr<BulletShape> BulletShape::Build(const ColliderShape& desc, Vec3 scale, bool convexOnly, std::string& warning) {
    auto out = std::make_unique<BulletShape>();
    Vec3 absScale = glm::abs(scale);
    switch (desc.kind) {
    case ShapeKind::Sphere: {
        float r = std::max(desc.radius * MaxAbs(scale), kMinExtent);
        out->shape_ = std::make_unique<btSphereShape>(r);
        out->minHalfExtent_ = r;
        break;
    }
    case ShapeKind::Box: {
        Vec3 half = glm::max(glm::abs(desc.size) * absScale * 0.5f, Vec3(kMinExtent));
        out->shape_ = std::make_unique<btBoxShape>(ToBt(half));
        out->minHalfExtent_ = std::min({half.x, half.y, half.z});
        out->builtHalf_ = half;
        break;
    }
    case ShapeKind::Capsule: {
        int axis = desc.direction;
        if (axis < 0 || axis > 2) {
            warning = "capsule direction " + std::to_string(axis) + " is not 0, 1 or 2; using 1 (y)";
            axis = 1;
        }
        float radial = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
        float r = std::max(desc.radius * radial, kMinExtent);
        // The caps' 2 * r comes off the full height: radius 0.5 and height 2 at scale 1 leave a
        // cylinder of 1. Along y at scale (3, 1, 1), r is 1.5 and 2 - 3 is clamped to 0, a sphere.
        float cylinder = std::max(0.f, desc.height * absScale[axis] - 2 * r);
        if (axis == 0)
            out->shape_ = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
            out->shape_ = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            out->shape_ = std::make_unique<btCapsuleShape>(r, cylinder);
        out->minHalfExtent_ = r;
        break;
    }
    case ShapeKind::Mesh: {
        if (!desc.mesh || desc.mesh->triangles.empty()) return nullptr;
        // Bullet's BVH triangle shape is meant for static objects, so convexOnly forces the hull
        // whatever desc asks for. Meshes take the signed scale, so a negative one mirrors the
        // vertices.
        if (desc.convex || convexOnly)
            out->BuildHull(*desc.mesh, scale);
        else
            out->BuildTriangles(*desc.mesh, scale);
        break;
    }
    }
    return out;
}

void BulletShape::BuildTriangles(const CollisionMesh& mesh, Vec3 scale) {
    vertices_.reserve(mesh.vertices.size() * 3);
    for (Vec3 v : mesh.vertices) {
        Vec3 s = v * scale;
        vertices_.insert(vertices_.end(), {s.x, s.y, s.z});
    }
    indices_.assign(mesh.triangles.begin(), mesh.triangles.end());
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh.triangleCount());
    // Bullet keeps these raw pointers without copying, so both vectors are filled first and must
    // not reallocate afterwards.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>();
    meshInterface_->addIndexedMesh(part, PHY_INTEGER);
    shape_ = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
    minHalfExtent_ = 0;  // static only: never swept
}

void BulletShape::BuildHull(const CollisionMesh& mesh, Vec3 scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    Vec3 lo(0), hi(0);
    bool first = true;
    for (uint32_t index : mesh.triangles) {  // only referenced vertices belong to the shape
        Vec3 s = mesh.vertices[index] * scale;
        // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
        // points.
        hull->addPoint(ToBt(s), false);
        lo = first ? s : glm::min(lo, s);
        hi = first ? s : glm::max(hi, s);
        first = false;
    }
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    Vec3 half = (hi - lo) * 0.5f;
    // A flat mesh has a zero half extent on one axis; the floor keeps the result positive.
    minHalfExtent_ = std::max(std::min({half.x, half.y, half.z}), kMinExtent);
    shape_ = std::move(hull);
}

} // namespace rc
