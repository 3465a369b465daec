#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"

namespace rc {

class Collider;
class PhysicsWorld;
class Rigidbody;

// A change of contact between two colliders, found after a step and delivered after it.
struct ContactEvent {
    enum class Phase { Enter, Stay, Exit };
    struct Side {
        Collider* collider = nullptr;  // raw: readable until the frame ends; liveness via ref
        Ref<Collider> ref;
        Rigidbody* body = nullptr;
        Ref<Rigidbody> bodyRef;
        Vec3 velocity{0};
    };
    Phase phase = Phase::Enter;
    bool trigger = false;
    Side a, b;
    std::vector<ContactPoint> contacts;  // seen from a: thisCollider = a, normals towards a
};

// Diffs the touching pairs of one step against those of the step before. A pair touches when
// its manifold has a point closer than kTouchDistance.
class ContactTracker {
public:
    static constexpr float kTouchDistance = 0.01f;

    // Exits first (a ball leaving one lift for another ends up on the second), then enters and
    // stays; each group in pair order, which is stable from run to run.
    std::vector<ContactEvent> Update(PhysicsWorld& world);
    void Clear() { previous_.clear(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        bool trigger = false;
    };
    std::vector<Pair> previous_;  // sorted by key
};

} // namespace rc
