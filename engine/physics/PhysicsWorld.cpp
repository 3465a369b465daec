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

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB written
// through at start-up. A course touches about 20 pairs at once, the 200 rolling balls of the
// benchmark about 350; past the pools Bullet takes each one from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

} // namespace

PhysicsWorld::PhysicsWorld(Log& log)
    : log_(log), config_(PoolSizes()), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(btVector3(0, 0, 0));  // each body gets its own gravity every step
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [t, w] : watched_) w->transform->SetWatcher(nullptr);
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

void TransformSlot::TransformChanged(Transform& t) {
    // The write-back of a body's own pose changes nothing Bullet does not know, except for the
    // triggers on its object, which follow it as objects of their own.
    if (&t == world->writing_ && std::none_of(colliders.begin(), colliders.end(), [](const ColliderSlot* s) { return s->object != nullptr; }))
        return;
    world->Changed(*this);
}

TransformSlot& PhysicsWorld::WatchOf(Transform& t) {
    auto& w = watched_[&t];
    if (!w) {
        w = std::make_unique<TransformSlot>();
        w->world = this;
        w->transform = &t;
        t.SetWatcher(w.get());
    }
    return *w;
}

void PhysicsWorld::Unwatch(TransformSlot*& w) {
    TransformSlot* slot = std::exchange(w, nullptr);
    if (!slot || slot->body || !slot->colliders.empty()) return;
    if (slot->dirty) std::erase(changed_, slot);
    slot->transform->SetWatcher(nullptr);
    watched_.erase(slot->transform);
}

void PhysicsWorld::Changed(TransformSlot& w) {
    for (ColliderSlot* s : w.colliders) s->placed = false;
    if (!w.dirty) {
        w.dirty = true;
        changed_.push_back(&w);
    }
}

void PhysicsWorld::Touch(Collider& c) {
    if (c.slot_ && c.slot_->watch) Changed(*c.slot_->watch);
}

void PhysicsWorld::Touch(Rigidbody& rb) {
    if (rb.slot_) Changed(*rb.slot_->watch);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    slot->ref = &rb;
    slot->index = bodies_.size();
    slot->entry.body = slot.get();
    rb.slot_ = slot.get();
    TransformSlot& w = WatchOf(rb.transform());
    w.body = slot.get();
    slot->watch = &w;
    rebuild_.push_back(slot.get());
    bodies_.push_back(std::move(slot));
    // Colliders already on the object or below it join the new body at the next sync.
    rb.transform().Changed();
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    if (b->body) {
        if (b->inWorld) {
            WakeAround(*b->body);
            world_.removeRigidBody(b->body.get());
        }
        rb.velocity_ = ToVec3(b->body->getLinearVelocity());
        rb.angularVelocity_ = ToVec3(b->body->getAngularVelocity());
    }
    rb.body_ = nullptr;
    rb.slot_ = nullptr;
    // Its colliders become static or join another body at the next sync; their shapes stay
    // theirs. Only the body's own lists are walked.
    for (auto* list : {&b->solids, &b->triggers})
        for (ColliderSlot* s : *list) {
            s->body = nullptr;
            s->fresh = true;
        }
    b->solids.clear();
    b->triggers.clear();
    rb.transform().Changed();
    std::erase(rebuild_, b);
    b->watch->body = nullptr;
    Unwatch(b->watch);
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
    slot->ref = &c;
    slot->key = (uint64_t(c.id().index) << 32) | c.id().generation;
    slot->index = colliders_.size();
    slot->entry.collider = slot.get();
    c.slot_ = slot.get();
    TransformSlot& w = WatchOf(c.transform());
    w.colliders.push_back(slot.get());
    slot->watch = &w;
    Changed(w);
    colliders_.push_back(std::move(slot));
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    Detach(*s);
    filter_.Forget(c);
    c.slot_ = nullptr;
    std::erase(s->watch->colliders, s);
    Unwatch(s->watch);
    size_t i = s->index;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

// ---- synchronisation ----

// The settings of colliders and bodies are plain fields that scripts may edit directly, so each
// step compares them (no hierarchy walk, no casts); the rest waits for a reported change.
void PhysicsWorld::Sync() {
    for (auto& s : colliders_)
        if (s->placed && !s->fresh && SettingsChanged(*s)) Changed(*s->watch);
    SyncPass(true, nullptr);
}

void PhysicsWorld::SyncChanged() { SyncPass(false, nullptr); }

// Everything is done in list order (colliders, then bodies, then poses), as a walk over the
// whole world would: the order Bullet gets its objects in decides its solver order, and so the
// exact course of a run.
void PhysicsWorld::SyncPass(bool everyBody, const StepForces* forces) {
    colliderList_.clear();
    for (TransformSlot* w : changed_)
        for (ColliderSlot* s : w->colliders) colliderList_.push_back(s);
    std::sort(colliderList_.begin(), colliderList_.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->index < b->index; });
    // Colliders first: they decide which bodies must be rebuilt. A collider's sync reports
    // nothing new, so the lists do not grow while they are walked.
    for (ColliderSlot* s : colliderList_)
        if (!s->placed || s->fresh) SyncCollider(*s);

    bodyList_.clear();
    if (everyBody) {
        for (auto& b : bodies_) bodyList_.push_back(b.get());
    } else {
        for (TransformSlot* w : changed_)
            if (w->body) bodyList_.push_back(w->body);
        for (BodySlot* b : rebuild_)
            if (!b->watch->dirty) bodyList_.push_back(b);
        std::sort(bodyList_.begin(), bodyList_.end(), [](const BodySlot* a, const BodySlot* b) { return a->index < b->index; });
    }
    for (BodySlot* b : bodyList_) {
        const Rigidbody& rb = *b->rigidbody;
        BodyState want{rb.gameObject().activeInHierarchy(), std::max(rb.mass, kMinMass), rb.isKinematic};
        if (b->dirty || want != b->built) RebuildBody(*b, want);
    }
    rebuild_.clear();
    // A body's forces go after its pose: torque turns with the rotation a script just gave it.
    for (BodySlot* b : bodyList_) {
        if (b->watch->dirty) SyncBodyPose(*b);
        if (forces) PrepareStep(*b, *forces);
    }
    for (ColliderSlot* s : colliderList_)
        if (s->object) SyncStandalonePose(*s);
    for (TransformSlot* w : changed_) w->dirty = false;
    changed_.clear();
}

