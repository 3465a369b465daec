// Checking a scenario file before it runs: the largest file the reader takes, of valid steps
// and of faulty ones, must stay well under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "app/ScenarioParser.h"

namespace {

// As many copies of the step as fit in the reader's size limit.
std::string FullFile(const std::string& step) {
    std::string text = R"({"steps":[)";
    while (text.size() + step.size() + 3 < app::kMaxScenarioBytes) text += step + ",";
    text += step + "]}";
    return text;
}

void BM_ParseLargestValidScenario(benchmark::State& state) {
    const std::string text = FullFile(R"({"touch":"down","x":540,"y":1600})");
    if (!app::ParseScenario(text).ok()) state.SkipWithError("the large file should be valid");
    for (auto _ : state) {
        app::ParsedScenario p = app::ParseScenario(text);
        benchmark::DoNotOptimize(p.scenario.steps.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargestValidScenario)->Unit(benchmark::kMillisecond);

void BM_ParseLargestFaultyScenario(benchmark::State& state) {
    const std::string text = FullFile(R"({"frames":0,"x":1})");
    for (auto _ : state) {
        app::ParsedScenario p = app::ParseScenario(text);
        benchmark::DoNotOptimize(p.faults.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargestFaultyScenario)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
