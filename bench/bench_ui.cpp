// UI costs per frame: the layout pass plus hit tests over a full canvas, and a canvas whose
// panels are all hidden (it should cost what the visible part alone costs).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace {

struct UiBench {
    rc::Log log;
    rc::Engine engine{rc::EngineConfig{.contentDir = ROLLCOURSE_CONTENT_DIR, .seed = 1, .log = &log}};
    rc::UiSystem* ui = nullptr;
    rc::GameObject* canvas = nullptr;

    UiBench() {
        rc::InstallInput(engine);
        rc::InstallUi(engine);
        ui = engine.Service<rc::UiSystem>();
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<rc::Canvas>();
    }
    rc::GameObject* Element(rc::GameObject* parent, int i, bool control) {
        rc::GameObject* go = engine.CreateObject("E", &parent->transform());
        auto* rt = go->AddComponent<rc::RectTransform>();
        rt->anchorMin = rt->anchorMax = {float(i % 7) / 7, float(i % 11) / 11};
        rt->offsetMin = {0, 0};
        rt->offsetMax = {120, 80};
        go->AddComponent<rc::Image>();
        if (control) go->AddComponent<rc::Button>();
        return go;
    }
    // A panel filling the canvas with `count` children, every fifth a button with a label.
    rc::GameObject* Panel(int count) {
        rc::GameObject* panel = engine.CreateObject("Panel", &canvas->transform());
        auto* rt = panel->AddComponent<rc::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->offsetMin = rt->offsetMax = {0, 0};
        for (int i = 0; i < count; ++i) {
            rc::GameObject* e = Element(panel, i, i % 5 == 0);
            if (i % 5 == 0) engine.CreateObject("Label", &e->transform())->AddComponent<rc::Text>()->text = "Play";
        }
        return panel;
    }
    void Measure(benchmark::State& state) {
        ui->Layout(engine);
        state.counters["elements"] = double(ui->elements().size());
        for (auto _ : state) {
            ui->Layout(engine);
            for (int p = 0; p < 16; ++p) benchmark::DoNotOptimize(ui->HitTest({67.f * p + 5, 119.f * p + 7}));
        }
    }
};

void BM_UiLayoutAndHitTest500(benchmark::State& state) {
    UiBench b;
    for (int p = 0; p < 10; ++p) b.Panel(40);  // 10 panels + 400 elements + 80 labels + canvas
    b.Panel(9);                                 // ... + 1 + 9 + 2 = 503
    b.Measure(state);
}
BENCHMARK(BM_UiLayoutAndHitTest500);

void BM_UiHudOnly(benchmark::State& state) {
    UiBench b;
    b.Panel(10);
    b.Measure(state);
}
BENCHMARK(BM_UiHudOnly);

void BM_UiHudWithTenHiddenPanels(benchmark::State& state) {
    UiBench b;
    b.Panel(10);
    for (int p = 0; p < 10; ++p) b.Panel(50)->SetActive(false);
    b.Measure(state);
}
BENCHMARK(BM_UiHudWithTenHiddenPanels);

// A whole frame of an engine with only input and UI: the systems' hooks and one layout pass.
void BM_UiFrameWithTenHiddenPanels(benchmark::State& state) {
    UiBench b;
    b.Panel(10);
    for (int p = 0; p < 10; ++p) b.Panel(50)->SetActive(false);
    for (auto _ : state) b.engine.Frame(1.0 / 60);
}
BENCHMARK(BM_UiFrameWithTenHiddenPanels);

} // namespace

BENCHMARK_MAIN();
