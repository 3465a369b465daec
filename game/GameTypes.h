#pragma once

namespace rc {
class Resources;
class TypeRegistry;
}

namespace game {
// Registers every behaviour of the game with its content name, fields and operations.
void RegisterGameTypes(rc::TypeRegistry& types);
// Registers the loaders of the game's own settings assets.
void RegisterGameResources(rc::Resources& resources);
} // namespace game
