#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace rc {

class Physics;
class Rigidbody;
class TypeRegistry;
struct ColliderSlot;

// A collision shape on an object. Without a Rigidbody on the object or a parent it is static;
// otherwise it is part of the nearest parent body (see Rigidbody). A trigger reports overlaps
// (OnTriggerEnter/Stay/Exit) instead of colliding. A disabled collider, or one on an inactive
// object, is out of the world; its contacts end with an exit callback.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;  // = false   reports overlaps instead of colliding
    Vec3 center{0};          // = 0       offset of the shape in the object's local (scaled) space

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // The nearest Rigidbody on this object or a parent; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the physics world last placed it; a point at the
    // shape's centre while the collider is not in a world.
    Bounds bounds() const;

    // The unscaled geometry, read by the physics world every step.
    virtual ColliderShape shape() const = 0;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes(TypeRegistry&);
    bool enabled_ = true;
    Physics* physics_ = nullptr;   // set while registered with a physics world
    ColliderSlot* slot_ = nullptr;
};

} // namespace rc
