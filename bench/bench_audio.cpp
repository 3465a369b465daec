// Rendering a shipped music track from its recipe: the program pays this each time a track starts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipSynth.h"

namespace {

nlohmann::json TrackRecipe(int track) {
    std::ifstream in(std::string(ROLLCOURSE_CONTENT_DIR) + "/resources/Music/Track" + std::to_string(track) + ".json");
    std::stringstream buf;
    buf << in.rdbuf();
    return nlohmann::json::parse(buf.str())["synth"];
}

void BM_SynthesizeMusicTrack(benchmark::State& state) {
    const nlohmann::json recipe = TrackRecipe(static_cast<int>(state.range(0)));
    size_t frames = 0;
    for (auto _ : state) {
        std::string error;
        auto clip = rc::SynthesizeClip(recipe, "Music/Track", "/synth", error);
        if (!clip) state.SkipWithError(error.c_str());
        else frames = clip->frames();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["seconds"] = static_cast<double>(frames) / rc::AudioClip::kSampleRate;
}
BENCHMARK(BM_SynthesizeMusicTrack)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
