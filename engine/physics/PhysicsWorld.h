#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/MathTypes.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/LayerFilter.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/RaycastHit.h"

namespace rc {

class Collider;
class Log;
class Rigidbody;

// The Bullet side of the physics layer: one dynamics world and a record per registered Rigidbody
// and Collider. Components are read every Sync (fields, enabled and active flags, parents,
// transforms) and the Bullet objects are rebuilt when what they were built from changed, so
// scripts and content can edit anything at any time. Never calls game code.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Log& log);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);

    // Brings Bullet up to date with the components and transforms, without stepping.
    void Sync();
    // Sync, the pending forces, one Bullet step of dt, then dynamic poses back to the transforms.
    void Step(float dt, Vec3 gravity);

    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers);
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask, bool includeTriggers);
    Bounds BoundsOf(const Collider& c) const;

    LayerFilter& filter() { return filter_; }
    // Re-adds the Bullet object that carries c, so the pair filter is asked again.
    void Refilter(const Collider& c);
    void RefilterAll();

    btDispatcher& dispatcher() { return dispatcher_; }
    // The collider slot behind a collision object; childIndex picks the child of a compound.
    static ColliderSlot* SlotOf(const btCollisionObject& object, int childIndex);
    // Velocity of the body a collider belongs to, as it was before the last step (0 if static).
    static Vec3 VelocityOf(const ColliderSlot& slot);
    int objectsInWorld() const { return world_.getNumCollisionObjects(); }

private:
    void SyncCollider(ColliderSlot& s);
    ColliderState Describe(Collider& c) const;
    void Detach(ColliderSlot& s);
    void AddStandalone(ColliderSlot& s);
    void SyncStandalonePose(ColliderSlot& s);
    void MarkDirty(BodySlot& b);
    void RebuildBody(BodySlot& b, const BodyState& want);
    void SyncBodyPose(BodySlot& b);
    void ApplyPending(BodySlot& b, float dt, Vec3 gravity);
    void WriteBack();

    Log& log_;
    // Declaration order is construction order: the world needs all of these, and goes first.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    LayerFilter filter_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    float stepDt_ = 0.02f;
};

} // namespace rc
