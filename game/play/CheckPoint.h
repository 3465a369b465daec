#pragma once
#include "engine/core/Core.h"

namespace game {

// On checkpoint objects (tag "CheckPoint", a trigger, a child "position" where the ball
// reappears). The respawn point itself lives in the ball controller.
class CheckPoint : public rc::Behaviour {
public:
    rc::Vec3 checkPoint{0, 0, 0};
    void Start() override { checkPoint = rc::Vec3(0); }
    static void Register(rc::TypeRegistry& types) { types.Add<CheckPoint>("CheckPoint").Field("checkPoint", &CheckPoint::checkPoint); }
};

} // namespace game
