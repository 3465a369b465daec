#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace rc {

namespace {

constexpr float kMinMass = 1e-4f;
constexpr float kFriction = 0.6f;
// A kinematic body that moves faster than this between two steps was placed, not moved: it
// gets no velocity from the jump, so it does not fling what it touches.
constexpr float kTeleportSpeed = 50;
constexpr short kGroup = btBroadphaseProxy::DefaultFilter;
constexpr short kMask = btBroadphaseProxy::AllFilter;
const Quat kIdentity{1, 0, 0, 0};

// Bullet damps by v *= (1 - d)^dt; this d gives v *= 1 / (1 + dt * drag) for a step of dt.
float DampingFor(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    return std::clamp(1.f - std::pow(1.f + dt * drag, -1.f / dt), 0.f, 1.f);
}

Rigidbody* RegisteredBodyAbove(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->alive())
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) return rb;
    return nullptr;
}

int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Named by shape so that the line reads the same whether or not content types are registered.
std::string NameOf(ShapeKind kind, const std::string& object) {
    const char* type = kind == ShapeKind::Sphere ? "SphereCollider"
                       : kind == ShapeKind::Box  ? "BoxCollider"
                       : kind == ShapeKind::Capsule ? "CapsuleCollider"
                                                    : "MeshCollider";
    return std::string(type) + " on '" + object + "'";
}

} // namespace

PhysicsWorld::PhysicsWorld(Log& log)
    : log_(log), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(btVector3(0, 0, 0));  // each body gets its own gravity every step
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& s : colliders_) {
        if (s->object) world_.removeCollisionObject(s->object.get());
        s->collider->physics_ = nullptr;
        s->collider->slot_ = nullptr;
    }
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        if (b->body) {
            if (b->inWorld) world_.removeRigidBody(b->body.get());
            rb.velocity_ = ToVec3(b->body->getLinearVelocity());
            rb.angularVelocity_ = ToVec3(b->body->getAngularVelocity());
        }
        rb.body_ = nullptr;
        rb.physics_ = nullptr;
        rb.slot_ = nullptr;
    }
}

// ---- registration ----

