/*
 * Turns the keyboard axes into torque each frame: horizontal input acts about the x axis, vertical
 * about z. Without a body or an input service it does nothing.
 */
#include "game/play/PlayerControllerD.h"

#include "engine/input/Input.h"

namespace game {

void PlayerControllerD::Update() {
    auto* input = engine().Service<rc::Input>();
    if (!rb_ || !input) return;
    float dt = engine().time().deltaTime;
    float h = input->GetAxis("Horizontal");
    float v = input->GetAxis("Vertical");
    rb_->AddTorque(rc::Vec3(h * Speed * dt, 0, v * Speed * dt));
}

void PlayerControllerD::Register(rc::TypeRegistry& types) { types.Add<PlayerControllerD>("PlayerControllerD").Field("Speed", &PlayerControllerD::Speed); }

} // namespace game
