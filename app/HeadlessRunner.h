#pragma once
#include "app/RunOptions.h"

namespace app {

// Runs the game without a window: fixed 1/60 s frames, seeded, on the injected clock.
int RunHeadless(const RunOptions& options);

} // namespace app
