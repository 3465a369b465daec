#pragma once
#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/common/PlayerState.h"

namespace game {

class NewTouchInputs;

// A short trail behind the ball while it flies: the `trail` emitter (a looping ParticleSystem
// that follows the ball, waiting to be played) runs while the ball has been airborne for
// minAirTime and moves at minSpeed or more, so bumps and a ball dropping in place leave none.
// The trail takes the colour of the ball's model the first time it shows. Drawing only: the
// ball's body and collider are never touched.
class JumpTrail : public rc::Behaviour {
public:
    rc::Ref<NewTouchInputs> controll;   // = none  the ball's motion controller (state, air time)
    rc::Ref<rc::Rigidbody> rb;          // = none  the ball's body (speed)
    rc::Ref<rc::ParticleSystem> trail;  // = none  the emitter
    float minAirTime = 0.12f;           // = 0.12  seconds in the air before the trail shows
    float minSpeed = 3;                 // = 3     m/s

    static bool Emits(PlayerState state, float airTime, float speed, float minAirTime, float minSpeed);

    void Update() override;

    static void Register(rc::TypeRegistry& types);

private:
    void TakeBallColour();
    bool tinted_ = false;
};

} // namespace game
