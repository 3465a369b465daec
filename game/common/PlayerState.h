#pragma once

namespace game {

// The ball's motion state.
enum class PlayerState { Stall, Grounded, Airborne };

} // namespace game
