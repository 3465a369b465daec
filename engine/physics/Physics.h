#pragma once
// The public header of the physics layer: what a behaviour file includes.
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshExplosion.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace rc {

class Behaviour;
class Component;
class ContactTracker;
class Engine;
class Log;
class PhysicsWorld;
class TypeRegistry;
struct ContactEvent;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// The physics service: steps the Bullet world once per fixed step (after every FixedUpdate of
// that step) and then delivers contact and trigger callbacks.
//
// Callbacks: after each step the touching pairs are compared with the step before. New pairs
// get OnCollisionEnter / OnTriggerEnter, lasting ones ...Stay every step, ended ones ...Exit, on
// every behaviour of the collider's object and of its attached body's object, on both sides.
// Behaviours that are disabled still get them; objects inactive in the hierarchy do not. Exits
// come first, then enters and stays. All events of a step are collected before any is delivered,
// and each receiver is checked to be alive right before its call, so callbacks may destroy or
// disable anything:
//   - a destroyed collider (or its object) gets nothing more, and its pairs end silently: no
//     exit on either side;
//   - a disabled collider, or one whose object became inactive, leaves the world at the next
//     step and its pairs end with an exit on both sides.
// Solid pairs report when one side is a dynamic body; trigger pairs when one side has any body.
class Physics final : public EngineSystem {
public:
    explicit Physics(Log& log);
    ~Physics() override;

    Vec3 gravity{0, -9.81f, 0};    // m/s^2, read every step
    bool queriesHitTriggers = true; // whether OverlapSphere and Raycast see triggers by default

    void FixedStep(Engine& engine, float dt) override;

    // Colliders touching or inside the sphere, on layers of the mask. Queries see every change
    // made since the last step (moved transforms, new or disabled colliders).
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers);
    // The same into out (cleared first); a caller that keeps out allocates nothing once warm.
    size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask = kAllLayers);
    size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask, bool includeTriggers);
    // Whether any collider touches or is inside the sphere; stops at the first.
    bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers);
    bool CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers);
    // The nearest hit along the ray within maxDistance (infinity allowed).
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask = kAllLayers);
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask, bool includeTriggers);

    // A pair of colliders that passes through each other. For colliders that are parts of one
    // body, the body pair is skipped only once all its collider pairs are ignored.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // The layer collision matrix (layers 0..31, all pairs collide at first).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Brings the world up to date with the scene (new components, moved transforms, edited
    // fields) without a step. Queries see moves and new components by themselves.
    void SyncTransforms();
    int objectsInWorld() const;
    int64_t stepCount() const { return steps_; }

    // The Bullet side, used by the components to register themselves.
    PhysicsWorld& world() { return *world_; }

private:
    void Dispatch(std::span<const ContactEvent> events);
    void Deliver(const ContactEvent& e, bool fromB);
    bool IsBehaviour(const Component& c);

    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    int64_t steps_ = 0;
    // Kept from step to step so that delivering callbacks allocates nothing once warm.
    std::vector<Behaviour*> receivers_;
    Collision collision_;
    std::vector<std::pair<const std::type_info*, bool>> behaviourTypes_;  // sorted by address
};

// Registers "Rigidbody", "SphereCollider", "BoxCollider", "CapsuleCollider", "MeshCollider" and
// "MeshExplosion" with their fields for content.
void RegisterPhysicsTypes(TypeRegistry& types);
// Adds the Physics service and the loader of collision meshes. Install it before objects with
// physics components are made: components attached earlier are not simulated.
void InstallPhysics(Engine& engine);

} // namespace rc
