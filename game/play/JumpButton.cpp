/*
 * Trigger entries and collisions both end in Throw, which gets the object holding the rigidbody,
 * or the touched object itself if there is none.
 */
#include "game/play/JumpButton.h"

#include "game/play/NewTouchInputs.h"

namespace game {

void JumpButton::Throw(rc::GameObject& body) {
    // Replaced on every touch: a body without a NewTouchInputs clears the reference and is not
    // thrown.
    player = body.GetComponent<NewTouchInputs>();
    if (player) player->Jump(jumpForce, transform().up());
}

void JumpButton::OnTriggerEnter(rc::Collider& other) {
    rc::Rigidbody* body = other.attachedRigidbody();
    Throw(body ? body->gameObject() : other.gameObject());
}

void JumpButton::OnCollisionEnter(const rc::Collision& collision) {
    if (collision.rigidbody)
        Throw(collision.rigidbody->gameObject());
    else if (collision.gameObject)
        Throw(*collision.gameObject);
}

void JumpButton::Register(rc::TypeRegistry& types) {
    types.Add<JumpButton>("JumpButton").Field("jumpForce", &JumpButton::jumpForce).Field("player", &JumpButton::player);
}

} // namespace game
