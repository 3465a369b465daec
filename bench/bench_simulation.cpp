// Headless simulation speed of the largest course: game seconds per wall second while the
// bot rolls through it (the aim is well above 200x real time on one core).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Autopilot.h"
#include "app/GameSetup.h"
#include "engine/core/Core.h"

namespace {

void BM_AutoplayLargestCourse(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rollcourse-bench-simulation";
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    double gameSeconds = 0;
    for (auto _ : state) {
        // Seed 1 places Level6, the longest course, in the shipped content.
        app::AutoplayResult r = app::PlayAutoplayRun(options, 1);
        if (r.level != "Level6") state.SkipWithError("seed 1 no longer places Level6");
        gameSeconds += r.seconds;
    }
    state.counters["game_seconds_per_second"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayLargestCourse)->Unit(benchmark::kMillisecond);

// The same course stepped on and on once it is built: the cost of simulating it, start-up aside.
void BM_SimulateLargestCourse(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rollcourse-bench-steady";
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    rc::Log log;
    auto game = app::CreateGame(options, log);
    rc::Engine& engine = *game;
    if (!engine.scenes().LoadNow("Level1") || !engine.FindPath("Environment/LevelParent/Level6")) state.SkipWithError("Level6 not placed");
    constexpr int kFrames = 600;  // ten game seconds
    for (auto _ : state)
        for (int i = 0; i < kFrames; ++i) engine.Frame(1.0 / 60);
    state.counters["game_seconds_per_second"] = benchmark::Counter(state.iterations() * kFrames / 60.0, benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SimulateLargestCourse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
