#pragma once

namespace rc {
class TypeRegistry;
}

namespace game {

// The effects that dress play: coin spin and glint, contact sparks, win fireworks, the jump trail.
void RegisterEffectsTypes(rc::TypeRegistry& types);

} // namespace game