void PhysicsWorld::Add(Rigidbody& rb) {
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    slot->index = bodies_.size();
    slot->entry.body = slot.get();
    rb.slot_ = slot.get();
    bodies_.push_back(std::move(slot));
    // Colliders already on the object or below it notice the new body at the next Sync.
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    if (b->body) {
        if (b->inWorld) world_.removeRigidBody(b->body.get());
        rb.velocity_ = ToVec3(b->body->getLinearVelocity());
        rb.angularVelocity_ = ToVec3(b->body->getAngularVelocity());
    }
    rb.body_ = nullptr;
    rb.slot_ = nullptr;
    // Its colliders become static or join another body at the next Sync; their shapes stay theirs.
    for (auto& s : colliders_)
        if (s->body == b || s->built.attached == &rb) {
            s->body = nullptr;
            s->fresh = true;
        }
    size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

void PhysicsWorld::Add(Collider& c) {
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->index = colliders_.size();
    slot->entry.collider = slot.get();
    c.slot_ = slot.get();
    colliders_.push_back(std::move(slot));
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    Detach(*s);
    filter_.Forget(c);
    c.slot_ = nullptr;
    size_t i = s->index;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

// ---- synchronisation ----

void PhysicsWorld::Sync() {
    // Colliders first: they decide which bodies must be rebuilt.
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    for (auto& b : bodies_) {
        const Rigidbody& rb = *b->rigidbody;
        BodyState want{rb.gameObject().activeInHierarchy(), std::max(rb.mass, kMinMass), rb.isKinematic};
        if (b->dirty || want != b->built) RebuildBody(*b, want);
    }
    for (auto& b : bodies_) SyncBodyPose(*b);
    for (auto& s : colliders_)
        if (s->object) SyncStandalonePose(*s);
}

ColliderState PhysicsWorld::Describe(Collider& c) const {
    ColliderState st;
    GameObject& go = c.gameObject();
    if (!c.alive() || !c.enabled() || !go.activeInHierarchy()) return st;
    st.active = true;
    st.shape = c.shape();
    Transform& t = go.transform();
    st.scale = t.lossyScale();
    st.center = c.center;
    st.trigger = c.isTrigger;
    st.layer = go.layer;
    Rigidbody* rb = RegisteredBodyAbove(go);
    if (rb && !rb->slot_) rb = nullptr;  // a body this world does not simulate
    st.attached = rb;
    if (rb && !st.trigger) {
        // The place in the body's frame, from local values only, so that it stays bit-identical
        // while the body moves (a world-space difference would jitter and rebuild every step).
        Vec3 p = c.center;
        Quat r = kIdentity;
        for (Transform* x = &t; x != &rb->transform(); x = x->parent()) {
            p = x->localPosition() + x->localRotation() * (x->localScale() * p);
            r = x->localRotation() * r;
        }
        st.relPosition = rb->transform().lossyScale() * p;
        st.relRotation = r;
    }
    return st;
}

void PhysicsWorld::Detach(ColliderSlot& s) {
    if (s.object) {
        world_.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.body && !s.built.trigger) {
        // Out of the world before the shape it points at goes; rebuilt at the next Sync.
        MarkDirty(*s.body);
        std::erase(s.body->solids, &s);
    }
    s.body = nullptr;
    s.shape.reset();
}

void PhysicsWorld::SyncCollider(ColliderSlot& s) {
    ColliderState want = Describe(*s.collider);
    if (!s.fresh && want == s.built) return;
    Detach(s);
    s.built = want;
    s.fresh = false;
    if (!want.active) return;
    BodySlot* body = want.attached ? want.attached->slot_ : nullptr;
    std::string warning;
    s.shape = BulletShape::Build(want.shape, want.scale, body != nullptr, warning);
    if (!s.warned && (!s.shape || !warning.empty())) {
        s.warned = true;
        std::string name = NameOf(want.shape.kind, s.collider->gameObject().name);
        log_.Error("Physics: " + name + (s.shape ? ": " + warning : ": no mesh, it collides with nothing"));
    }
    if (!s.shape) return;
    s.shape->shape().setUserPointer(&s);
    s.body = body;
    if (body && !want.trigger) {
        body->solids.push_back(&s);
        MarkDirty(*body);
        return;
    }
    AddStandalone(s);
}

void PhysicsWorld::AddStandalone(ColliderSlot& s) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&s.shape->shape());
    int flags = s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.built.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    if (s.body) object->forceActivationState(DISABLE_DEACTIVATION);
    object->setFriction(kFriction);
    object->setRestitution(0);
    object->setUserPointer(&s.entry);
    s.object = std::move(object);
    SyncStandalonePose(s);
    world_.addCollisionObject(s.object.get(), kGroup, kMask);
}

void PhysicsWorld::SyncStandalonePose(ColliderSlot& s) {
    const Transform& t = s.collider->transform();
    Quat q = t.rotation();
    Vec3 p = t.position() + q * (s.built.center * s.built.scale);
    if (p == s.pushedPosition && q == s.pushedRotation && s.object->getBroadphaseHandle()) return;
    s.object->setWorldTransform(ToBt(p, q));
    s.object->setInterpolationWorldTransform(ToBt(p, q));
    s.pushedPosition = p;
    s.pushedRotation = q;
    if (s.object->getBroadphaseHandle()) world_.updateSingleAabb(s.object.get());
}

