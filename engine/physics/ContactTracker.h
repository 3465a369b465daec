#pragma once
#include <cstdint>
#include <span>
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
    // The points, seen from a (thisCollider = a, normals towards a), in the tracker's list.
    uint32_t firstContact = 0;
    uint32_t contactCount = 0;
};

// Diffs the touching pairs of one step against those of the step before. A pair touches when
// its manifold has a point closer than kTouchDistance. Every list it uses is its own and kept
// from step to step, so a step whose pairs fit what was seen before allocates nothing.
class ContactTracker {
public:
    static constexpr float kTouchDistance = 0.01f;

    // Exits first (a ball leaving one lift for another ends up on the second), then enters and
    // stays; each group in pair order, which is stable from run to run. The events and their
    // points stay valid until the next Update.
    std::span<const ContactEvent> Update(PhysicsWorld& world);
    std::span<const ContactPoint> ContactsOf(const ContactEvent& e) const {
        return std::span<const ContactPoint>(points_).subspan(e.firstContact, e.contactCount);
    }
    void Clear() { previous_.clear(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        bool trigger = false;
    };
    // A touching pair as first met in the manifolds; sorted by (key, order) to find repeats.
    struct Touch {
        Key key;
        uint32_t order = 0;  // index in found_
    };
    void Collect(PhysicsWorld& world);
    void MergeRepeats();
    void Diff();

    std::vector<Pair> previous_;  // sorted by key
    std::vector<Pair> current_;
    std::vector<Touch> touches_;
    std::vector<ContactEvent> found_;
    std::vector<ContactPoint> points_;
    std::vector<ContactEvent> events_;
};

} // namespace rc
