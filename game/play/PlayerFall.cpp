/*
 * Turns a "Player" object entering the trigger into the hub's death event; with no hub set, the
 * entry is ignored.
 */
#include "game/play/PlayerFall.h"

#include "engine/physics/Physics.h"
#include "game/play/GM.h"

namespace game {

void PlayerFall::OnTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GM* hub = GM::Main.get()) hub->OnPlayerDeath.Invoke();
}

void PlayerFall::Register(rc::TypeRegistry& types) { types.Add<PlayerFall>("PlayerFall"); }

} // namespace game
