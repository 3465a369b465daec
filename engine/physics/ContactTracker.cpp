#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace rc {

namespace {

uint64_t KeyOf(const Collider& c) { return (uint64_t(c.id().index) << 32) | c.id().generation; }

ContactEvent::Side SideOf(const ColliderSlot& s) {
    ContactEvent::Side side;
    side.collider = s.collider;
    side.ref = s.collider;
    side.body = s.built.attached;
    side.bodyRef = side.body;
    side.velocity = PhysicsWorld::VelocityOf(s);
    return side;
}

ContactEvent::Side SideOf(Collider& c) {
    ContactEvent::Side side;
    side.collider = &c;
    side.ref = &c;
    side.body = c.attachedRigidbody();
    side.bodyRef = side.body;
    side.velocity = side.body ? side.body->velocity() : Vec3(0);
    return side;
}

} // namespace

std::vector<ContactEvent> ContactTracker::Update(PhysicsWorld& world) {
    // Touching pairs of this step, with their points seen from the smaller key. A manifold's
    // points nearly always belong to one pair, so they are appended to the last entry and the
    // few pairs split over several manifolds (compound bodies) are merged after sorting.
    struct Touch {
        Key key;
        ContactEvent event;
    };
    std::vector<Touch> touches;
    btDispatcher& dispatcher = world.dispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderSlot* s0 = PhysicsWorld::SlotOf(*manifold->getBody0(), pt.m_index0);
            ColliderSlot* s1 = PhysicsWorld::SlotOf(*manifold->getBody1(), pt.m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vec3 normal = ToVec3(pt.m_normalWorldOnB);
            if (KeyOf(*s1->collider) < KeyOf(*s0->collider)) {
                std::swap(s0, s1);
                normal = -normal;
            }
            Key key{KeyOf(*s0->collider), KeyOf(*s1->collider)};
            if (touches.empty() || touches.back().key != key) {
                Touch t{key, {}};
                t.event.a = SideOf(*s0);
                t.event.b = SideOf(*s1);
                t.event.trigger = s0->built.trigger || s1->built.trigger;
                touches.push_back(std::move(t));
            }
            ContactEvent& e = touches.back().event;
            if (e.trigger) continue;  // overlaps have no points to report
            ContactPoint cp;
            cp.point = (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.thisCollider = s0->collider;
            cp.otherCollider = s1->collider;
            cp.separation = pt.getDistance();
            e.contacts.push_back(cp);
        }
    }
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    size_t kept = 0;
    for (size_t i = 0; i < touches.size(); ++i) {
        if (kept > 0 && touches[kept - 1].key == touches[i].key) {
            auto& into = touches[kept - 1].event.contacts;
            auto& from = touches[i].event.contacts;
            into.insert(into.end(), from.begin(), from.end());
        } else {
            if (kept != i) touches[kept] = std::move(touches[i]);
            ++kept;
        }
    }
    touches.resize(kept);

    std::vector<ContactEvent> events;
    std::vector<Pair> current;
    current.reserve(touches.size());
    for (const Touch& t : touches) current.push_back({t.key, t.event.a.ref, t.event.b.ref, t.event.trigger});

    // A pair that went away, or turned from solid to trigger or back, has ended. Pairs whose
    // collider was destroyed are dropped without a word.
    auto find = [](const std::vector<Pair>& pairs, const Key& key, bool trigger) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, const Key& k) { return p.key < k; });
        return it != pairs.end() && it->key == key && it->trigger == trigger;
    };
    for (const Pair& p : previous_) {
        if (find(current, p.key, p.trigger) || !p.a || !p.b) continue;
        ContactEvent e;
        e.phase = ContactEvent::Phase::Exit;
        e.trigger = p.trigger;
        e.a = SideOf(*p.a);
        e.b = SideOf(*p.b);
        events.push_back(std::move(e));
    }
    events.reserve(events.size() + touches.size());
    for (Touch& t : touches) {
        t.event.phase = find(previous_, t.key, t.event.trigger) ? ContactEvent::Phase::Stay : ContactEvent::Phase::Enter;
        events.push_back(std::move(t.event));
    }
    previous_ = std::move(current);
    return events;
}

} // namespace rc
