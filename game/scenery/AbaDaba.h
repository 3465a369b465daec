#pragma once
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace game {

// A loose prop the ball rolls through but knocks away: its solid box ignores the ball's
// sphere, and the ball entering its trigger zone pushes it off by the ball's speed.
class AbaDaba : public rc::Behaviour {
public:
    static inline rc::Ref<rc::SphereCollider> sphereCollider;  // the ball's solid sphere, shared

    rc::Ref<rc::Rigidbody> rb;        // = none  its body
    float explosionForce = 0;         // = 0     impulse per unit of offset and ball speed
    float forceMultiplier = 2;        // = 2
    std::string playerTag = "Player"; // = "Player"  tag of what knocks it (the course's ball is "myball")

    void Start() override;
    // The shared sphere is only read at start; a prop that goes lets the next one look again,
    // so no reference outlives the scene (or the engine) it points into.
    void OnDestroy() override { sphereCollider = nullptr; }
    void OnTriggerEnter(rc::Collider& other) override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
