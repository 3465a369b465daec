#pragma once
#include <string>

#include "engine/core/Core.h"

namespace game {

// What a cannon's sequence calls to shoot: "Fire" creates the projectile template at the
// muzzle and sends it along the muzzle's forward axis. Sequences reach it with a signal.
class ProjectileLauncher : public rc::Behaviour {
public:
    std::string projectile;        // = ""    resource path of the template shot
    rc::Ref<rc::Transform> muzzle; // = none  where shots leave; none: this object
    float speed = 10;              // = 10    world units per second at the muzzle

    void Fire();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
