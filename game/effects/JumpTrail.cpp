#include "game/effects/JumpTrail.h"

#include "engine/render/MeshRenderer.h"
#include "game/play/NewTouchInputs.h"
#include "game/play/PlayerContrtoller.h"

namespace game {

bool JumpTrail::Emits(PlayerState state, float airTime, float speed, float minAirTime, float minSpeed) {
    return state == PlayerState::Airborne && airTime >= minAirTime && speed >= minSpeed;
}

void JumpTrail::Update() {
    if (!trail || !controll) return;
    float speed = rb ? rb->speed() : 0.f;
    bool on = Emits(controll->playerState, controll->airTime, speed, minAirTime, minSpeed);
    if (on && !trail->isEmitting()) {
        TakeBallColour();
        trail->Play();
    } else if (!on && trail->isEmitting()) {
        trail->Stop();  // what is out fades on its own
    }
}

// The shop's ball is placed at the controller's start, after this behaviour may have started.
void JumpTrail::TakeBallColour() {
    if (tinted_) return;
    tinted_ = true;
    PlayerContrtoller* ball = PlayerContrtoller::instance.get();
    if (!ball || !ball->BallGFX) return;
    if (auto* look = ball->BallGFX->GetComponentInChildren<rc::MeshRenderer>(true)) {
        rc::Color c = look->drawColor();
        // Lighter than the ball, so the trail reads against the track.
        trail->startColor = rc::Color(glm::mix(rc::Vec3(c), rc::Vec3(1), 0.35f), trail->startColor.w);
    }
}

void JumpTrail::Register(rc::TypeRegistry& types) {
    types.Add<JumpTrail>("JumpTrail")
        .Field("controll", &JumpTrail::controll)
        .Field("rb", &JumpTrail::rb)
        .Field("trail", &JumpTrail::trail)
        .Field("minAirTime", &JumpTrail::minAirTime, rc::FieldRange::AtLeast(0))
        .Field("minSpeed", &JumpTrail::minSpeed, rc::FieldRange::AtLeast(0));
}

} // namespace game
