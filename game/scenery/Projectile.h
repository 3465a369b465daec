#pragma once
#include "engine/core/Core.h"

namespace game {

class ProjectileLauncher;

// Gives its object a lifetime of 5 s of game time, then removes it. A shot of a launcher's
// pool is parked for its next firing instead of destroyed, so a cannon firing all level long
// builds nothing after its start.
class Projectile : public rc::Behaviour {
public:
    static constexpr float kLifeSeconds = 5;

    float timer = 0;  // s of game time left; set to kLifeSeconds at start and at each launch

    void Start() override { timer = kLifeSeconds; }
    void Update() override;

    // Pooled shots: sent off by their launcher, parked when their time is up.
    void Launch() {
        timer = kLifeSeconds;
        parked_ = false;
    }
    void MakePooled(ProjectileLauncher& owner);
    bool parked() const { return parked_; }

    static void Register(rc::TypeRegistry& types);

private:
    rc::Ref<ProjectileLauncher> pool_;
    bool parked_ = false;
};

} // namespace game
