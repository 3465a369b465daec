#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/play/GameManager.h"
#include "game/play/LevelReference.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

void RegisterGameTypes(rc::TypeRegistry& types) {
    GameManager::Register(types);
    LevelReference::Register(types);
    NewVolumerControllers::Register(types);
}

} // namespace game
