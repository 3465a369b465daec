#pragma once
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace game {

// The prototype's second controller: rolls its rigid body with a torque from the keyboard axes.
class PlayerControllerD : public rc::Behaviour {
public:
    float Speed = 10;  // = 10  torque per unit of axis, per second of frame time

    void Awake() override { rb_ = gameObject().GetComponent<rc::Rigidbody>(); }
    void Update() override;
    static void Register(rc::TypeRegistry& types);

private:
    rc::Ref<rc::Rigidbody> rb_;
};

} // namespace game
