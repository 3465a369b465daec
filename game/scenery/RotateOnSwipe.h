#pragma once
#include "engine/core/Core.h"

namespace game {

// Turns the menu's ball like a turntable: it spins by itself until the player first drags
// sideways, and from then on follows the player's sideways drags. Both turns use the scaled
// frame time, so nothing turns while the game's time is stopped.
class RotateOnSwipe : public rc::Behaviour {
public:
    float swipeSpeed = 200;  // = 200   degrees per unit of "Mouse X" per second of frame time
    float rotateSpeed = 65;  // = 65    automatic spin, degrees per second
    rc::Vec3 rot{0};         // = 0     the orientation as Euler degrees, rebuilt every frame
    bool AutoRot = true;     // = true  automatic spin on; the first sideways drag ends it for good

    void Update() override;

    static void Register(rc::TypeRegistry& types);

private:
    float SidewaysDrag() const;
};

} // namespace game