void PhysicsWorld::MarkDirty(BodySlot& b) {
    if (b.inWorld) {
        world_.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.dirty = true;
}

void PhysicsWorld::RebuildBody(BodySlot& b, const BodyState& want) {
    MarkDirty(b);
    b.built = want;
    b.dirty = false;
    if (!want.active) return;

    btCollisionShape* shape = &b.empty;
    std::unique_ptr<btCompoundShape> compound;
    if (b.solids.size() == 1 && b.solids[0]->built.relPosition == Vec3(0) && b.solids[0]->built.relRotation == kIdentity) {
        shape = &b.solids[0]->shape->shape();
    } else if (!b.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderSlot* s : b.solids)
            compound->addChildShape(ToBt(s->built.relPosition, s->built.relRotation), &s->shape->shape());
        shape = compound.get();
    }

    float mass = want.kinematic ? 0.f : want.mass;
    btVector3 inertia(0, 0, 0);
    if (!want.kinematic) {
        if (shape == &b.empty)
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a solid ball of radius 0.5
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    Rigidbody& rb = *b.rigidbody;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.entry);
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        rb.body_ = b.body.get();
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);  // the old one goes only now that nothing points at it

    btRigidBody& body = *b.body;
    // setMassProps(0) marks the body static; a kinematic body is not.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (want.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.forceActivationState(DISABLE_DEACTIVATION);

    const Transform& t = rb.transform();
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();
    b.depth = DepthOf(t);
    btTransform pose = ToBt(b.syncedPosition, b.syncedRotation);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();

    // Continuous collision keeps fast bodies from tunnelling through thin floors.
    float smallest = 0;
    for (ColliderSlot* s : b.solids)
        if (s->shape->minHalfExtent() > 0) smallest = smallest > 0 ? std::min(smallest, s->shape->minHalfExtent()) : s->shape->minHalfExtent();
    bool ccd = !want.kinematic && smallest > 0;
    body.setCcdMotionThreshold(ccd ? smallest : 0);
    body.setCcdSweptSphereRadius(ccd ? smallest * 0.9f : 0);

    world_.addRigidBody(&body, kGroup, kMask);
    b.inWorld = true;
}

void PhysicsWorld::SyncBodyPose(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    Transform& t = rb.transform();
    if (rb.movePosition_) t.SetPosition(*rb.movePosition_);
    if (rb.moveRotation_) t.SetRotation(*rb.moveRotation_);
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
    if (!b.inWorld) return;
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p == b.syncedPosition && q == b.syncedRotation) return;
    // Moved by a script or by a parent since the last step.
    btRigidBody& body = *b.body;
    btTransform pose = ToBt(p, q);
    body.setWorldTransform(pose);
    if (b.built.kinematic) {
        // Bullet gives a kinematic body the velocity from its last stepped pose to this one.
        Vec3 last = ToVec3(body.getInterpolationWorldTransform().getOrigin());
        if (glm::length(p - last) > kTeleportSpeed * stepDt_) body.setInterpolationWorldTransform(pose);
    } else {
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();
    }
    world_.updateSingleAabb(&body);
    b.syncedPosition = p;
    b.syncedRotation = q;
}

// ---- stepping ----

void PhysicsWorld::ApplyPending(BodySlot& b, float dt, Vec3 gravity) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const Rigidbody::Pending& lin = rb.linear_;
    const Rigidbody::Pending& ang = rb.angular_;
    if (!lin.empty()) {
        Vec3 dv = (lin.force * dt + lin.impulse) * body.getInvMass() + lin.acceleration * dt + lin.velocityChange;
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv));
    }
    if (!ang.empty()) {
        body.updateInertiaTensor();
        btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(ang.force * dt + ang.impulse) +
                       ToBt(ang.acceleration * dt + ang.velocityChange);
        body.setAngularVelocity(body.getAngularVelocity() + dw);
    }
    body.setGravity(ToBt(rb.useGravity ? gravity : Vec3(0)));
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
}

void PhysicsWorld::Step(float dt, Vec3 gravity) {
    stepDt_ = dt;
    Sync();
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        if (b->inWorld && !b->built.kinematic) {
            ApplyPending(*b, dt, gravity);
            b->preStepVelocity = ToVec3(b->body->getLinearVelocity());
        }
        // Forces of a step that a body missed (inactive, kinematic) are dropped, not saved up.
        rb.linear_ = {};
        rb.angular_ = {};
    }
    world_.stepSimulation(dt, 0);
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        if (b->built.kinematic) {
            b->preStepVelocity = ToVec3(body.getLinearVelocity());
            continue;
        }
        float limit = std::max(0.f, b->rigidbody->maxAngularVelocity);
        btVector3 w = body.getAngularVelocity();
        float len = w.length();
        if (len > limit) body.setAngularVelocity(len > 0 ? w * (limit / len) : btVector3(0, 0, 0));
    }
    WriteBack();
}

