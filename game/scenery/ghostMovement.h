#pragma once
#include "engine/core/Core.h"

namespace game {

// Glides towards its target with an exponential approach: each frame it closes the fraction
// _Speed x frame time (at most all) of the distance left.
class ghostMovement : public rc::Behaviour {
public:
    float _Speed = 1;                         // = 1     approach rate per second
    rc::Ref<rc::Transform> targetPosition;    // = none  what it glides to

    void Update() override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
