#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace rc {

namespace {

ContactEvent::Side SideOf(const ColliderSlot& s) {
    ContactEvent::Side side;
    side.collider = s.collider;
    side.ref = s.ref;
    side.body = s.built.attached;
    side.bodyRef = s.body ? s.body->ref : Ref<Rigidbody>(side.body);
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

std::span<const ContactEvent> ContactTracker::Update(PhysicsWorld& world) {
    Collect(world);
    MergeRepeats();
    Diff();
    return events_;
}

// Touching pairs of this step, with their points seen from the smaller key. A manifold's points
// nearly always belong to one pair, so they are appended to the last pair met; the few pairs
// split over several manifolds (compound bodies) are merged after sorting.
void ContactTracker::Collect(PhysicsWorld& world) {
    found_.clear();
    touches_.clear();
    points_.clear();
    btDispatcher& dispatcher = world.dispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        // From a manifold to its colliders' records is a chain of loads from all over memory;
        // asking for each link a few manifolds ahead lets them overlap.
        if (m + 8 < count) {
            const btPersistentManifold* ahead = dispatcher.getManifoldByIndexInternal(m + 8);
            __builtin_prefetch(ahead->getBody0()->getCollisionShape());
            __builtin_prefetch(ahead->getBody1()->getCollisionShape());
        }
        if (m + 4 < count) {
            const btPersistentManifold* ahead = dispatcher.getManifoldByIndexInternal(m + 4);
            for (const btCollisionObject* o : {ahead->getBody0(), ahead->getBody1()})
                if (const void* slot = o->getCollisionShape()->getUserPointer()) __builtin_prefetch(slot);
        }
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderSlot* s0 = PhysicsWorld::SlotOf(*manifold->getBody0(), pt.m_index0);
            ColliderSlot* s1 = PhysicsWorld::SlotOf(*manifold->getBody1(), pt.m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vec3 normal = ToVec3(pt.m_normalWorldOnB);
            if (s1->key < s0->key) {
                std::swap(s0, s1);
                normal = -normal;
            }
            Key key{s0->key, s1->key};
            if (touches_.empty() || touches_.back().key != key) {
                touches_.push_back({key, static_cast<uint32_t>(found_.size())});
                ContactEvent& e = found_.emplace_back();
                e.a = SideOf(*s0);
                e.b = SideOf(*s1);
                e.trigger = s0->built.trigger || s1->built.trigger;
                e.firstContact = static_cast<uint32_t>(points_.size());
            }
            ContactEvent& e = found_.back();
            if (e.trigger) continue;  // overlaps have no points to report
            ContactPoint& cp = points_.emplace_back();
            cp.point = (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.thisCollider = s0->collider;
            cp.otherCollider = s1->collider;
            cp.separation = pt.getDistance();
            ++e.contactCount;
        }
    }
}

// Sorts the pairs by key (first meeting breaks ties, so the order is the same every run) and
// gives each repeated pair all its points in one run at the end of the point list.
void ContactTracker::MergeRepeats() {
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    size_t kept = 0;
    for (size_t i = 0; i < touches_.size();) {
        size_t end = i + 1;
        while (end < touches_.size() && touches_[end].key == touches_[i].key) ++end;
        if (end - i > 1) {
            ContactEvent& into = found_[touches_[i].order];
            auto first = static_cast<uint32_t>(points_.size());
            for (size_t j = i; j < end; ++j) {
                const ContactEvent& from = found_[touches_[j].order];
                for (uint32_t p = 0; p < from.contactCount; ++p) {
                    ContactPoint copy = points_[from.firstContact + p];  // the list may grow under it
                    points_.push_back(copy);
                }
            }
            into.firstContact = first;
            into.contactCount = static_cast<uint32_t>(points_.size()) - first;
        }
        touches_[kept++] = touches_[i];
        i = end;
    }
    touches_.resize(kept);
}

// A pair that went away, or turned from solid to trigger or back, has ended. Pairs whose
// collider was destroyed are dropped without a word. Both lists are sorted by key, so one walk
// of each finds what is old and what is new.
void ContactTracker::Diff() {
    events_.clear();
    current_.clear();
    for (const Touch& t : touches_) {
        const ContactEvent& e = found_[t.order];
        current_.push_back({t.key, e.a.ref, e.b.ref, e.trigger});
    }
    auto same = [](const Pair& x, const Pair& y) { return x.key == y.key && x.trigger == y.trigger; };
    size_t c = 0;
    for (const Pair& p : previous_) {
        while (c < current_.size() && current_[c].key < p.key) ++c;
        if ((c < current_.size() && same(current_[c], p)) || !p.a || !p.b) continue;
        ContactEvent& e = events_.emplace_back();
        e.phase = ContactEvent::Phase::Exit;
        e.trigger = p.trigger;
        e.a = SideOf(*p.a);
        e.b = SideOf(*p.b);
    }
    size_t q = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Pair& now = current_[i];
        while (q < previous_.size() && previous_[q].key < now.key) ++q;
        ContactEvent& e = events_.emplace_back(found_[touches_[i].order]);
        e.phase = q < previous_.size() && same(previous_[q], now) ? ContactEvent::Phase::Stay : ContactEvent::Phase::Enter;
    }
    previous_.swap(current_);
}

} // namespace rc
