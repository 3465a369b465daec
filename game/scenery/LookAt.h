#pragma once
#include "engine/core/Core.h"

namespace game {

// Faces its target and circles it about the world vertical at 20 degrees per second per unit
// of speedMod.
class LookAt : public rc::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 20;

    rc::Ref<rc::Transform> target;  // = none   what it faces and circles
    int32_t speedMod = 1;           // = 1      orbit rate in units of 20 degrees per second
    bool stopRotation = false;      // = false  only face the target

    void Update() override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
