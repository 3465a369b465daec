#pragma once
#include "engine/core/Core.h"

namespace game {

// A zone of the prototype rig: an object tagged "Player" entering it raises the hub's
// OnPlayerDeath.
class PlayerFall : public rc::Behaviour {
public:
    void OnTriggerEnter(rc::Collider& other) override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
