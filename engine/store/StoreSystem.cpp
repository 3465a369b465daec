#include "engine/store/StoreSystem.h"

#include "engine/store/KeyValueStore.h"

namespace rc {

void StoreSystem::EndFrame(Engine&) { store_.CommitFrame(); }

void StoreSystem::ApplicationPause(Engine&, bool paused) {
    if (paused) store_.Save();
}

void StoreSystem::ApplicationQuit(Engine&) { store_.Save(); }

} // namespace rc
