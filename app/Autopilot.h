#pragma once
#include "app/RunOptions.h"
#include "engine/core/Engine.h"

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

// One run of the gameplay scene on an engine made by CreateGame, played by the bot for at most
// 3 minutes of game time. The caller shuts the engine down.
AutoplayResult PlayAutoplayRun(rc::Engine& engine);

// The same under the given seed, on an engine of its own with a quiet log.
AutoplayResult PlayAutoplayRun(const RunOptions& options, uint64_t seed);

// Plays options.autoplay runs of the gameplay scene headless with a bot that drags like a
// person, logging as every run does; prints a line per run and a summary, then the store with
// --dump-store. 0 when every run was won and none failed.
int RunAutoplay(const RunOptions& options);

} // namespace app
