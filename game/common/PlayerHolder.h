#pragma once

namespace game {

// Values that outlive scene loads for the life of the process; never stored.
struct PlayerHolder {
    // Ball chosen in the shop, handed to the level; -1: not handed over since the app started
    // (a level button or a restart of the app), the level takes the stored choice.
    static inline int playerIndex = -1;
    static inline bool _isRestarting = false;  // set by restarts just before the reload
    // The level-select index whose course the gameplay scene plays (template index + 1); -1:
    // none chosen, the course is drawn at random. Set by a level button, cleared by the menu.
    static inline int chosenLevel = -1;
    // Set by the win of a chosen level to the level after it: what the next run plays unless it
    // is a restart (past the last level: random courses again); -1: nothing pending. Taken by
    // the next placement.
    static inline int levelAfterWin = -1;
};

} // namespace game
