/*
 * Runs the physics step, turns the contact events it produces into calls on behaviours, and hands
 * spatial queries and filter changes to the world. A step goes from FixedStep through the world
 * and the contact tracker to Dispatch, and from there to Deliver once for each side of an event.
 * Deliver works in member storage that is reused from call to call, so what a callback receives is
 * good only while that callback runs. The query overloads differ only in how the result is
 * returned and in where the trigger choice comes from.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace rc {

Physics::Physics(Log& log) : world_(std::make_unique<PhysicsWorld>(log)), contacts_(std::make_unique<ContactTracker>()) {}

// Defined here because the header only forward-declares PhysicsWorld and ContactTracker, and
// unique_ptr needs the complete types to delete them.
Physics::~Physics() = default;

void Physics::FixedStep(Engine&, float dt) {
    world_->Step(dt, gravity);
    // Counted before delivery, so a callback that reads stepCount() already sees the current step
    // included.
    ++steps_;
    std::span<const ContactEvent> events = contacts_->Update(*world_);
    if (!events.empty()) Dispatch(events);
}

namespace {

// Fills c (whose point list keeps its storage from call to call) for the receiver on side a or b.
void FillCollision(Collision& c, const ContactEvent& e, std::span<const ContactPoint> points, bool fromB) {
    const ContactEvent::Side& self = fromB ? e.b : e.a;
    const ContactEvent::Side& other = fromB ? e.a : e.b;
    c.collider = other.collider;
    c.rigidbody = other.body;
    // A collider with a body reports the body's object: touching a child collider of a vehicle
    // gives the vehicle as gameObject, while collider still names the part.
    GameObject& go = other.body ? other.body->gameObject() : other.collider->gameObject();
    c.gameObject = &go;
    c.transform = &go.transform();
    // The other side's velocity as the receiver sees it. A receiver falling at (0, -5, 0) onto
    // something at rest gets (0, 5, 0), and the resting side gets (0, -5, 0).
    c.relativeVelocity = other.velocity - self.velocity;
    c.contacts.assign(points.begin(), points.end());
    // The points are stored as side a sees them; for b they are turned round so that thisCollider
    // is the receiver's own.
    if (fromB)
        for (ContactPoint& p : c.contacts) {
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
        }
}

// Trigger callbacks take only the other collider, so collision may hold leftovers of an earlier
// event when e.trigger is set.
void Call(Behaviour& b, const ContactEvent& e, bool fromB, const Collision& collision) {
    Collider& other = *(fromB ? e.a : e.b).collider;
    if (e.trigger) {
        switch (e.phase) {
        case ContactEvent::Phase::Enter: return b.OnTriggerEnter(other);
        case ContactEvent::Phase::Stay: return b.OnTriggerStay(other);
        case ContactEvent::Phase::Exit: return b.OnTriggerExit(other);
        }
        // Keeps a trigger event from ever running on into the collision callbacks below.
        return;
    }
    switch (e.phase) {
    case ContactEvent::Phase::Enter: return b.OnCollisionEnter(collision);
    case ContactEvent::Phase::Stay: return b.OnCollisionStay(collision);
    case ContactEvent::Phase::Exit: return b.OnCollisionExit(collision);
    }
}

} // namespace

bool Physics::IsBehaviour(const Component& c) {
    // dynamic_cast compares type names; a component's type decides once per type.
    const std::type_info* type = &typeid(c);
    auto it = std::lower_bound(behaviourTypes_.begin(), behaviourTypes_.end(), type,
                               [](const std::pair<const std::type_info*, bool>& e, const std::type_info* t) { return e.first < t; });
    if (it != behaviourTypes_.end() && it->first == type) return it->second;
    bool is = dynamic_cast<const Behaviour*>(&c) != nullptr;
    // The search stopped at the first entry not below type, so inserting there keeps the list
    // sorted for the next binary search.
    behaviourTypes_.insert(it, {type, is});
    return is;
}

// Destroyed objects and components keep their memory until the frame ends, so within a step
// a raw pointer's alive() says what a handle would, without a look-up in the object table.
void Physics::Deliver(const ContactEvent& e, bool fromB) {
    const ContactEvent::Side& self = fromB ? e.b : e.a;
    const Collider& collider = *self.collider;
    if (!collider.alive()) return;
    GameObject* objects[2] = {&collider.gameObject(), nullptr};
    // The body's object is added only when it differs from the collider's, so behaviours on an
    // object holding both are called once.
    if (self.body && self.body->alive() && &self.body->gameObject() != objects[0]) objects[1] = &self.body->gameObject();
    // The collision is built at most once per side, just before the first call that needs it, and
    // shared by both objects.
    bool filled = false;
    for (GameObject* go : objects) {
        if (!go || !go->alive() || !go->activeInHierarchy()) continue;
        // The receivers are taken before the first call, which may add or remove components.
        size_t first = receivers_.size();
        for (const auto& c : go->components())
            if (c->alive() && IsBehaviour(*c)) receivers_.push_back(static_cast<Behaviour*>(c.get()));
        for (size_t i = first; i < receivers_.size(); ++i) {
            // Checked again before each call because the previous one may have changed it.
            // Deactivating go ends only this object's calls, whereas a destroyed collider stops
            // those of the body's object too.
            if (!collider.alive() || !go->alive() || !go->activeInHierarchy()) break;
            Behaviour* b = receivers_[i];
            if (!b->alive()) continue;
            if (!e.trigger && !filled) {
                FillCollision(collision_, e, contacts_->ContactsOf(e), fromB);
                filled = true;
            }
            Call(*b, e, fromB, collision_);
        }
        receivers_.resize(first);
    }
}

namespace {

// Delivery walks from a collider to its object, the object's components and their types: a
// chain of loads from all over memory for every event. Asking for them a few events ahead, one
// link of the chain at a time, lets those loads overlap instead of queueing.
void Prefetch(std::span<const ContactEvent> events, size_t i) {
    // Event 10 has its colliders requested at i = 2, its objects and bodies at i = 6 and its
    // components at i = 8. The later stages really read what the earlier ones asked for, also from
    // colliders that a callback has just destroyed, so they rely on that memory lasting until the
    // frame ends.
    if (i + 8 < events.size()) {
        __builtin_prefetch(events[i + 8].a.collider);
        __builtin_prefetch(events[i + 8].b.collider);
    }
    if (i + 4 < events.size()) {
        for (const ContactEvent::Side* s : {&events[i + 4].a, &events[i + 4].b}) {
            __builtin_prefetch(&s->collider->gameObject());
            if (s->body) __builtin_prefetch(s->body);
        }
    }
    if (i + 2 < events.size()) {
        for (const ContactEvent::Side* s : {&events[i + 2].a, &events[i + 2].b}) {
            const auto& components = s->collider->gameObject().components();
            for (const auto& c : components) __builtin_prefetch(c.get());
        }
    }
}

} // namespace

void Physics::Dispatch(std::span<const ContactEvent> events) {
    for (size_t i = 0; i < events.size(); ++i) {
        Prefetch(events, i);
        // Each side is checked on its own: if a callback here destroys a's collider, side b still
        // hears of this event.
        Deliver(events[i], false);
        Deliver(events[i], true);
    }
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) {
    return OverlapSphere(center, radius, layerMask, queriesHitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
    std::vector<Collider*> found;
    world_->OverlapSphere(center, radius, layerMask, includeTriggers, found);
    return found;
}

size_t Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask) {
    return world_->OverlapSphere(center, radius, layerMask, queriesHitTriggers, out);
}

size_t Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask, bool includeTriggers) {
    return world_->OverlapSphere(center, radius, layerMask, includeTriggers, out);
}

bool Physics::CheckSphere(Vec3 center, float radius, uint32_t layerMask) {
    return world_->CheckSphere(center, radius, layerMask, queriesHitTriggers);
}

bool Physics::CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
    return world_->CheckSphere(center, radius, layerMask, includeTriggers);
}

// A zero direction or a maxDistance that is not positive returns false, and hit is written only
// when something is hit. The direction need not be unit length, since the world normalises it.
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask) {
    return world_->Raycast(origin, direction, maxDistance, hit, layerMask, queriesHitTriggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask, bool includeTriggers) {
    return world_->Raycast(origin, direction, maxDistance, hit, layerMask, includeTriggers);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (!a.alive() || !b.alive() || &a == &b || world_->filter().Ignored(a, b) == ignore) return;
    // The filter must change before Refilter, which puts standalone objects back at once and so
    // has their pairs judged anew; bodies wait for the next sync.
    world_->filter().SetIgnored(a, b, ignore);
    world_->Refilter(a);
    world_->Refilter(b);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) const { return world_->filter().Ignored(a, b); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // LayersCollide is the opposite of ignored, so a difference means there is nothing to do: with
    // ignore true and the layers already not colliding, false != true returns.
    if (world_->filter().LayersCollide(layerA, layerB) != ignore) return;
    world_->filter().SetLayersCollide(layerA, layerB, !ignore);
    // Costly in a large world, as every body is taken out and rebuilt at the next sync.
    world_->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const { return !world_->filter().LayersCollide(layerA, layerB); }

// Also compares the plain fields of colliders and bodies, which the lighter sync before a query
// does not; after editing isTrigger directly, call this if a query must see it before the next
// step.
void Physics::SyncTransforms() { world_->Sync(); }

int Physics::objectsInWorld() const { return world_->objectsInWorld(); }

} // namespace rc