bool PhysicsWorld::SettingsChanged(const ColliderSlot& s) const {
    const Collider& c = *s.collider;
    const GameObject& go = c.gameObject();
    bool active = c.alive() && c.enabled() && go.activeInHierarchy();
    if (active != s.built.active) return true;
    if (!active) return false;
    return c.isTrigger != s.built.trigger || c.center != s.built.center || go.layer != s.built.layer || !(c.shape() == s.built.shape);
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
        // Bodies asleep on a static solid that goes away must fall.
        if (!s.body && !s.built.trigger && s.object->getBroadphaseHandle()) WakeAround(*s.object);
        world_.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.body && s.built.trigger) std::erase(s.body->triggers, &s);
    if (s.body && !s.built.trigger) {
        // Out of the world before the shape it points at goes; rebuilt at the next Sync.
        MarkDirty(*s.body);
        std::erase(s.body->solids, &s);
    }
    s.body = nullptr;
    s.shape.reset();
}

namespace {

bool OnlyScaleDiffers(ColliderState a, const ColliderState& b) {
    a.scale = b.scale;
    return a == b;
}

} // namespace

void PhysicsWorld::SyncCollider(ColliderSlot& s) {
    ColliderState want = Describe(*s.collider);
    s.placed = true;
    if (!s.fresh && want == s.built) return;
    if (!s.fresh && s.object && OnlyScaleDiffers(want, s.built) && s.shape->Rescale(want.shape, want.scale)) {
        s.built = want;
        world_.updateSingleAabb(s.object.get());
        return;
    }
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
    if (body) body->triggers.push_back(&s);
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
    s.entry.owner = s.body;
    s.entry.dynamic = false;
    s.entry.trigger = s.built.trigger;
    s.entry.empty = false;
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
    if (!s.object->getBroadphaseHandle()) return;
    // A static solid moved by a script wakes what sleeps where it was and where it is now.
    bool wakes = !s.body && !s.built.trigger;
    if (wakes) WakeAround(*s.object);
    world_.updateSingleAabb(s.object.get());
    if (wakes) WakeAround(*s.object);
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o && o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject() &&
                o->getActivationState() == ISLAND_SLEEPING)
                o->activate();
            return true;
        }
    } waker;
    btVector3 lo, hi;
    if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        lo = proxy->m_aabbMin;
        hi = proxy->m_aabbMax;
    } else {
        object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    }
    btVector3 margin(0.05f, 0.05f, 0.05f);
    broadphase_.aabbTest(lo - margin, hi + margin, waker);
}

