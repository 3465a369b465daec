#pragma once

namespace rc {
class TypeRegistry;
}

namespace game {

// The moving props, hurdles, cannons and ambient movers, for content.
void RegisterSceneryTypes(rc::TypeRegistry& types);

} // namespace game
