/*
 * Registers the prototype rig's component types by passing one registry to each class's own
 * Register, so a new component of the rig needs its call here.
 */
#include "game/play/PrototypeTypes.h"

#include "game/play/GM.h"
#include "game/play/InputManager.h"
#include "game/play/PC.h"
#include "game/play/PlayerControllerD.h"
#include "game/play/PlayerFall.h"
#include "game/play/UIManager.h"

namespace game {

void RegisterPrototypeTypes(rc::TypeRegistry& types) {
    GM::Register(types);
    InputManager::Register(types);
    PC::Register(types);
    UIManager::Register(types);
    PlayerFall::Register(types);
    PlayerControllerD::Register(types);
}

} // namespace game
