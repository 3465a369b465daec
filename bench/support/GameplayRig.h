#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Bot.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace rc::support {

// The gameplay scene with one chosen level template placed, stepped at 60 Hz, either left
// alone or steered by the autoplay bot. Benchmarks and tests hold
// its frames to their allocation and speed goals.
class GameplayRig {
public:
    struct Options {
        int level = 1;              // places Levels/Level<level>
        bool steer = false;         // false: nobody touches the screen
        bool headless = true;       // false: the desktop's clock and audio device
        std::filesystem::path dataDir;
        // Runs after the game is installed and before the scene loads (a renderer, say).
        std::function<void(Engine&)> beforeLoad;
    };

    explicit GameplayRig(Options options);
    ~GameplayRig();
    GameplayRig(const GameplayRig&) = delete;
    GameplayRig& operator=(const GameplayRig&) = delete;

    // Empty when the scene is up with the asked template; otherwise why not.
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }
    Log& log() { return log_; }
    uint64_t seed() const { return seed_; }

    // Moves the finger (when steering), then one 1/60 s frame.
    void Frame();
    // True once the ball has reached the finish or run out of lives.
    bool runOver() const;

private:
    bool Start(uint64_t seed);

    Options options_;
    Log log_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<app::Bot> thumb_;
    uint64_t seed_ = 0;
    std::string error_;
};

} // namespace rc::support
