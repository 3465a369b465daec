#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterGameTypes(rc::TypeRegistry&) {}

} // namespace game
