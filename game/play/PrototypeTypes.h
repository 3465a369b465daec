#pragma once

namespace rc {
class TypeRegistry;
}

namespace game {

// The event-driven prototype rig (its own scene, "Prototype"), for content.
void RegisterPrototypeTypes(rc::TypeRegistry& types);

} // namespace game