void PhysicsWorld::WriteBack() {
    std::vector<BodySlot*> moved;
    bool nested = false;
    for (auto& b : bodies_)
        if (b->inWorld && !b->built.kinematic) {
            b->depth = DepthOf(b->rigidbody->transform());
            nested = nested || b->depth > 0;
            moved.push_back(b.get());
        }
    // Parents first, so a parent's move does not shift a child body written before it.
    if (nested) std::stable_sort(moved.begin(), moved.end(), [](BodySlot* a, BodySlot* b) { return a->depth < b->depth; });
    for (BodySlot* b : moved) {
        Transform& t = b->rigidbody->transform();
        const btTransform& pose = b->body->getWorldTransform();
        t.SetPosition(ToVec3(pose.getOrigin()));
        t.SetRotation(ToQuat(pose.getRotation()));
    }
    // Read back what the transforms report, so the next Sync sees no change unless a script
    // or a parent moves them.
    for (BodySlot* b : moved) {
        const Transform& t = b->rigidbody->transform();
        b->syncedPosition = t.position();
        b->syncedRotation = t.rotation();
    }
}

// ---- queries ----

ColliderSlot* PhysicsWorld::SlotOf(const btCollisionObject& object, int childIndex) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return nullptr;
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<ColliderSlot*>(shape->getUserPointer());
}

Vec3 PhysicsWorld::VelocityOf(const ColliderSlot& slot) {
    return slot.body && slot.body->inWorld ? slot.body->preStepVelocity : Vec3(0);
}

namespace {

bool Accepts(const ColliderSlot& s, uint32_t layerMask, bool includeTriggers) {
    if (s.built.trigger && !includeTriggers) return false;
    int layer = std::clamp(s.built.layer, 0, 31);
    return (layerMask >> layer) & 1u;
}

} // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, kIdentity));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        uint32_t mask = 0;
        bool triggers = true;
        std::vector<Collider*> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0) return 0;
            bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderSlot* s = SlotOf(*other, probeFirst ? index1 : index0);
            if (!s || !Accepts(*s, mask, triggers)) return 0;
            if (std::find(found.begin(), found.end(), s->collider) == found.end()) found.push_back(s->collider);
            return 0;
        }
    } callback;
    callback.probe = &probe;
    callback.mask = layerMask;
    callback.triggers = includeTriggers;
    world_.contactTest(&probe, callback);
    return std::move(callback.found);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask, bool includeTriggers) {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return false;
    Sync();
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    Vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);

    struct Callback : btCollisionWorld::RayResultCallback {
        uint32_t mask = 0;
        bool triggers = true;
        ColliderSlot* slot = nullptr;
        btVector3 normal{0, 1, 0};
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderSlot* s = SlotOf(*r.m_collisionObject, index);
            if (!s || !Accepts(*s, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            slot = s;
            normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } callback;
    callback.mask = layerMask;
    callback.triggers = includeTriggers;
    world_.rayTest(from, to, callback);
    if (!callback.slot) return false;
    Collider& c = *callback.slot->collider;
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToVec3(callback.normal));
    hit.collider = &c;
    hit.rigidbody = callback.slot->built.attached;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c.transform();
    return true;
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
    const ColliderSlot* s = c.slot_;
    Bounds b;
    const Transform& t = c.transform();
    b.min = b.max = t.TransformPoint(c.center);
    if (!s || !s->shape) return b;
    btTransform pose;
    if (s->object) {
        pose = s->object->getWorldTransform();
    } else if (s->body && s->body->inWorld) {
        pose = s->body->body->getWorldTransform() * ToBt(s->built.relPosition, s->built.relRotation);
    } else {
        return b;
    }
    btVector3 lo, hi;
    s->shape->shape().getAabb(pose, lo, hi);
    b.min = ToVec3(lo);
    b.max = ToVec3(hi);
    return b;
}

// ---- filtering ----

void PhysicsWorld::Refilter(const Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    if (s->object && s->object->getBroadphaseHandle()) {
        world_.removeCollisionObject(s->object.get());
        world_.addCollisionObject(s->object.get(), kGroup, kMask);
    } else if (s->body && !s->built.trigger) {
        MarkDirty(*s->body);
    }
}

void PhysicsWorld::RefilterAll() {
    for (auto& b : bodies_) MarkDirty(*b);
    for (auto& s : colliders_)
        if (s->object) {
            world_.removeCollisionObject(s->object.get());
            world_.addCollisionObject(s->object.get(), kGroup, kMask);
        }
}

} // namespace rc
