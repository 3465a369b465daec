// Rendering a shipped music track from its recipe: the program pays this each time a track starts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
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

// What the sound callback does for each buffer: a looping music track and a handful of effects
// mixed into one stereo buffer of 1024 frames.
void BM_MixMusicAndEffects(benchmark::State& state) {
    std::string error;
    std::shared_ptr<const rc::AudioClip> music = rc::SynthesizeClip(TrackRecipe(0), "Music/Track", "/synth", error);
    auto effect = rc::SynthesizeClip(nlohmann::json::parse(R"({"wave":"square","freq":660,"seconds":30})"), "Sounds/Fx", "/synth", error);
    if (!music || !effect) {
        state.SkipWithError(error.c_str());
        return;
    }
    rc::AudioMixer mixer;
    mixer.Play({music, 0.6f, 1, true, 1});
    for (uint64_t owner = 2; owner < 2 + static_cast<uint64_t>(state.range(0)); ++owner) mixer.Play({effect, 0.5f, 1, true, owner});
    constexpr int kFrames = 1024;
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixMusicAndEffects)->Arg(0)->Arg(8);

} // namespace

BENCHMARK_MAIN();
