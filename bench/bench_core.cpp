// Frame-loop costs: update dispatch against a plain loop of virtual calls, and start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Core.h"

namespace {

struct Spinner : rc::Behaviour {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// The same work without the engine: objects in a vector, one virtual call each.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : PlainBase {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

constexpr int kBehaviours = 10000;

// An engine holding kBehaviours spinners, each on its own object, all started.
struct SpinnerWorld {
    rc::Log log;
    rc::Engine engine{rc::EngineConfig{.contentDir = ROLLCOURSE_CONTENT_DIR, .seed = 1, .log = &log}};
    std::vector<rc::Behaviour*> all;
    SpinnerWorld() {
        for (int i = 0; i < kBehaviours; ++i) all.push_back(engine.CreateObject("s")->AddComponent<Spinner>());
        engine.Frame(1.0 / 60);
    }
};

// The gameplay scene as the headless program sets it up, its settings in a scratch folder.
std::unique_ptr<rc::Engine> GameplayScene(const std::filesystem::path& dir, rc::Log& log) {
    std::filesystem::remove_all(dir);
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    auto engine = app::CreateGame(options, log);
    if (!engine->scenes().LoadNow("Level1")) return nullptr;
    return engine;
}

void BM_EngineUpdateDispatch(benchmark::State& state) {
    SpinnerWorld w;
    for (auto _ : state) {
        w.engine.RunUpdatePass();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_EngineUpdateDispatch);

// The same behaviours called through a plain loop of virtual calls: what the dispatch costs on
// top of the calls themselves.
void BM_PlainVirtualLoopSameObjects(benchmark::State& state) {
    SpinnerWorld w;
    for (auto _ : state) {
        for (rc::Behaviour* b : w.all) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoopSameObjects);

// For scale: compact objects of the smallest size, allocated back to back.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> all;
    for (int i = 0; i < kBehaviours; ++i) {
        owned.push_back(std::make_unique<PlainSpinner>());
        all.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainBase* p : all) p->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_FullFrame10kBehaviours(benchmark::State& state) {
    SpinnerWorld w;
    for (auto _ : state) w.engine.Frame(1.0 / 60);
}
BENCHMARK(BM_FullFrame10kBehaviours);

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rollcourse-bench-startup";
    for (auto _ : state) {
        rc::Log log;
        auto engine = GameplayScene(dir, log);
        if (!engine) return state.SkipWithError("Level1 did not load");
        engine->Frame(1.0 / 60);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

// A frame of the gameplay scene as it is played: every panel present, the hidden ones costing
// only their flag check in the layout pass.
void BM_GameplayFrameWithHiddenPanels(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rollcourse-bench-gameplay";
    rc::Log log;
    auto engine = GameplayScene(dir, log);
    if (!engine) return state.SkipWithError("Level1 did not load");
    for (int i = 0; i < 60; ++i) engine->Frame(1.0 / 60);
    for (auto _ : state) engine->Frame(1.0 / 60);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameplayFrameWithHiddenPanels)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
