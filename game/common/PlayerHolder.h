#pragma once

namespace game {

// Values that outlive scene loads for the life of the process; never stored.
struct PlayerHolder {
    static inline int playerIndex = 0;         // ball chosen in the shop, handed to the level
    static inline bool _isRestarting = false;  // set by restarts just before the reload
};

} // namespace game
