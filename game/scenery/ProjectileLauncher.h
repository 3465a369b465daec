#pragma once
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace game {

class Projectile;

// What a cannon's sequence calls to shoot: "Fire" sends a shot from the muzzle along its
// forward axis. The shots are built once at start (poolSize of them, parked out of play) and
// fired in turn; a shot whose 5 s are up goes back to the park. Sequences reach it with a signal.
class ProjectileLauncher : public rc::Behaviour {
public:
    static constexpr float kParkDepth = -5000;  // far below any course, where a parked shot meets nothing

    std::string projectile;        // = ""    resource path of the shot template (with a Projectile)
    rc::Ref<rc::Transform> muzzle; // = none  where shots leave; none: this object
    float speed = 10;              // = 10    world units per second at the muzzle
    int32_t poolSize = 3;          // = 3     shots in flight at most (lifetime over firing period, and one)

    void Start() override;
    void Fire();
    void Park(Projectile& shot);
    const std::vector<rc::Ref<Projectile>>& pool() const { return pool_; }

    static void Register(rc::TypeRegistry& types);

private:
    std::vector<rc::Ref<Projectile>> pool_;
    size_t next_ = 0;
};

} // namespace game