void PhysicsWorld::MarkDirty(BodySlot& b) {
    if (b.inWorld) {
        WakeAround(*b.body);  // what sleeps on it or against it must not hang in the air
        world_.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    if (!b.dirty) rebuild_.push_back(&b);
    b.dirty = true;
}

void PhysicsWorld::RebuildBody(BodySlot& b, const BodyState& want) {
    MarkDirty(b);
    std::erase(rebuild_, &b);
    b.built = want;
    b.dirty = false;
    b.appliedDt = -1;  // damping and gravity are sent again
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
    // Kinematic bodies follow their transforms, so Bullet must never put them to sleep.
    body.forceActivationState(want.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.awake = true;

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

    b.entry.owner = &b;
    b.entry.dynamic = !want.kinematic;
    b.entry.trigger = false;
    b.entry.empty = b.solids.empty();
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
        body.activate();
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
    if (b.appliedDt != dt || b.appliedDrag != rb.drag || b.appliedAngularDrag != rb.angularDrag) {
        body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
        b.appliedDt = dt;
        b.appliedDrag = rb.drag;
        b.appliedAngularDrag = rb.angularDrag;
        b.appliedGravity = Vec3(NAN);
    }
    Vec3 g = rb.useGravity ? gravity : Vec3(0);
    if (g != b.appliedGravity) {
        body.setGravity(ToBt(g));
        b.appliedGravity = g;
        body.activate();  // a body asleep without gravity must fall once it has some
    }
    if (!lin.empty()) {
        body.activate();
        Vec3 dv = (lin.force * dt + lin.impulse) * body.getInvMass() + lin.acceleration * dt + lin.velocityChange;
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv));
    }
    if (!ang.empty()) {
        body.activate();
        body.updateInertiaTensor();
        btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(ang.force * dt + ang.impulse) +
                       ToBt(ang.acceleration * dt + ang.velocityChange);
        body.setAngularVelocity(body.getAngularVelocity() + dw);
    }
}

// One walk over the bodies before Bullet's step (rebuilds and pending forces) and one after it
// (spin limits and poses): at ten thousand bodies every extra walk is thousands of cache misses.
void PhysicsWorld::Step(float dt, Vec3 gravity) {
    stepDt_ = dt;
    for (auto& s : colliders_)
        if (s->placed && !s->fresh && SettingsChanged(*s)) Changed(*s->watch);
    const StepForces forces{dt, gravity};
    SyncPass(true, &forces);
    world_.stepSimulation(dt, 0);
    WriteBack();
}

void PhysicsWorld::PrepareStep(BodySlot& b, const StepForces& forces) {
    Rigidbody& rb = *b.rigidbody;
    if (b.inWorld && !b.built.kinematic) {
        ApplyPending(b, forces.dt, forces.gravity);
        b.preStepVelocity = ToVec3(b.body->getLinearVelocity());
    }
    // Forces of a step that a body missed (inactive, kinematic) are dropped, not saved up.
    rb.linear_ = {};
    rb.angular_ = {};
}

