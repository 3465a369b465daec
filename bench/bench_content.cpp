// Reading content JSON: the guarded reader (depth limit and JSON paths in its errors) against
// the library's plain parse of the same text, on the largest shipped scene and template.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/JsonReader.h"

namespace {

std::string Slurp(const char* relative) {
    std::ifstream in(std::string(ROLLCOURSE_CONTENT_DIR) + "/" + relative, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

const char* const kFiles[] = {"scenes/Level1.json", "resources/Levels/Level6.json"};

void BM_GuardedRead(benchmark::State& state) {
    const std::string text = Slurp(kFiles[state.range(0)]);
    for (auto _ : state) {
        std::string error;
        auto doc = rc::JsonReader::Parse(text, error);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GuardedRead)->Arg(0)->Arg(1);

void BM_PlainParse(benchmark::State& state) {
    const std::string text = Slurp(kFiles[state.range(0)]);
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainParse)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
