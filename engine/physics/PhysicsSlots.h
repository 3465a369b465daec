#pragma once
// The physics world's records of the components it simulates (internal to the physics layer).
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletShape.h"
#include "engine/physics/ColliderShape.h"

namespace rc {

class Collider;
class PhysicsWorld;
class Rigidbody;
struct BodySlot;
struct ColliderSlot;

// The components on one transform that the world simulates. It watches the transform, so the
// world learns of moves, new parents, new scales and active flags without looking at every
// object: only the transforms marked here are synchronised.
struct TransformSlot final : TransformWatcher {
    PhysicsWorld* world = nullptr;
    Transform* transform = nullptr;
    BodySlot* body = nullptr;
    std::vector<ColliderSlot*> colliders;
    bool dirty = false;  // in the world's list of changed transforms
    void TransformChanged(Transform& t) override;
};

// What a Bullet collision object stands for; every object's user pointer points at one.
struct WorldEntry {
    BodySlot* body = nullptr;          // a Rigidbody's body, carrying its solid colliders
    ColliderSlot* collider = nullptr;  // a standalone collider: a static solid or any trigger
    // What the pair filter needs, kept here where it reads first (set when the object is added).
    const BodySlot* owner = nullptr;   // the body it is or belongs to
    bool dynamic = false;
    bool trigger = false;
    bool empty = false;                // a body without solid colliders
};

// What a collider's Bullet side was built from. The world rebuilds it when any of this changes.
struct ColliderState {
    bool active = false;                 // enabled and on an object active in the hierarchy
    ColliderShape shape;
    Vec3 scale{1};                       // lossy scale of the object
    Vec3 center{0};
    bool trigger = false;
    int layer = 0;
    Rigidbody* attached = nullptr;       // nearest registered Rigidbody on the object or a parent
    Vec3 relPosition{0};                 // solids of a body: place in the body's frame
    Quat relRotation{1, 0, 0, 0};
    bool operator==(const ColliderState&) const = default;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    Ref<Collider> ref;                   // made once: contact tracking copies it for every pair
    uint64_t key = 0;                    // the collider's id, which orders contact pairs
    size_t index = 0;                    // in the world's collider list
    ColliderState built;
    bool fresh = true;                   // must be (re)built whatever the state says
    bool placed = false;                 // scale, body and place are as the hierarchy says
    TransformSlot* watch = nullptr;
    bool warned = false;                 // a bad shape has been reported once
    std::unique_ptr<BulletShape> shape;
    std::unique_ptr<btCollisionObject> object;  // standalone only
    WorldEntry entry;
    // Solids: the body carrying the shape. Triggers: the body they are attached to.
    BodySlot* body = nullptr;
    Vec3 pushedPosition{0};              // standalone: the pose last given to Bullet
    Quat pushedRotation{1, 0, 0, 0};
};

// What a body was built from; any change removes it from the world and adds it again.
struct BodyState {
    bool active = false;
    float mass = 1;
    bool kinematic = false;
    bool operator==(const BodyState&) const = default;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    Ref<Rigidbody> ref;
    size_t index = 0;                    // in the world's body list
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;                  // the shape of a body without solid colliders
    std::vector<ColliderSlot*> solids;   // active solid colliders it carries
    std::vector<ColliderSlot*> triggers; // triggers attached to it
    WorldEntry entry;
    BodyState built;
    bool dirty = true;
    bool inWorld = false;
    bool awake = false;                  // active at the last write-back
    TransformSlot* watch = nullptr;
    Vec3 appliedGravity{0};              // what Bullet was last given, so unchanged values are not re-sent
    float appliedDrag = -1, appliedAngularDrag = -1, appliedDt = -1;
    int depth = 0;                       // parents above it, for writing poses parents first
    Vec3 syncedPosition{0};              // the transform's pose when last synchronised
    Quat syncedRotation{1, 0, 0, 0};
    Vec3 preStepVelocity{0};
};

} // namespace rc
