/*
 * Passes window changes on to the engine, with paused_ dropping repeats such as focus lost after
 * minimised; resuming undoes the two pausing calls in reverse order.
 */
#include "app/DesktopLife.h"

#include "engine/core/Engine.h"

namespace app {

bool DesktopLife::Apply(AppLife life, rc::Engine& engine) {
    if (measured_) return false;
    if (life == AppLife::Background && !paused_) {
        paused_ = true;
        engine.SetApplicationFocus(false);
        engine.SetApplicationPaused(true);
        return true;
    }
    if (life == AppLife::Foreground && paused_) {
        paused_ = false;
        engine.SetApplicationPaused(false);
        engine.SetApplicationFocus(true);
        return true;
    }
    return false;
}

} // namespace app
