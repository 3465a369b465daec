// The shadow pass as the null renderer counts it: which renderers cast, how they are grouped
// and ordered, and what the pass adds to a frame's draw calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/anim/Anim.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

// Builds small scenes in front of one main camera, draws a frame and reads back what the null
// renderer counted and batched. A test adds objects with Add, calls Frame for the statistics and
// casters for the shadow batches of that same frame. The constructor installs the settings
// service, the renderer and the camera, so a test only switches off what it is about. Both raw
// pointers refer to services held by the engine and are valid only as long as it lives.
class ShadowPassTest : public ::testing::Test {
public:  // the rows of a case table add their objects through it
    ShadowPassTest() : engine(test::CapturingConfig(log)) {
        InstallRenderSettings(engine);
        settings = engine.Service<RenderSettings>();
        renderer = &engine.AddService(std::make_unique<NullRenderer>());
        test::AddMainCamera(engine);
    }

    // With no material given the renderer's material stays null, which the shadow pass accepts:
    // the balls below cast without one.
    MeshRenderer* Add(const std::string& name, const std::string& mesh, std::shared_ptr<const Material> material = nullptr, Vec3 at = Vec3(0)) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(at);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = mesh;
        mr->material = std::move(material);
        return mr;
    }
    // The result refers to the renderer's own statistics, so read it before drawing another frame.
    const RenderStats& Frame() {
        test::Frames(engine, 1);
        return renderer->lastFrame();
    }
    // A view into the renderer's draw list, not a copy: ask again after each Frame.
    std::span<const DrawBatch* const> casters() const { return renderer->drawList().shadowCasters().batches(); }

    // Must stay above engine, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the log outlives the engine.
    Log log;
    Engine engine;
    RenderSettings* settings = nullptr;
    NullRenderer* renderer = nullptr;
};

