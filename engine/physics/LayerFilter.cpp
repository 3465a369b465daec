/*
 * Answers whether two Bullet objects may be tested against each other. Bullet calls
 * needBroadphaseCollision, which finds the two world entries and hands them to EntriesMeet; that
 * applies the owner, trigger and dynamic rules first and looks at single colliders last. Those are
 * checked against the layer matrix and the set of ignored pairs, both kept symmetric so the order
 * of arguments does not matter.
 */
#include "engine/physics/LayerFilter.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"

namespace rc {

LayerFilter::LayerFilter() { matrix_.fill(0xFFFFFFFFu); }

// Keeps a layer valid both as a row index and as a shift count: -1 becomes 0 and 40 becomes 31.
int LayerFilter::Clamp(int layer) { return std::clamp(layer, 0, 31); }

bool LayerFilter::LayersCollide(int a, int b) const { return (matrix_[Clamp(a)] >> Clamp(b)) & 1u; }

void LayerFilter::SetLayersCollide(int a, int b, bool collide) {
    a = Clamp(a);
    b = Clamp(b);
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    // Switching one pair back on says nothing about the others, so all rows are checked again.
    everyLayerMeets_ = std::all_of(matrix_.begin(), matrix_.end(), [](uint32_t row) { return row == 0xFFFFFFFFu; });
}

// The index fills the high half and the generation the low half: index 3, generation 2 gives
// 0x0000000300000002. Ids that share an index but differ in generation thus get different keys.
LayerFilter::Key LayerFilter::KeyOf(const Collider& c) {
    return (uint64_t(c.id().index) << 32) | c.id().generation;
}

bool LayerFilter::Ignored(const Collider& a, const Collider& b) const {
    if (ignored_.empty()) return false;
    Key ka = KeyOf(a), kb = KeyOf(b);
    return ignored_.count({std::min(ka, kb), std::max(ka, kb)}) != 0;
}

void LayerFilter::SetIgnored(const Collider& a, const Collider& b, bool ignore) {
    Key ka = KeyOf(a), kb = KeyOf(b);
    std::pair<Key, Key> key{std::min(ka, kb), std::max(ka, kb)};
    if (ignore)
        ignored_.insert(key);
    else
        ignored_.erase(key);
}

void LayerFilter::Forget(const Collider& c) {
    if (ignored_.empty()) return;
    Key k = KeyOf(c);
    // The collider may be either half of a pair, so the sort order cannot narrow the search and
    // the whole set is scanned.
    std::erase_if(ignored_, [k](const std::pair<Key, Key>& p) { return p.first == k || p.second == k; });
}

bool LayerFilter::CollidersMeet(const Collider& a, int layerA, const Collider& b, int layerB) const {
    return LayersCollide(layerA, layerB) && !Ignored(a, b);
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    auto* objA = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* objB = static_cast<btCollisionObject*>(b->m_clientObject);
    auto* ea = objA ? static_cast<const WorldEntry*>(objA->getUserPointer()) : nullptr;
    auto* eb = objB ? static_cast<const WorldEntry*>(objB->getUserPointer()) : nullptr;
    if (!ea || !eb) return false;
    return EntriesMeet(*ea, *eb);
}

bool LayerFilter::EntriesMeet(const WorldEntry& a, const WorldEntry& b) const {
    if (a.owner && a.owner == b.owner) return false;
    if (a.trigger || b.trigger) {
        // A trigger pair needs an owner on at least one side, but that owner need not be dynamic.
        if (!a.owner && !b.owner) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;
    }
    // Bullet asks for every overlapping pair at every step: the common case of a world without
    // layer or pair rules must not visit the colliders.
    if (everyLayerMeets_ && ignored_.empty()) return !a.empty && !b.empty;
    // A body's pair goes ahead when any of its colliders may meet any of the other's.
    auto each = [](const WorldEntry& e, auto&& fn) {
        if (e.body) {
            for (const ColliderSlot* s : e.body->solids)
                if (fn(*s)) return true;
            return false;
        }
        return e.collider ? fn(*e.collider) : false;
    };
    // Stops at the first pair allowed; two bodies with 2 and 3 solids cost at most 6 tests.
    return each(a, [&](const ColliderSlot& ca) {
        return each(b, [&](const ColliderSlot& cb) {
            return CollidersMeet(*ca.collider, ca.built.layer, *cb.collider, cb.built.layer);
        });
    });
}

} // namespace rc
