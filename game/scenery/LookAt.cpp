/*
 * Each frame turns the object to face its target, then swings position and rotation together about
 * the vertical through it.
 */
#include "game/scenery/LookAt.h"

namespace game {

void LookAt::Update() {
    if (!target) return;
    rc::Transform& t = transform();
    rc::Vec3 centre = target->position();
    t.LookAt(centre);
    if (stopRotation) return;
    float degrees = engine().time().deltaTime * kDegreesPerSecond * static_cast<float>(speedMod);
    rc::Quat turn = glm::angleAxis(degrees * rc::kDegToRad, rc::Vec3(0, 1, 0));
    t.SetPosition(centre + turn * (t.position() - centre));
    // The same turn as the offset's keeps the target ahead after the move.
    t.SetRotation(turn * t.rotation());
}

void LookAt::Register(rc::TypeRegistry& types) {
    types.Add<LookAt>("LookAt").Field("target", &LookAt::target).Field("speedMod", &LookAt::speedMod).Field("stopRotation", &LookAt::stopRotation);
}

} // namespace game
