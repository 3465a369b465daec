/*
 * Describes the physics components to the type registry, binding content names to member pointers
 * with allowed ranges, and adds the physics service to an engine. The two public functions share
 * no state: one covers what content may set, the other creates the simulation.
 */
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace rc {

namespace {

// Adds the fields common to the colliders and returns the same builder, so the caller can chain
// the type's own fields after them.
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& b, bool Collider::*enabled) {
    return b.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center).Field("enabled", enabled);
}

} // namespace

void RegisterPhysicsTypes(TypeRegistry& types) {
    // Writing through this pointer runs no setter; the world notices the change when it next
    // compares collider settings.
    bool Collider::*enabled = &Collider::enabled_;
    types.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass, FieldRange::Above(0))
        .Field("drag", &Rigidbody::drag, FieldRange::AtLeast(0))
        .Field("angularDrag", &Rigidbody::angularDrag, FieldRange::AtLeast(0))
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity, FieldRange::AtLeast(0))
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
    // Kept in a named variable because ColliderFields takes a non-const reference, which a
    // temporary cannot bind to.
    auto sphere = types.Add<SphereCollider>("SphereCollider");
    ColliderFields(sphere, enabled).Field("radius", &SphereCollider::radius, FieldRange::Above(0));
    auto box = types.Add<BoxCollider>("BoxCollider");
    ColliderFields(box, enabled).Field("size", &BoxCollider::size, FieldRange::AtLeast(0));
    auto capsule = types.Add<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule, enabled)
        .Field("radius", &CapsuleCollider::radius, FieldRange::Above(0))
        .Field("height", &CapsuleCollider::height, FieldRange::AtLeast(0))
        .Field("direction", &CapsuleCollider::direction);
    auto mesh = types.Add<MeshCollider>("MeshCollider");
    ColliderFields(mesh, enabled).Field("mesh", &MeshCollider::mesh).Field("convex", &MeshCollider::convex);
    types.Add<MeshExplosion>("MeshExplosion")
        .Field("pieces", &MeshExplosion::pieces, FieldRange::Between(0, 1000))
        .Field("pieceSize", &MeshExplosion::pieceSize, FieldRange::Above(0))
        .Field("force", &MeshExplosion::force)
        .Field("lifetime", &MeshExplosion::lifetime, FieldRange::AtLeast(0))
        .Field("pieceLook", &MeshExplosion::pieceLook)
        .Field("propLook", &MeshExplosion::propLook)
        .Op("Explode", &MeshExplosion::Explode)
        .Op("Hide", &MeshExplosion::Hide);
}

void InstallPhysics(Engine& engine) {
    // A repeated call changes nothing, so components keep the world they are registered with.
    if (engine.Service<Physics>()) return;
    CollisionMesh::RegisterLoader(engine.resources());
    engine.AddService(std::make_unique<Physics>(engine.log()));
}

} // namespace rc
