// Blended surfaces (glass) leave the opaque batches and are drawn back to front along the
// camera's view, in runs that share a mesh and a material.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

struct Pane {
    float z;
    char material;  // 'A', 'B' (both blended), 'O' (opaque) or '-' (none: the renderer's own colour, half transparent)
};

struct BlendedCase {
    const char* name;
    float cameraZ;
    float cameraYaw;                   // degrees; 180 looks back along -z
    std::vector<Pane> panes;           // in scene order
    std::vector<float> expectedDepthOrder;  // the blended instances' z, as drawn
    std::vector<int> expectedRuns;     // instances per blended batch, as drawn
    int expectedOpaqueInstances;
};

std::ostream& operator<<(std::ostream& os, const BlendedCase& c) { return os << c.name; }

const BlendedCase kCases[] = {
    {"FarthestFirst", -10, 0, {{5, 'A'}, {20, 'A'}, {10, 'A'}}, {20, 10, 5}, {3}, 0},
    {"LookingBackTurnsTheOrder", 30, 180, {{5, 'A'}, {20, 'A'}, {10, 'A'}}, {5, 10, 20}, {3}, 0},
    {"OpaqueStayInTheirBatches", -10, 0, {{5, 'O'}, {8, 'A'}, {12, 'O'}}, {8}, {1}, 2},
    {"InterleavedMaterialsSplitIntoRuns", -10, 0, {{10, 'A'}, {20, 'B'}, {30, 'A'}}, {30, 20, 10}, {1, 1, 1}, 0},
    {"NeighboursOfOneMaterialShareARun", -10, 0, {{10, 'B'}, {30, 'A'}, {20, 'A'}}, {30, 20, 10}, {2, 1}, 0},
    {"AHalfTransparentColourIsBlendedToo", -10, 0, {{6, '-'}, {9, 'A'}}, {9, 6}, {1, 1}, 0},
    {"EqualDepthsKeepTheSceneOrder", -10, 0, {{7, 'A'}, {7, 'B'}, {7, 'A'}}, {7, 7, 7}, {1, 1, 1}, 0},
};

class BlendedOrder : public ::testing::TestWithParam<BlendedCase> {
protected:
    BlendedOrder() : engine(test::CapturingConfig(log)) {
        renderer = &engine.AddService(std::make_unique<NullRenderer>());
        a->color = Color(0.6f, 0.8f, 1, 0.4f);
        b->color = Color(1, 0.8f, 0.6f, 0.5f);
        opaque->color = Color(0.3f, 0.3f, 0.3f, 1);
    }

    Log log;
    Engine engine;
    NullRenderer* renderer = nullptr;
    std::shared_ptr<Material> a = std::make_shared<Material>(), b = std::make_shared<Material>(), opaque = std::make_shared<Material>();
};

TEST_P(BlendedOrder, DrawsBackToFront) {
    const BlendedCase& c = GetParam();
    Transform& cam = test::AddMainCamera(engine)->transform();
    cam.SetPosition({0, 0, c.cameraZ});
    cam.SetEulerAngles({0, c.cameraYaw, 0});
    int i = 0;
    for (const Pane& p : c.panes) {
        GameObject* go = engine.CreateObject("Pane" + std::to_string(i++));
        go->transform().SetPosition({0, 0, p.z});
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->material = p.material == 'A' ? a : p.material == 'B' ? b : p.material == 'O' ? opaque : nullptr;
        if (p.material == '-') mr->color = Color(1, 1, 1, 0.5f);
    }
    test::Frames(engine, 1);

    std::vector<float> order;
    std::vector<int> runs;
    for (const DrawBatch& batch : renderer->drawList().blended()) {
        runs.push_back(static_cast<int>(batch.instances.size()));
        for (const InstanceData& instance : batch.instances) order.push_back(instance.model[3].z);
    }
    EXPECT_EQ(order, c.expectedDepthOrder);
    EXPECT_EQ(runs, c.expectedRuns);
    int opaqueInstances = 0;
    for (const DrawBatch& batch : renderer->drawList().batches()) opaqueInstances += static_cast<int>(batch.instances.size());
    EXPECT_EQ(opaqueInstances, c.expectedOpaqueInstances);
    const RenderStats& s = renderer->lastFrame();
    EXPECT_EQ(s.blendedBatches, static_cast<int>(c.expectedRuns.size()));
    EXPECT_EQ(s.instances, static_cast<int>(c.panes.size()));
    EXPECT_EQ(s.drawCalls, s.batches);  // no sky, particles or UI here: one call per batch
}

INSTANTIATE_TEST_SUITE_P(Render, BlendedOrder, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

// The order follows the camera from frame to frame, and the batches of the last frame are
// emptied, not kept growing.
TEST(BlendedOrderAcrossFrames, FollowsTheCamera) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    auto& renderer = engine.AddService(std::make_unique<NullRenderer>());
    Transform& cam = test::AddMainCamera(engine)->transform();
    auto glass = std::make_shared<Material>();
    glass->color.w = 0.3f;
    for (float z : {0.f, 10.f}) {
        GameObject* go = engine.CreateObject("Pane");
        go->transform().SetPosition({0, 0, z});
        go->AddComponent<MeshRenderer>()->material = glass;
    }
    auto firstZ = [&] { return renderer.drawList().blended()[0].instances[0].model[3].z; };
    cam.SetPosition({0, 0, -5});
    test::Frames(engine, 1);
    EXPECT_EQ(firstZ(), 10);
    cam.SetPosition({0, 0, 15});
    cam.SetEulerAngles({0, 180, 0});
    test::Frames(engine, 1);
    EXPECT_EQ(firstZ(), 0);
    ASSERT_EQ(renderer.drawList().blended().size(), 1u);
    EXPECT_EQ(renderer.drawList().blended()[0].instances.size(), 2u);
}

} // namespace
} // namespace rc
