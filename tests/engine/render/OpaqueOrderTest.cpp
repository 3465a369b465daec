// Opaque surfaces are drawn nearest first along the camera's view, batches and the instances
// within them, so what lies behind fails the depth test before it is shaded.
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

struct Box {
    float z;
    char material;  // 'A' or 'B', both opaque
};

struct OpaqueCase {
    const char* name;
    float cameraZ;
    float cameraYaw;                    // degrees; 180 looks back along -z
    std::vector<Box> boxes;             // in scene order
    std::vector<float> expectedOrder;   // the instances' z, as drawn
    std::vector<char> expectedBatches;  // the batches' materials, as drawn
};

std::ostream& operator<<(std::ostream& os, const OpaqueCase& c) { return os << c.name; }

const OpaqueCase kCases[] = {
    {"NearestInstanceFirst", -10, 0, {{20, 'A'}, {5, 'A'}, {10, 'A'}}, {5, 10, 20}, {'A'}},
    {"LookingBackTurnsTheOrder", 30, 180, {{20, 'A'}, {5, 'A'}, {10, 'A'}}, {20, 10, 5}, {'A'}},
    {"TheBatchWithTheNearestInstanceFirst", -10, 0, {{30, 'A'}, {40, 'B'}, {8, 'B'}, {12, 'A'}}, {8, 40, 12, 30}, {'B', 'A'}},
    {"EqualDepthsKeepTheSceneOrder", -10, 0, {{7, 'A'}, {7, 'B'}}, {7, 7}, {'A', 'B'}},
};

class OpaqueOrder : public ::testing::TestWithParam<OpaqueCase> {
protected:
    OpaqueOrder() : engine(test::CapturingConfig(log)) {
        renderer = &engine.AddService(std::make_unique<NullRenderer>());
        a->color = Color(0.6f, 0.8f, 1, 1);
        b->color = Color(1, 0.8f, 0.6f, 1);
    }

    Log log;
    Engine engine;
    NullRenderer* renderer = nullptr;
    std::shared_ptr<Material> a = std::make_shared<Material>(), b = std::make_shared<Material>();
};

TEST_P(OpaqueOrder, DrawsNearestFirst) {
    const OpaqueCase& c = GetParam();
    Transform& cam = test::AddMainCamera(engine)->transform();
    cam.SetPosition({0, 0, c.cameraZ});
    cam.SetEulerAngles({0, c.cameraYaw, 0});
    int i = 0;
    for (const Box& box : c.boxes) {
        GameObject* go = engine.CreateObject("Box" + std::to_string(i++));
        go->transform().SetPosition({0, 0, box.z});
        go->AddComponent<MeshRenderer>()->material = box.material == 'A' ? a : b;
    }
    // Twice: the batches kept from the first frame are sorted again, not left in its order.
    test::Frames(engine, 2);

    std::vector<float> order;
    std::vector<char> batches;
    for (const DrawBatch& batch : renderer->drawList().batches()) {
        batches.push_back(batch.material == a.get() ? 'A' : 'B');
        for (const InstanceData& instance : batch.instances) order.push_back(instance.model[3].z);
    }
    EXPECT_EQ(order, c.expectedOrder);
    EXPECT_EQ(batches, c.expectedBatches);
}

INSTANTIATE_TEST_SUITE_P(Render, OpaqueOrder, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
