// Heap allocations in steady gameplay frames of every level template, left alone and steered
// by a thumb, headless and drawn by the real renderer in a window. The goal is none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/support/AllocationCounter.h"
#include "bench/support/GameplayRig.h"
#include "bench/support/GlWindow.h"
#include "engine/core/Resources.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlRenderer.h"

namespace {

using rc::support::AllocationScope;
using rc::support::GameplayRig;
using rc::support::GlWindow;

constexpr int kWarmUpFrames = 60;     // one game second: first touches, first contacts, buffers grown
constexpr int kMeasuredFrames = 300;  // five more: the shortest course is not yet finished
constexpr int kWidth = 540, kHeight = 960;

void MeasureFrames(benchmark::State& state, bool windowed) {
    if (!rc::support::AllocationCounter::Active()) state.SkipWithError("the allocation counter is not linked");
    const int level = static_cast<int>(state.range(0));
    const bool steer = state.range(1) != 0;
    auto dir = std::filesystem::temp_directory_path() / ("rollcourse-bench-frames-" + std::to_string(level));
    std::filesystem::remove_all(dir);

    std::unique_ptr<GlWindow> window;  // outlives the game: the renderer frees GL names at its end
    if (windowed) {
        window = std::make_unique<GlWindow>(kWidth, kHeight);
        if (!window->error().empty()) {
            state.SkipWithError(window->error().c_str());
            return;
        }
    }
    bool rendererOk = true;
    GameplayRig::Options options{.level = level, .steer = steer, .headless = !windowed, .dataDir = dir, .beforeLoad = {}};
    if (windowed)
        options.beforeLoad = [&](rc::Engine& engine) {
            auto font = engine.resources().Load<rc::FontAtlas>(rc::FontAtlas::kDefaultResource);
            auto gl = std::make_unique<rc::GlRenderer>(engine.log(), GlWindow::GetProc, std::move(font));
            rendererOk = gl->ok();
            gl->SetDrawableSize(kWidth, kHeight);
            engine.AddService(std::move(gl));
        };
    GameplayRig rig(std::move(options));
    if (!rig.error().empty() || !rendererOk) {
        state.SkipWithError(rendererOk ? rig.error().c_str() : "the renderer cannot run on this context");
        return;
    }
    auto frame = [&] {
        rig.Frame();
        if (window) window->Present();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    // Set the variable to a number to print the call stacks of the first allocations measured.
    if (const char* trace = std::getenv("ROLLCOURSE_TRACE_ALLOCATIONS")) rc::support::AllocationCounter::Trace(std::atoi(trace));

    uint64_t onMain = 0, onAll = 0, worst = 0;
    for (auto _ : state) {
        AllocationScope scope;
        frame();
        onMain += scope.count();
        onAll += scope.countAllThreads();
        worst = std::max<uint64_t>(worst, scope.count());
    }
    rc::support::AllocationCounter::Trace(0);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(onMain) / frames;
    state.counters["allocs_per_frame_all_threads"] = static_cast<double>(onAll) / frames;
    state.counters["most_in_a_frame"] = static_cast<double>(worst);
    state.counters["seed"] = static_cast<double>(rig.seed());
    std::filesystem::remove_all(dir);
}

void BM_HeadlessFrameAllocations(benchmark::State& state) { MeasureFrames(state, false); }
void BM_WindowedFrameAllocations(benchmark::State& state) { MeasureFrames(state, true); }

void EveryTemplateIdleAndSteered(benchmark::internal::Benchmark* b) {
    b->ArgNames({"level", "steer"});
    for (int level = 1; level <= 6; ++level)
        for (int steer : {0, 1}) b->Args({level, steer});
    b->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_HeadlessFrameAllocations)->Apply(EveryTemplateIdleAndSteered);
BENCHMARK(BM_WindowedFrameAllocations)->Apply(EveryTemplateIdleAndSteered);

} // namespace

BENCHMARK_MAIN();
