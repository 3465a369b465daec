#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// Keeps one finger on the screen and moves it a little every frame: up to roll forward,
// sideways to hold the middle of the track. When the finger nears the top it lifts and
// presses again lower down, as a thumb does.
class Bot {
public:
    Bot(rc::Input& input, rc::Physics* physics) : input_(input), physics_(physics) {}

    void Steer(rc::Vec3 position, rc::Vec3 velocity) {
        if (!down_) {
            finger_ = {input_.screenSize.x / 2, input_.screenSize.y * 0.2f};
            input_.PointerDown(0, finger_);
            down_ = true;
            return;
        }
        lane_ = ChooseLane(position);
        float forward = velocity.z < 14 ? 18.f : 4.f;
        float side = std::clamp((lane_ - position.x) * 8.f - velocity.x * 4.f, -30.f, 30.f);
        finger_ += rc::Vec2(side, forward);
        finger_.x = std::clamp(finger_.x, 0.f, input_.screenSize.x);
        input_.PointerMove(0, finger_);
        if (finger_.y > input_.screenSize.y * 0.85f || finger_.x <= 0 || finger_.x >= input_.screenSize.x) Lift();
    }
    void Lift() {
        if (down_) input_.PointerUp(0);
        down_ = false;
    }

private:
    // Looks ahead like a player: a lane is good when there is track under it a little ahead
    // and nothing solid in the way. Over a gap no lane has track: keep the lane.
    float ChooseLane(rc::Vec3 at) const {
        if (!physics_) return 0;
        constexpr uint32_t kGround = 1u << 0;
        static constexpr float kLanes[] = {0.f, -1.f, 1.f, -1.6f, 1.6f};
        auto good = [&](float x) {
            rc::RaycastHit hit;
            bool track = physics_->Raycast(rc::Vec3(x, at.y + 2, at.z + 3), rc::Vec3(0, -1, 0), 6, hit, kGround, false);
            bool blocked = physics_->Raycast(rc::Vec3(x, at.y, at.z), rc::Vec3(0, 0, 1), 5, hit, kGround, false) && hit.normal.y < 0.5f;
            return track && !blocked;
        };
        if (good(lane_)) return lane_;
        float best = lane_;
        float bestDistance = 1e9f;
        for (float x : kLanes)
            if (std::abs(x - lane_) < bestDistance && good(x)) {
                best = x;
                bestDistance = std::abs(x - lane_);
            }
        return best;
    }

    rc::Input& input_;
    rc::Physics* physics_;
    rc::Vec2 finger_{0, 0};
    bool down_ = false;
    float lane_ = 0;
};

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
