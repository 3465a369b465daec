#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace rc {

Collider::~Collider() {
    // Normally gone in OnDetached; this covers objects discarded before they were built.
    if (physics_) physics_->world().Remove(*this);
}

void Collider::OnAttached() {
    if (Physics* p = engine().Service<Physics>()) {
        physics_ = p;
        p->world().Add(*this);
    }
}

void Collider::OnDetached() {
    if (physics_) physics_->world().Remove(*this);
    physics_ = nullptr;
}

void Collider::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (physics_) physics_->world().Touch(*this);  // queries before the next step see it
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const {
    if (physics_) return physics_->world().BoundsOf(*this);
    Bounds b;
    b.min = b.max = transform().TransformPoint(center);
    return b;
}

} // namespace rc
