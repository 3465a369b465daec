#pragma once
#include "app/RunOptions.h"

namespace app {

// Plays in a browser page: SDL2's Emscripten backend on the page's canvas (WebGL 2), frames
// from the browser's animation frames, fingers as the game's touches, the page's visibility as
// the app's background and foreground, the data folder on the browser's lasting storage.
// Returns at once; the page runs the game from then on.
void RunWeb(const RunOptions& options);

} // namespace app
