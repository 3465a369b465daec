#pragma once
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Core.h"

namespace game {

// Lets its child particle effects finish their cycle and stop (looping off) when an object
// with the tag tag_ enters its trigger zone: a flag that stops waving once the ball is by.
class flag_particle_destroy : public rc::Behaviour {
public:
    std::vector<rc::Ref<rc::ParticleSystem>> particles_;  // each direct child's effect, at start
    std::string tag_;                                      // = ""  tag that sets it off

    void Start() override;
    void OnTriggerEnter(rc::Collider& other) override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
