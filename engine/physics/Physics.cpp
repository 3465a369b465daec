#include "engine/physics/Physics.h"

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace rc {

Physics::Physics(Log& log) : world_(std::make_unique<PhysicsWorld>(log)), contacts_(std::make_unique<ContactTracker>()) {}

Physics::~Physics() = default;

void Physics::FixedStep(Engine&, float dt) {
    world_->Step(dt, gravity);
    ++steps_;
    std::vector<ContactEvent> events = contacts_->Update(*world_);
    if (!events.empty()) Dispatch(events);
}

namespace {

Collision CollisionFor(const ContactEvent& e, bool fromB) {
    const ContactEvent::Side& self = fromB ? e.b : e.a;
    const ContactEvent::Side& other = fromB ? e.a : e.b;
    Collision c;
    c.collider = other.collider;
    c.rigidbody = other.body;
    GameObject& go = other.body ? other.body->gameObject() : other.collider->gameObject();
    c.gameObject = &go;
    c.transform = &go.transform();
    c.relativeVelocity = other.velocity - self.velocity;
    c.contacts = e.contacts;
    if (fromB)
        for (ContactPoint& p : c.contacts) {
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
        }
    return c;
}

void Call(Behaviour& b, const ContactEvent& e, bool fromB, std::optional<Collision>& collision) {
    Collider& other = *(fromB ? e.a : e.b).collider;
    if (e.trigger) {
        switch (e.phase) {
        case ContactEvent::Phase::Enter: return b.OnTriggerEnter(other);
        case ContactEvent::Phase::Stay: return b.OnTriggerStay(other);
        case ContactEvent::Phase::Exit: return b.OnTriggerExit(other);
        }
        return;
    }
    if (!collision) collision = CollisionFor(e, fromB);
    switch (e.phase) {
    case ContactEvent::Phase::Enter: return b.OnCollisionEnter(*collision);
    case ContactEvent::Phase::Stay: return b.OnCollisionStay(*collision);
    case ContactEvent::Phase::Exit: return b.OnCollisionExit(*collision);
    }
}

void Deliver(const ContactEvent& e, bool fromB) {
    const ContactEvent::Side& self = fromB ? e.b : e.a;
    if (!self.ref) return;
    GameObject* objects[2] = {&self.collider->gameObject(), nullptr};
    if (self.bodyRef && &self.body->gameObject() != objects[0]) objects[1] = &self.body->gameObject();
    std::optional<Collision> collision;
    for (GameObject* go : objects) {
        Ref<GameObject> object(go);
        if (!object || !object->activeInHierarchy()) continue;
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& c : object->components())
            if (c->alive())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
        for (const Ref<Behaviour>& r : receivers) {
            if (!self.ref || !object || !object->activeInHierarchy()) break;
            if (r) Call(*r, e, fromB, collision);
        }
    }
}

} // namespace

void Physics::Dispatch(std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        Deliver(e, false);
        Deliver(e, true);
    }
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) {
    return world_->OverlapSphere(center, radius, layerMask, queriesHitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
    return world_->OverlapSphere(center, radius, layerMask, includeTriggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask) {
    return world_->Raycast(origin, direction, maxDistance, hit, layerMask, queriesHitTriggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask, bool includeTriggers) {
    return world_->Raycast(origin, direction, maxDistance, hit, layerMask, includeTriggers);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (!a.alive() || !b.alive() || &a == &b || world_->filter().Ignored(a, b) == ignore) return;
    world_->filter().SetIgnored(a, b, ignore);
    world_->Refilter(a);
    world_->Refilter(b);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) const { return world_->filter().Ignored(a, b); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (world_->filter().LayersCollide(layerA, layerB) != ignore) return;
    world_->filter().SetLayersCollide(layerA, layerB, !ignore);
    world_->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const { return !world_->filter().LayersCollide(layerA, layerB); }

void Physics::SyncTransforms() { world_->Sync(); }

int Physics::objectsInWorld() const { return world_->objectsInWorld(); }

} // namespace rc
