#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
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
// and Collider. The Bullet objects are rebuilt when what they were built from changed, so
// scripts and content can edit anything at any time. What depends on the hierarchy (poses,
// scales, parents, active flags) is redone only for transforms that reported a change; the
// components' own fields are plain values, compared at every step. Bodies sleep as Bullet's do
// and are woken by forces, velocity writes, teleports, setting changes, contacts, kinematic
// bodies and static solids that move or go away. Never calls game code.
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
    // Only what reported a change since the last sync: what queries do.
    void SyncChanged();
    // Sync, the pending forces, one Bullet step of dt, then dynamic poses back to the transforms.
    void Step(float dt, Vec3 gravity);
    // The component's own settings changed (enabled, kinematic, a pending move): redone at the
    // next sync or query.
    void Touch(Collider& c);
    void Touch(Rigidbody& rb);

    // Writes the colliders found into out (cleared first, storage kept); returns their number.
    size_t OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers, std::vector<Collider*>& out);
    bool CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers);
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
    friend struct TransformSlot;
    TransformSlot& WatchOf(Transform& t);
    void Unwatch(TransformSlot*& w);
    void Changed(TransformSlot& w);
    bool SettingsChanged(const ColliderSlot& s) const;
    struct StepForces {
        float dt;
        Vec3 gravity;
    };
    void SyncPass(bool everyBody, const StepForces* forces);
    void PrepareStep(BodySlot& b, const StepForces& forces);
    template <class Found>
    void ContactTest(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers, Found&& found);
    void WakeAround(const btCollisionObject& object);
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
    std::unordered_map<const Transform*, std::unique_ptr<TransformSlot>> watched_;
    std::vector<TransformSlot*> changed_;  // transforms that reported a change since the last sync
    std::vector<BodySlot*> rebuild_;       // bodies out of the world until rebuilt
    std::vector<BodySlot*> moved_;         // write-back list, kept from step to step
    std::vector<ColliderSlot*> colliderList_;  // a sync's work lists, kept likewise
    std::vector<BodySlot*> bodyList_;
    const Transform* writing_ = nullptr;   // the body pose being written back: no change to report
    float stepDt_ = 0.02f;
};

} // namespace rc
