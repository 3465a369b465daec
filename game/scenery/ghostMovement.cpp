/*
 * Moves the object part of the way to its target each frame, and holds still without one.
 */
#include "game/scenery/ghostMovement.h"

#include <algorithm>

namespace game {

void ghostMovement::Update() {
    if (!targetPosition) return;
    rc::Vec3 p = transform().position();
    rc::Vec3 t = targetPosition->position();
    // At _Speed 1 and a 0.02 s frame, 10 units left become 9.8. The clamp keeps a long frame from
    // overshooting.
    float w = std::clamp(_Speed * engine().time().deltaTime, 0.f, 1.f);
    transform().SetPosition(p + (t - p) * w);
}

void ghostMovement::Register(rc::TypeRegistry& types) {
    types.Add<ghostMovement>("ghostMovement").Field("_Speed", &ghostMovement::_Speed).Field("targetPosition", &ghostMovement::targetPosition);
}

} // namespace game