std::shared_ptr<Material> Plain(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

TEST_F(ShadowPassTest, EachCasterIsDrawnOnceInOneDrawPerMesh) {
    auto stone = Plain(Color(0.5f, 0.5f, 0.5f, 1));
    auto wood = Plain(Color(0.6f, 0.4f, 0.2f, 1));
    // The loops put stones at y 0, wood at y 1 and balls at y 2, so the seven positions differ and
    // can stand for the objects' identity below.
    for (int i = 0; i < 3; ++i) Add("Stone" + std::to_string(i), "box", stone, Vec3(float(i), 0, 0));
    for (int i = 0; i < 2; ++i) Add("Wood" + std::to_string(i), "box", wood, Vec3(float(i), 1, 0));
    for (int i = 0; i < 2; ++i) Add("Ball" + std::to_string(i), "sphere", nullptr, Vec3(float(i), 2, 0));

    const RenderStats& s = Frame();
    // Stone boxes, wood boxes and balls make 3 batches; with the 2 shadow draws that gives the 5
    // draw calls below.
    EXPECT_EQ(s.batches, 3);  // the main pass keeps its materials apart
    EXPECT_EQ(s.shadowDrawCalls, 2);  // the depth map does not: boxes and balls
    EXPECT_EQ(s.shadowCasters, 7);
    EXPECT_EQ(s.passes, 2);
    EXPECT_EQ(s.drawCalls, 5);
    std::set<std::tuple<float, float, float>> seen;
    for (const DrawBatch* b : casters())
        for (const InstanceData& i : b->instances) {
            // Column 3 of a model matrix is its translation. Small whole numbers are exact in a
            // float, so comparing them in a set is sound.
            const Vec3 at(i.model[3]);
            EXPECT_TRUE(seen.emplace(at.x, at.y, at.z).second) << "drawn twice: " << at.x << " " << at.y << " " << at.z;
        }
    EXPECT_EQ(seen.size(), 7u);

    // The next frame starts afresh: nothing piles up from the last one.
    EXPECT_EQ(Frame().shadowCasters, 7);
    EXPECT_EQ(renderer->lastFrame().shadowDrawCalls, 2);
}

TEST_F(ShadowPassTest, GroupsComeInMeshOrderWhateverTheSceneOrder) {
    // Six objects share four meshes, hence four groups. The strict comparison below also fails if
    // one mesh is split over two groups.
    for (const char* mesh : {"torus", "box", "cylinder", "box", "sphere", "torus"}) Add(mesh, mesh);
    Frame();
    ASSERT_EQ(casters().size(), 4u);
    for (size_t i = 1; i < casters().size(); ++i) EXPECT_LT(casters()[i - 1]->mesh, casters()[i]->mesh);
    EXPECT_EQ(casters()[0]->instances.size(), 2u);  // the two boxes
}

struct NonCaster {
    const char* name;
    // A function and not an object, because the table is built before any fixture or engine
    // exists.
    std::function<void(ShadowPassTest&)> add;  // adds one thing that must cast no shadow
};

std::ostream& operator<<(std::ostream& os, const NonCaster& c) { return os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShadowPassNonCaster : public ShadowPassTest, public ::testing::WithParamInterface<NonCaster> {};

// A box casts in every case, so the pass runs; what the row adds (never a box) must not join it.
TEST_P(ShadowPassNonCaster, IsLeftOutOfTheShadowPass) {
    Add("Caster", "box");
    // This frame runs before the row's object exists, so the object joins a scene whose shadows
    // have already been drawn once.
    Frame();
    GetParam().add(*this);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.shadowCasters, 1);
    ASSERT_EQ(casters().size(), 1u);
    EXPECT_EQ(casters()[0]->mesh, PrimitiveMesh::Box);
}

// Transparency is tried in both places it can come from: the material's alpha (0.4) and the
// renderer's own colour (0.5) with no material.
const NonCaster kNonCasters[] = {
    {"ShadowsTurnedOff", [](ShadowPassTest& t) { t.Add("Ghost", "sphere")->castShadows = false; }},
    {"UnlitMaterial",
     [](ShadowPassTest& t) {
         auto glow = std::make_shared<Material>();
         glow->shader = "unlit";
         t.Add("Marker", "sphere", glow);
     }},
    {"SeeThroughMaterial", [](ShadowPassTest& t) { t.Add("Glass", "sphere", Plain(Color(0.8f, 0.9f, 1, 0.4f))); }},
    {"SeeThroughColour", [](ShadowPassTest& t) { t.Add("Pane", "sphere")->color = Color(1, 1, 1, 0.5f); }},
    {"InactiveObject", [](ShadowPassTest& t) { t.Add("Hidden", "sphere")->gameObject().SetActive(false); }},
    {"TextLabel", [](ShadowPassTest& t) { t.engine.CreateObject("Title")->AddComponent<Text>()->text = "Level 1"; }},
    {"Particles",
     [](ShadowPassTest& t) {
         // The fixture does not register the animation types, so this row does it before adding
         // the component.
         RegisterAnimTypes(t.engine.types());
         auto* ps = t.engine.CreateObject("Sparks")->AddComponent<ParticleSystem>();
         ps->playOnAwake = false;
         ps->Emit(5);
         // Proves that there are particles to leave out; with none, the row would pass without
         // testing anything.
         EXPECT_EQ(ps->particles().size(), 5u);
     }},
};
INSTANTIATE_TEST_SUITE_P(Rows, ShadowPassNonCaster, ::testing::ValuesIn(kNonCasters), [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShadowPassTest, NoMapSizeMeansNoShadowPass) {
    // The camera and two casters are in place, so the zero size alone stops the pass. The box and
    // the ball still take one main draw each.
    settings->shadowMapSize = 0;
    Add("Box", "box");
    Add("Ball", "sphere");
    const RenderStats& s = Frame();
    EXPECT_EQ(s.shadowDrawCalls, 0);
    EXPECT_EQ(s.shadowCasters, 0);
    EXPECT_EQ(s.passes, 1);
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_TRUE(casters().empty());
}

TEST_F(ShadowPassTest, NoCameraMeansNoShadowPass) {
    // The box would cast, so only the missing camera can stop the shadow pass; the main pass is
    // still counted.
    engine.Find("Main Camera")->SetActive(false);
    Add("Box", "box");
    const RenderStats& s = Frame();
    EXPECT_EQ(s.shadowDrawCalls, 0);
    EXPECT_EQ(s.passes, 1);
}

TEST_F(ShadowPassTest, NothingThatCastsMeansNoShadowPass) {
    // The box is still drawn in the main pass, which is the one draw call expected.
    Add("Ghost", "box")->castShadows = false;
    const RenderStats& s = Frame();
    EXPECT_EQ(s.shadowDrawCalls, 0);
    EXPECT_EQ(s.passes, 1);
    EXPECT_EQ(s.drawCalls, 1);
}

} // namespace
} // namespace rc
