// Draw calls and particles of whole steered runs of every level template, the win's fireworks
// included: particles (sparks, glints, the trail, fireworks) all go in one draw, so the count
// stays that of the meshes plus one. Drawn through the null renderer, which counts what the
// real one draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "bench/support/GameplayRig.h"
#include "engine/render/NullRenderer.h"

namespace {

using rc::support::GameplayRig;

constexpr int kMostFrames = 60 * 60;   // a minute of play at most
constexpr int kAfterTheEnd = 60 * 3;   // the fireworks' show and the win panel

void BM_EffectsDrawCalls(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto dir = std::filesystem::temp_directory_path() / ("rollcourse-bench-effects-" + std::to_string(level));
    rc::NullRenderer* renderer = nullptr;
    int mostDrawCalls = 0, mostParticles = 0, drawCallsWithoutParticles = 0, framesWithParticles = 0, frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        GameplayRig rig({.level = level, .steer = true, .headless = true, .dataDir = dir, .beforeLoad = [&](rc::Engine& e) {
                             renderer = &e.AddService(std::make_unique<rc::NullRenderer>());
                         }});
        if (!rig.error().empty()) {
            state.SkipWithError(rig.error().c_str());
            return;
        }
        int tail = kAfterTheEnd;
        for (frames = 0; frames < kMostFrames && tail > 0; ++frames) {
            rig.Frame();
            const rc::RenderStats& s = renderer->lastFrame();
            mostDrawCalls = std::max(mostDrawCalls, s.drawCalls);
            mostParticles = std::max(mostParticles, s.particles);
            if (s.particles > 0)
                ++framesWithParticles;
            else
                drawCallsWithoutParticles = std::max(drawCallsWithoutParticles, s.drawCalls);
            if (rig.runOver()) --tail;
        }
    }
    state.counters["most_draw_calls"] = mostDrawCalls;
    state.counters["most_draw_calls_no_particles"] = drawCallsWithoutParticles;
    state.counters["most_particles"] = mostParticles;
    state.counters["frames_with_particles"] = framesWithParticles;
    state.counters["frames"] = frames;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EffectsDrawCalls)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
