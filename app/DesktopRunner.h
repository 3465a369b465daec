#pragma once
#include "app/RunOptions.h"

namespace app {

// Plays in a window: SDL2 with an OpenGL 3.3 core context, frames paced to the display, the
// mouse and keys as input. With --screenshot it renders --frames frames, saves the last one as
// a PNG and exits. When no window or context can be had it says so and runs headless.
int RunDesktop(const RunOptions& options);

// True when a display server is reachable by name (DISPLAY or WAYLAND_DISPLAY set).
bool HasDisplay();

} // namespace app
