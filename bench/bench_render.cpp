// Gathering and batching a frame's drawing: what the renderer does on the CPU every frame
// before any GL call, measured through the null renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/GameplayRig.h"
#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

constexpr int kObjects = 5000;

// A course-sized scene: 5,000 renderers over 8 meshes and 4 materials, a third of them
// nested two deep under moving parents, some hidden.
void BM_NullRendererBatching(benchmark::State& state) {
    rc::Log log;
    rc::Engine engine(rc::EngineConfig{.contentDir = ROLLCOURSE_CONTENT_DIR, .seed = 1, .log = &log});
    auto& renderer = engine.AddService(std::make_unique<rc::NullRenderer>());
    rc::GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<rc::Camera>();
    std::vector<std::shared_ptr<const rc::Material>> materials;
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<rc::Material>();
        m->color = rc::Color(0.2f * static_cast<float>(i), 0.5f, 0.5f, 1);
        materials.push_back(m);
    }
    rc::Transform* parent = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        rc::GameObject* go = engine.CreateObject("Piece", i % 3 == 0 ? nullptr : parent);
        go->transform().SetLocalPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
        auto* mr = go->AddComponent<rc::MeshRenderer>();
        mr->mesh = std::string(rc::MeshFactory::Name(static_cast<rc::PrimitiveMesh>(i % rc::kPrimitiveMeshCount)));
        if (i % 5 != 0) mr->material = materials[static_cast<size_t>(i) % materials.size()];
        if (i % 3 == 0) parent = &go->transform();
    }
    engine.Frame(1.0 / 60);
    for (auto _ : state) {
        renderer.Render(engine);
        benchmark::DoNotOptimize(renderer.lastFrame().instances);
    }
    state.counters["batches"] = renderer.lastFrame().batches;
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_NullRendererBatching)->Unit(benchmark::kMicrosecond);

// The largest course as it ships (Level6, textured materials and glass included): the CPU cost
// of gathering, batching and sorting its frame, and the draw calls that frame makes.
void BM_LargestTemplateDrawList(benchmark::State& state) {
    rc::NullRenderer* renderer = nullptr;
    const auto dir = std::filesystem::temp_directory_path() / "rollcourse-bench-render";  // never the player's saves
    std::filesystem::remove_all(dir);
    rc::support::GameplayRig rig({.level = 6, .steer = false, .headless = true, .dataDir = dir, .beforeLoad = [&](rc::Engine& engine) {
                                      renderer = &engine.AddService(std::make_unique<rc::NullRenderer>());
                                  }});
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) rig.Frame();
    for (auto _ : state) {
        renderer->Render(rig.engine());
        benchmark::DoNotOptimize(renderer->lastFrame().instances);
    }
    const rc::RenderStats& s = renderer->lastFrame();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["batches"] = s.batches;
    state.counters["blendedBatches"] = s.blendedBatches;
    state.counters["instances"] = s.instances;
}
BENCHMARK(BM_LargestTemplateDrawList)->Unit(benchmark::kMicrosecond);

// The same course gathered with the shadow pass's casters (argument: the shadow map size, 0
// for none): what shadows add to a frame's CPU work and to its draw calls, whose budget is 60.
void BM_ShadowPassGathering(benchmark::State& state) {
    rc::NullRenderer* renderer = nullptr;
    const auto dir = std::filesystem::temp_directory_path() / "rollcourse-bench-shadows";  // never the player's saves
    std::filesystem::remove_all(dir);
    rc::support::GameplayRig rig({.level = 6, .steer = false, .headless = true, .dataDir = dir, .beforeLoad = [&](rc::Engine& engine) {
                                      renderer = &engine.AddService(std::make_unique<rc::NullRenderer>());
                                  }});
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) rig.Frame();
    rig.engine().Service<rc::RenderSettings>()->shadowMapSize = static_cast<int>(state.range(0));
    for (auto _ : state) {
        renderer->Render(rig.engine());
        benchmark::DoNotOptimize(renderer->lastFrame().shadowCasters);
    }
    const rc::RenderStats& s = renderer->lastFrame();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["shadowCasters"] = s.shadowCasters;
    state.counters["instances"] = s.instances;
}
BENCHMARK(BM_ShadowPassGathering)->Arg(0)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
