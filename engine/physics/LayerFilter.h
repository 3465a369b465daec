#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include <btBulletDynamicsCommon.h>

namespace rc {

class Collider;
struct WorldEntry;

// Decides which pairs of Bullet objects are worth a narrow-phase test: the layer collision
// matrix, pairs ignored by Physics::IgnoreCollision, and the rules of who reports to whom
// (solid pairs need a dynamic body, trigger pairs need any body, a body never meets its own
// triggers). Bullet asks it only when a pair first appears, so the world re-adds objects when an
// answer changes.
class LayerFilter final : public btOverlapFilterCallback {
public:
    LayerFilter();

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    bool EntriesMeet(const WorldEntry& a, const WorldEntry& b) const;

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    bool Ignored(const Collider& a, const Collider& b) const;
    void SetIgnored(const Collider& a, const Collider& b, bool ignore);
    void Forget(const Collider& c);  // drops the ignored pairs of a collider that goes away

private:
    using Key = uint64_t;
    static Key KeyOf(const Collider& c);
    static int Clamp(int layer);
    bool CollidersMeet(const Collider& a, int layerA, const Collider& b, int layerB) const;

    std::array<uint32_t, 32> matrix_;   // bit b of matrix_[a]: layers a and b collide
    bool everyLayerMeets_ = true;       // no layer pair is switched off: colliders need no look
    std::set<std::pair<Key, Key>> ignored_;  // smaller key first
};

} // namespace rc
