#pragma once

namespace rc {
class TypeRegistry;
}

namespace game {
// Registers every behaviour of the game with its content name, fields and operations.
void RegisterGameTypes(rc::TypeRegistry& types);
} // namespace game
