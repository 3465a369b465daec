/*
 * Builds the game on an engine, loads the gameplay scene and retries with other seeds until the
 * wanted level template is in it. The constructor drives Start once per seed, and each Start
 * replaces the engine and the bot. After that the caller checks error() and steps the game with
 * Frame, which steers before it advances the engine.
 */
#include "bench/support/GameplayRig.h"

#include <algorithm>
#include <array>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/play/PlayerContrtoller.h"

namespace rc::support {

namespace {

constexpr double kFrame = 1.0 / 60;
// Seeds that placed each template when this was written; searched again if content moves them.
constexpr std::array<uint64_t, 7> kKnownSeeds = {0, 10, 4, 2, 18, 6, 1};
constexpr uint64_t kSeedsToTry = 200;

std::string TemplatePath(int level) { return "Environment/LevelParent/Level" + std::to_string(level); }

} // namespace

GameplayRig::GameplayRig(Options options) : options_(std::move(options)) {
    const int level = options_.level;
    // Entry 0 of the seed table is a filler, so with seven entries levels 1 to 6 are accepted.
    if (level < 1 || level >= static_cast<int>(kKnownSeeds.size())) {
        error_ = "no template Level" + std::to_string(level);
        return;
    }
    if (Start(kKnownSeeds[static_cast<size_t>(level)])) return;
    for (uint64_t seed = 1; seed <= kSeedsToTry; ++seed)
        if (seed != kKnownSeeds[static_cast<size_t>(level)] && Start(seed)) return;
    // An error left by a scene that could not be built is kept, as it says more than this one.
    if (error_.empty()) error_ = "no seed up to " + std::to_string(kSeedsToTry) + " places Level" + std::to_string(level);
}

GameplayRig::~GameplayRig() {
    // The bot works through the engine's Input, so it lets go while the engine is still up.
    if (thumb_) thumb_->Lift();
    if (engine_) engine_->Shutdown();
}

bool GameplayRig::Start(uint64_t seed) {
    thumb_.reset();
    if (engine_) engine_->Shutdown();
    engine_.reset();
    app::RunOptions run;
    run.headless = options_.headless;
    run.dataDir = options_.dataDir;
    run.seed = seed;
    engine_ = app::CreateGame(run, log_);
    // Runs again for each seed tried, on a new engine, so whatever the hook kept from an earlier
    // try refers to an engine already destroyed.
    if (options_.beforeLoad) options_.beforeLoad(*engine_);
    if (!engine_->scenes().LoadNow("Level1")) {
        error_ = "the gameplay scene cannot be built";
        return false;
    }
    // A missing path means this seed placed another template; the caller goes on to the next one.
    if (!engine_->FindPath(TemplatePath(options_.level))) return false;
    seed_ = seed;
    error_.clear();
    if (options_.steer)
        if (Input* input = engine_->Service<Input>()) thumb_ = std::make_unique<app::Bot>(*input, engine_->Service<Physics>());
    return true;
}

void GameplayRig::Frame() {
    if (thumb_)
        if (game::PlayerContrtoller* ball = game::PlayerContrtoller::instance.get(); ball && ball->rb && !runOver())
            thumb_->Steer(ball->rb->position(), ball->rb->velocity());
    engine_->Frame(kFrame);
}

bool GameplayRig::runOver() const {
    game::PlayerContrtoller* ball = game::PlayerContrtoller::instance.get();
    // Life 0 is still in play; the run ends at -1. A missing ball counts as over too.
    return !ball || ball->finished() || ball->Life < 0;
}

} // namespace rc::support
