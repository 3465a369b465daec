// The drawing budgets of a played course, drawn by the real renderer in a 540x960 window
// (Mesa's software GL under Xvfb): draw calls per frame (the goal: below 60 on every template,
// the HUD and the win panel included) and frame times. bench/budgets.py runs it pinned to
// one core with the program's own frame times, memory and size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/GameplayRig.h"
#include "bench/support/GlWindow.h"
#include "engine/core/Resources.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlRenderer.h"

namespace {

using rc::support::GameplayRig;
using rc::support::GlWindow;

constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 900;  // 15 game seconds: every course is won or lost by then
constexpr int kWidth = 540, kHeight = 960;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

void BM_WindowedCourseBudget(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto dir = std::filesystem::temp_directory_path() / ("rollcourse-bench-budget-" + std::to_string(level));
    std::filesystem::remove_all(dir);
    GlWindow window(kWidth, kHeight);  // outlives the game: the renderer frees GL names at its end
    if (!window.error().empty()) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    rc::GlRenderer* renderer = nullptr;
    GameplayRig::Options options{.level = level, .steer = true, .headless = false, .dataDir = dir, .beforeLoad = {}};
    options.beforeLoad = [&](rc::Engine& engine) {
        auto font = engine.resources().Load<rc::FontAtlas>(rc::FontAtlas::kDefaultResource);
        auto gl = std::make_unique<rc::GlRenderer>(engine.log(), GlWindow::GetProc, std::move(font));
        gl->SetDrawableSize(kWidth, kHeight);
        renderer = gl->ok() ? &engine.AddService(std::move(gl)) : nullptr;
    };
    GameplayRig rig(std::move(options));
    if (!rig.error().empty() || !renderer) {
        state.SkipWithError(renderer ? rig.error().c_str() : "the renderer cannot run on this context");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        rig.Frame();
        window.Present();
    }
    std::vector<double> frameMs;
    frameMs.reserve(kMeasuredFrames);
    int most = 0, mostUi = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.Frame();
        window.Present();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const rc::RenderStats& s = renderer->lastFrame();
        most = std::max(most, s.drawCalls);
        mostUi = std::max(mostUi, s.uiDrawCalls);
        calls += s.drawCalls;
    }
    state.counters["draw_calls_mean"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    state.counters["draw_calls_most"] = most;
    state.counters["ui_draw_calls_most"] = mostUi;
    state.counters["frame_p50_ms"] = Percentile(frameMs, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["run_over"] = rig.runOver() ? 1 : 0;
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_WindowedCourseBudget)->ArgName("level")->DenseRange(1, 6)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
