/*
 * Turns the object towards the camera found at start, and leaves it alone without one.
 */
#include "game/scenery/billboard_.h"

namespace game {

void billboard_::Update() {
    if (!cam_) return;
    rc::Vec3 c = cam_->transform().position();
    // Aiming at the object's own height keeps the direction level, so the object never tips.
    if (rotateY_only)
        transform().LookAt(rc::Vec3(c.x, transform().position().y, c.z));
    else
        transform().LookAt(c, rc::Vec3(0, 1, 0));
}

void billboard_::Register(rc::TypeRegistry& types) { types.Add<billboard_>("billboard_").Field("rotateY_only", &billboard_::rotateY_only); }

} // namespace game
