// Mesh instances wholly outside the camera's view are left out of the frame's batches (each
// costs its vertices, which a software rasteriser pays for), and casters outside the box the
// sun's shadow map covers are left out of the shadow pass. A renderer without a view of its
// own keeps everything.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

struct Placed {
    Vec3 position;
    Vec3 scale{1};
    const char* mesh = "box";
};

struct CullCase {
    const char* name;
    std::vector<Placed> objects;
    int drawn;  // instances in the frame's batches
};

std::ostream& operator<<(std::ostream& os, const CullCase& c) { return os << c.name; }

// The camera stands at the origin looking along +z, 60 degrees high, a phone's 9:16 aspect:
// at depth 10 it sees 5.8 up and down and 3.2 to either side. The cylinder (2 high) pokes
// into the view's top, which a sphere of its radius alone would not.
const CullCase kCases[] = {
    {"AheadIsDrawn", {{{0, 0, 10}}}, 1},
    {"BehindIsLeftOut", {{{0, 0, -10}}}, 0},
    {"FarToTheSideIsLeftOut", {{{30, 0, 10}}}, 0},
    {"ALongPlankReachingIntoTheViewIsDrawn", {{{30, 0, 10}, {56, 1, 1}}}, 1},
    {"ABigSphereReachingIntoTheViewIsDrawn", {{{8, 0, 10}, {10, 10, 10}, "sphere"}}, 1},
    {"ACylinderIsMeasuredByItsHeight", {{{0, 6.5f, 10}, {1, 1, 1}, "cylinder"}}, 1},
    {"OnlyTheVisibleOfMany", {{{0, 0, 10}}, {{0, 0, -10}}, {{-30, 0, 10}}, {{1, 1, 20}}}, 2},
};

class ViewCulling : public ::testing::TestWithParam<CullCase> {
protected:
    ViewCulling() : engine(test::CapturingConfig(log)) {}

    void Place(const CullCase& c, float aspect) {
        renderer = &engine.AddService(std::make_unique<NullRenderer>(aspect));
        test::AddMainCamera(engine);
        int i = 0;
        for (const Placed& p : c.objects) {
            GameObject* go = engine.CreateObject("Object" + std::to_string(i++));
            go->transform().SetPosition(p.position);
            go->transform().SetLocalScale(p.scale);
            go->AddComponent<MeshRenderer>()->mesh = p.mesh;
        }
        test::Frames(engine, 1);
    }

    Log log;
    Engine engine;
    NullRenderer* renderer = nullptr;
};

TEST_P(ViewCulling, DrawsWhatReachesIntoTheView) {
    const CullCase& c = GetParam();
    Place(c, 9.f / 16.f);
    const RenderStats& stats = renderer->lastFrame();
    EXPECT_EQ(stats.instances, c.drawn);
    EXPECT_EQ(stats.culled, static_cast<int>(c.objects.size()) - c.drawn);
}

TEST_P(ViewCulling, WithoutAViewEverythingIsKept) {
    const CullCase& c = GetParam();
    Place(c, 0);
    EXPECT_EQ(renderer->lastFrame().instances, static_cast<int>(c.objects.size()));
    EXPECT_EQ(renderer->lastFrame().culled, 0);
}

INSTANTIATE_TEST_SUITE_P(Objects, ViewCulling, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

struct CasterCase {
    const char* name;
    Vec3 position;
    bool casts;
};

std::ostream& operator<<(std::ostream& os, const CasterCase& c) { return os << c.name; }

// The default sun travels along (-0.3, -1, 0.4); shadows reach 40 m ahead of the camera.
const CasterCase kCasters[] = {
    {"BehindTheCameraItsShadowFallsIntoTheView", {0, 0, -3}, true},
    {"HighUpTowardsTheSunItsShadowFallsIntoTheView", {9, 30, -7}, true},
    {"FarBeyondTheShadowsReach", {0, 0, 300}, false},
    {"FarToTheSide", {200, 0, 10}, false},
};

class ViewCullingShadows : public ::testing::TestWithParam<CasterCase> {};

// Casters are kept by the box the shadow map covers, not by the view: a box outside the view
// may still throw its shadow into it. With none in the box there is no shadow pass at all.
TEST_P(ViewCullingShadows, CastersAreKeptByTheShadowMapsBox) {
    const CasterCase& c = GetParam();
    Log log;
    Engine engine(test::CapturingConfig(log));
    InstallRenderSettings(engine);
    NullRenderer& renderer = engine.AddService(std::make_unique<NullRenderer>(9.f / 16.f));
    test::AddMainCamera(engine);
    GameObject* box = engine.CreateObject("Caster");
    box->transform().SetPosition(c.position);
    box->AddComponent<MeshRenderer>();
    test::Frames(engine, 1);
    EXPECT_EQ(renderer.lastFrame().shadowCasters, c.casts ? 1 : 0);
    EXPECT_EQ(renderer.lastFrame().passes, c.casts ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Casters, ViewCullingShadows, ::testing::ValuesIn(kCasters), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
