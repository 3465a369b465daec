// Physics step cost: 200 balls on a floor, the whole fixed step as the frame loop runs it
// (component sync, Bullet's step, pose write-back, contact diffing and callbacks).
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace {

constexpr int kBalls = 200;

// Counts callbacks so that dispatch is part of the measured work.
struct ContactCounter : rc::Behaviour {
    int64_t count = 0;
    void OnCollisionStay(const rc::Collision&) override { ++count; }
};

struct Scene {
    rc::Log log;
    rc::Engine engine{rc::EngineConfig{.contentDir = ROLLCOURSE_CONTENT_DIR, .seed = 1, .log = &log}};
    rc::Physics* physics = nullptr;

    // Balls in a 20 x 10 grid; `rolling` gives each a push, `height` drops them from above.
    Scene(float height, bool rolling, bool listen) {
        rc::InstallPhysics(engine);
        physics = engine.Service<rc::Physics>();
        rc::GameObject* floor = engine.CreateObject("floor");
        floor->transform().SetPosition(rc::Vec3(0, -0.5f, 0));
        floor->transform().SetLocalScale(rc::Vec3(200, 1, 200));
        floor->AddComponent<rc::BoxCollider>();
        for (int i = 0; i < kBalls; ++i) {
            rc::GameObject* ball = engine.CreateObject("ball");
            ball->transform().SetPosition(rc::Vec3((i % 20) * 1.5f - 15, 0.5f + height + (i % 3) * 0.7f, (i / 20) * 1.5f - 7.5f));
            ball->AddComponent<rc::SphereCollider>();
            auto* rb = ball->AddComponent<rc::Rigidbody>();
            if (rolling) rb->SetVelocity(rc::Vec3(((i * 7) % 5) - 2.f, 0, ((i * 3) % 5) - 2.f));
            if (listen) ball->AddComponent<ContactCounter>();
        }
        for (int i = 0; i < 50; ++i) physics->FixedStep(engine, 0.02f);  // settle before timing
    }
};

void Run(benchmark::State& state, Scene& scene) {
    for (auto _ : state) scene.physics->FixedStep(scene.engine, 0.02f);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kBalls);
}

void BM_Physics200BallsResting(benchmark::State& state) {
    Scene scene(0, false, false);
    Run(state, scene);
}
BENCHMARK(BM_Physics200BallsResting)->Unit(benchmark::kMicrosecond);

void BM_Physics200BallsRolling(benchmark::State& state) {
    Scene scene(0, true, false);
    Run(state, scene);
}
BENCHMARK(BM_Physics200BallsRolling)->Unit(benchmark::kMicrosecond);

void BM_Physics200BallsRollingWithCallbacks(benchmark::State& state) {
    Scene scene(0, true, true);
    Run(state, scene);
}
BENCHMARK(BM_Physics200BallsRollingWithCallbacks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
