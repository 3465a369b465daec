#pragma once
#include "app/RunOptions.h"

#include <cstdint>
#include <string>

namespace app {

struct AutoplayResult {
    std::string level;  // the template placed
    bool won = false;
    double seconds = 0; // game time
    int falls = 0;
    int coins = 0;
};

// One run of the gameplay scene under the given seed, played by the bot for at most 3 minutes
// of game time.
AutoplayResult PlayAutoplayRun(const RunOptions& options, uint64_t seed);

// Plays options.autoplay runs of the gameplay scene headless with a bot that drags like a
// person; prints a line per run and a summary. 0 when every run was won.
int RunAutoplay(const RunOptions& options);

} // namespace app
