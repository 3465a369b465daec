/*
 * Forwards engine callbacks to the store: a frame's end passes the time to CommitFrame, while
 * pausing and quitting call Save.
 */
#include "engine/store/StoreSystem.h"

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace rc {

void StoreSystem::EndFrame(Engine& engine) { store_.CommitFrame(engine.time().realtimeSinceStartup); }

void StoreSystem::ApplicationPause(Engine&, bool paused) {
    // Resuming saves nothing.
    if (paused) store_.Save();
}

void StoreSystem::ApplicationQuit(Engine&) { store_.Save(); }

} // namespace rc
