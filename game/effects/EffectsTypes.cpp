/*
 * Registers four effect behaviours by calling each class's own Register, so one call makes them
 * all known to the registry.
 */
#include "game/effects/EffectsTypes.h"

#include "game/effects/CoinSpin.h"
#include "game/effects/JumpTrail.h"
#include "game/effects/SparkBurst.h"
#include "game/effects/WinFireworks.h"

namespace game {

void RegisterEffectsTypes(rc::TypeRegistry& types) {
    CoinSpin::Register(types);
    SparkBurst::Register(types);
    WinFireworks::Register(types);
    JumpTrail::Register(types);
}

} // namespace game
