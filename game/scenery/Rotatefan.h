#pragma once
#include "engine/core/Core.h"

namespace game {

// Spins about its local vertical by a fixed step every rendered frame, paused or not.
class Rotatefan : public rc::Behaviour {
public:
    float speed = 5;  // = 5  degrees per frame

    void Update() override { transform().Rotate(rc::Vec3(0, speed, 0)); }
    static void Register(rc::TypeRegistry& types) { types.Add<Rotatefan>("Rotatefan").Field("speed", &Rotatefan::speed); }
};

} // namespace game
