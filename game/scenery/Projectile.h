#pragma once
#include "engine/core/Core.h"

namespace game {

// Gives its object a lifetime of 5 s of game time, then removes it.
class Projectile : public rc::Behaviour {
public:
    static constexpr float kLifeSeconds = 5;

    float timer = 0;  // s of game time left; set to kLifeSeconds at start

    void Start() override { timer = kLifeSeconds; }
    void Update() override;

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
