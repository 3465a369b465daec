/*
 * Runs one scene for a bounded number of frames, then shuts down and reports, even when loading
 * failed.
 */
#include "app/HeadlessRunner.h"

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace app {

int RunHeadless(const RunOptions& options) {
    rc::Log log;
    log.SetConsole(true);
    std::unique_ptr<rc::Engine> game = CreateGame(options, log);
    rc::Engine& engine = *game;

    if (engine.scenes().LoadNow(options.scene)) {
        for (int i = 0; i < options.frames && !engine.quitRequested(); ++i) engine.Frame(1.0 / 60);
    } else {
        engine.Fail("cannot start: scene '" + options.scene + "' could not be loaded");
    }
    engine.Shutdown();
    // Taken after shutdown, so only values still unwritten by then turn the code into 1.
    int code = FinalExitCode(engine);
    if (options.dumpStore) DumpStore(engine);
    return code;
}

} // namespace app
