#pragma once
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace game {

class NewTouchInputs;

// On a jump pad: every entry into its zone and every new contact throws the ball along the
// pad's own up axis.
class JumpButton : public rc::Behaviour {
public:
    float jumpForce = 10;             // = 10    impulse size
    rc::Ref<NewTouchInputs> player;   // the controller last found on a body that touched the pad

    void OnTriggerEnter(rc::Collider& other) override;
    void OnCollisionEnter(const rc::Collision& collision) override;

    static void Register(rc::TypeRegistry& types);

private:
    void Throw(rc::GameObject& body);
};

} // namespace game
