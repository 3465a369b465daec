// Headless simulation speed of the largest course: game seconds per wall second while the
// bot rolls through it (the aim is well above 200x real time on one core).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Autopilot.h"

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

} // namespace

BENCHMARK_MAIN();
