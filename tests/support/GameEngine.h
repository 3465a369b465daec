#pragma once
#include <memory>

#include "app/GameSetup.h"
#include "tests/support/TestEngine.h"

namespace rc::test {

// An engine set up as the headless program sets it up (every subsystem and game type), with
// its log captured and its settings file in a scratch folder.
struct GameEngine {
    TempDir data;
    Log log;
    std::unique_ptr<Engine> engine;

    // memoryMb: the device memory size the game reads (0: the headless default).
    explicit GameEngine(std::filesystem::path contentDir = ROLLCOURSE_CONTENT_DIR, uint64_t seed = 1, int memoryMb = 0) {
        EngineConfig config = CapturingConfig(log, contentDir);
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
        app::RunOptions options;
        options.headless = true;
        options.dataDir = data.path();
        options.contentDir = contentDir;
        options.memoryMb = memoryMb;
        app::InstallGame(*engine, options);
    }
    std::string FirstLine() const { return log.Captured().empty() ? std::string() : log.Captured().front().text; }
};

} // namespace rc::test
