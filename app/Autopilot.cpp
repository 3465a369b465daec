#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerContrtoller.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kRunLimitSeconds = 180;

} // namespace

AutoplayResult PlayAutoplayRun(rc::Engine& engine) {
    AutoplayResult result;
    if (!engine.scenes().LoadNow("Level1")) {
        result.level = "(scene could not be built)";
        return result;
    }
    auto* input = engine.Service<rc::Input>();
    Bot bot(*input, engine.Service<rc::Physics>());
    engine.Frame(kFrame);
    if (auto* gm = game::GameManager::instance.get(); gm && gm->currentlvl) result.level = gm->currentlvl->name;
    int lives = -2;
    while (engine.time().time < kRunLimitSeconds && !engine.quitRequested()) {
        game::PlayerContrtoller* ball = game::PlayerContrtoller::instance.get();
        if (!ball || !ball->rb) break;
        if (lives != -2 && ball->Life < lives) ++result.falls;
        lives = ball->Life;
        if (ball->finished()) {
            result.won = true;
            break;
        }
        if (ball->Life < 0) break;
        bot.Steer(ball->rb->position(), ball->rb->velocity());
        engine.Frame(kFrame);
    }
    result.seconds = engine.time().time;
    if (auto* ball = game::PlayerContrtoller::instance.get()) result.coins = ball->TotalCoins;
    bot.Lift();
    return result;
}

AutoplayResult PlayAutoplayRun(const RunOptions& base, uint64_t seed) {
    RunOptions o = base;
    o.headless = true;
    o.seed = seed;
    rc::Log log;
    std::unique_ptr<rc::Engine> game = CreateGame(o, log);
    AutoplayResult result = PlayAutoplayRun(*game);
    game->Shutdown();
    return result;
}

int RunAutoplay(const RunOptions& options) {
    // The runs log as every other run does: store and content faults must be seen.
    rc::Log log;
    log.SetConsole(true);
    RunOptions o = options;
    o.headless = true;
    int won = 0;
    int failed = 0;
    std::unique_ptr<rc::Engine> last;
    for (int i = 0; i < options.autoplay; ++i) {
        o.seed = options.seed + static_cast<uint64_t>(i);
        // One store open at a time: the last run's engine goes before the next one opens it.
        last.reset();
        std::unique_ptr<rc::Engine> game = CreateGame(o, log);
        AutoplayResult r = PlayAutoplayRun(*game);
        game->Shutdown();
        won += r.won;
        failed += FinalExitCode(*game) != 0;
        // The run's engine is gone by its line (memory watchers read it so), unless its store
        // is to be dumped at the end.
        if (options.dumpStore)
            last = std::move(game);
        else
            game.reset();
        std::printf("run %d: %s %s in %.1f s, %d falls, %d coins\n", i + 1, r.level.c_str(), r.won ? "won" : "lost", r.seconds, r.falls,
                    r.coins);
        std::fflush(stdout);
    }
    std::printf("autoplay: %d of %d runs won\n", won, options.autoplay);
    std::fflush(stdout);
    // The store as the last run left it, which holds what every run before it saved.
    if (options.dumpStore && last) DumpStore(*last);
    return won == options.autoplay && failed == 0 ? 0 : 1;
}

} // namespace app