void PhysicsWorld::WriteBack() {
    moved_.clear();
    bool nested = false;
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        if (b->built.kinematic) {
            b->preStepVelocity = ToVec3(body.getLinearVelocity());
            continue;
        }
        // A body that fell asleep in this step moved in it; one asleep before did not.
        bool awake = body.isActive();
        if (awake) {
            float limit = std::max(0.f, b->rigidbody->maxAngularVelocity);
            btVector3 w = body.getAngularVelocity();
            float len = w.length();
            if (len > limit) body.setAngularVelocity(len > 0 ? w * (limit / len) : btVector3(0, 0, 0));
        }
        if (!awake && !b->awake) continue;
        b->awake = awake;
        b->depth = DepthOf(b->rigidbody->transform());
        nested = nested || b->depth > 0;
        moved_.push_back(b.get());
    }
    // Parents first, so a parent's move does not shift a child body written before it; the
    // list order breaks ties, as a stable sort would (std::sort needs no buffer).
    if (nested)
        std::sort(moved_.begin(), moved_.end(),
                  [](BodySlot* a, BodySlot* b) { return a->depth != b->depth ? a->depth < b->depth : a->index < b->index; });
    for (BodySlot* b : moved_) {
        Transform& t = b->rigidbody->transform();
        const btTransform& pose = b->body->getWorldTransform();
        writing_ = &t;
        t.SetPosition(ToVec3(pose.getOrigin()));
        t.SetRotation(ToQuat(pose.getRotation()));
    }
    writing_ = nullptr;
    // Read back what the transforms report, so a later sync sees no change unless a script
    // or a parent moves them.
    for (BodySlot* b : moved_) {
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

// Calls found(slot) for every collider touching the sphere; found returns false to stop.
// Bullet's own contactTest builds a compound algorithm for every body made of several colliders,
// which allocates its child list each time; here each child is tested on its own with the
// dispatcher's pooled pair algorithms, so a query allocates nothing.
template <class Found>
void PhysicsWorld::ContactTest(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers, Found&& found) {
    SyncChanged();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, kIdentity));

    // Records whether the pair tested touches: a point at or inside the surface.
    struct Touching : btManifoldResult {
        using btManifoldResult::btManifoldResult;
        bool touching = false;
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override { touching = touching || depth <= 0; }
    };
    struct Search : btBroadphaseAabbCallback {
        PhysicsWorld* world = nullptr;
        btCollisionObject* probe = nullptr;
        btVector3 probeMin, probeMax;
        uint32_t mask = 0;
        bool triggers = true;
        bool done = false;
        Found* found = nullptr;

        bool Touches(const btCollisionObjectWrapper& other) {
            btCollisionObjectWrapper self(nullptr, probe->getCollisionShape(), probe, probe->getWorldTransform(), -1, -1);
            btDispatcher& dispatcher = world->dispatcher_;
            btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&self, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
            if (!algorithm) return false;
            Touching result(&self, &other);
            algorithm->processCollision(&self, &other, world->world_.getDispatchInfo(), &result);
            algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(algorithm);
            return result.touching;
        }
        void Test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int childIndex) {
            ColliderSlot* s = SlotOf(object, childIndex);
            if (!s || !Accepts(*s, mask, triggers)) return;
            btCollisionObjectWrapper other(nullptr, &shape, &object, pose, -1, childIndex);
            if (Touches(other)) done = !(*found)(*s);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (done) return false;
            if (!object || object == probe) return true;
            const btCollisionShape* shape = object->getCollisionShape();
            if (!shape->isCompound()) {
                Test(*object, *shape, object->getWorldTransform(), -1);
                return !done;
            }
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes() && !done; ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                btTransform pose = object->getWorldTransform() * compound->getChildTransform(i);
                btVector3 lo, hi;
                child->getAabb(pose, lo, hi);
                if (TestAabbAgainstAabb2(lo, hi, probeMin, probeMax)) Test(*object, *child, pose, i);
            }
            return !done;
        }
    } search;
    search.world = this;
    search.probe = &probe;
    search.mask = layerMask;
    search.triggers = includeTriggers;
    search.found = &found;
    sphere.getAabb(probe.getWorldTransform(), search.probeMin, search.probeMax);
    broadphase_.aabbTest(search.probeMin, search.probeMax, search);
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers, std::vector<Collider*>& out) {
    out.clear();
    ContactTest(center, radius, layerMask, includeTriggers, [&out](ColliderSlot& s) {
        if (std::find(out.begin(), out.end(), s.collider) == out.end()) out.push_back(s.collider);
        return true;
    });
    return out.size();
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
    bool any = false;
    ContactTest(center, radius, layerMask, includeTriggers, [&any](ColliderSlot&) {
        any = true;
        return false;
    });
    return any;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask, bool includeTriggers) {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return false;
    SyncChanged();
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
