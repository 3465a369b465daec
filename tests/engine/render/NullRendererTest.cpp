/*
 * Builds small scenes, runs them for a frame or more and compares what the null renderer collected
 * with counts, colours and matrices worked out by hand. A test adds mesh, particle or text
 * components to the engine, steps a frame, then reads the frame's statistics and draw list, which
 * describe the scene as it stood in that frame. The mesh resource tests go one step further and
 * write JSON into a scratch content folder before the engine is asked to draw it. The projection
 * tests at the end use no renderer: they check the camera matrices by sending points through them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Anim.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Cameras.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "tests/support/NullRendererFixture.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

class NullRendererTest : public test::NullRendererFixture {
protected:
    // Leaves the transform at its defaults, so objects that a test does not move share one depth.
    // The pointer it returns lets a test set the colour or the position before the first frame.
    MeshRenderer* Add(const std::string& name, const std::string& mesh = "box", std::shared_ptr<const Material> material = nullptr,
                      Transform* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, parent);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = mesh;
        mr->material = std::move(material);
        return mr;
    }
};

TEST_F(NullRendererTest, HundredBoxesOfOneMaterialAreOneBatch) {
    auto stone = std::make_shared<Material>();
    stone->color = Color(0.5f, 0.5f, 0.5f, 1);
    // The camera looks along +z and these boxes differ in x alone, so their depths are equal and
    // the nearest-first sort keeps the order of creation. That is why instance 42 below is Box42;
    // spreading the boxes along z would break that check.
    for (int i = 0; i < 100; ++i) Add("Box" + std::to_string(i), "box", stone)->transform().SetPosition({float(i), 0, 0});
    const RenderStats& s = Frame();
    EXPECT_EQ(s.batches, 1);
    EXPECT_EQ(s.instances, 100);
    EXPECT_EQ(s.drawCalls, 1);
    ASSERT_EQ(renderer->drawList().batches().size(), 1u);
    const DrawBatch& b = renderer->drawList().batches()[0];
    EXPECT_EQ(b.mesh, PrimitiveMesh::Box);
    EXPECT_EQ(b.material, stone.get());
    EXPECT_EQ(b.instances[42].color, stone->color);
    // Column 3 of the matrix holds the translation.
    EXPECT_EQ(Vec3(b.instances[42].model[3]), Vec3(42, 0, 0));
}

TEST_F(NullRendererTest, OnlyActiveLiveObjectsAreDrawn) {
    for (int i = 0; i < 10; ++i) Add("Box" + std::to_string(i));
    engine.Find("Box3")->SetActive(false);
    engine.Destroy(engine.Find("Box4"));
    GameObject* hiddenParent = engine.CreateObject("Hidden");
    // The children stay active themselves; it is the parent's flag that must hide them.
    Add("Child1", "sphere", nullptr, &hiddenParent->transform());
    Add("Child2", "sphere", nullptr, &hiddenParent->transform());
    hiddenParent->SetActive(false);
    // Ten boxes less the inactive Box3 and the destroyed Box4 leave eight, and the two spheres
    // under the hidden parent add nothing.
    EXPECT_EQ(Frame().instances, 8);
    EXPECT_EQ(renderer->lastFrame().batches, 1);

    hiddenParent->SetActive(true);
    // Eight boxes and the two spheres that came back. Box3 is still inactive, and the second mesh
    // makes the second batch.
    EXPECT_EQ(Frame().instances, 10);
    EXPECT_EQ(renderer->lastFrame().batches, 2);
}

TEST_F(NullRendererTest, BatchesSplitByMeshAndMaterial) {
    auto a = std::make_shared<Material>();
    auto b = std::make_shared<Material>();
    a->color = Color(1, 0, 0, 1);
    b->color = Color(0, 0, 1, 1);
    b->shader = "unlit";
    Add("Plain1")->color = Color(0, 1, 0, 1);
    Add("Plain2");
    Add("BoxA", "box", a);
    Add("SphereA", "sphere", a);
    Add("BoxB", "box", b);
    Add("BoxB2", "box", b);
    const RenderStats& s = Frame();
    // Plain boxes, boxes of a, spheres of a and boxes of b: 2 + 1 + 1 + 2 instances in four
    // batches. Sharing a mesh or a material alone does not join two renderers.
    EXPECT_EQ(s.batches, 4);
    EXPECT_EQ(s.instances, 6);
    EXPECT_EQ(s.drawCalls, 4);
    for (const DrawBatch& batch : renderer->drawList().batches()) {
        if (batch.material == b.get()) {
            EXPECT_TRUE(batch.unlit);
            EXPECT_EQ(batch.instances.size(), 2u);
        }
        // Colour is kept per instance, so the green and the white box share the batch without a
        // material.
        if (!batch.material) {
            ASSERT_EQ(batch.instances.size(), 2u);
            EXPECT_EQ(batch.instances[0].color, Color(0, 1, 0, 1));  // a renderer's own colour without a material
            EXPECT_EQ(batch.instances[1].color, Color(1, 1, 1, 1));
        }
    }
}

// One material serves objects of many colours: each renderer's colour tints it.
TEST_F(NullRendererTest, TheRenderersColourTintsItsMaterial) {
    auto wood = std::make_shared<Material>();
    wood->color = Color(0.5f, 1, 1, 1);
    Add("Crate", "box", wood)->color = Color(1, 0.5f, 0.25f, 1);
    Add("Plank", "box", wood);
    Frame();
    ASSERT_EQ(renderer->drawList().batches().size(), 1u);
    const auto& instances = renderer->drawList().batches()[0].instances;
    ASSERT_EQ(instances.size(), 2u);
    // The product is taken per channel: 0.5 x 1, 1 x 0.5, 1 x 0.25. Plank keeps the default white,
    // which leaves the wood's colour unchanged.
    EXPECT_EQ(instances[0].color, Color(0.5f, 0.5f, 0.25f, 1));
    EXPECT_EQ(instances[1].color, wood->color);
}

// A material whose picture did not load is drawn plain, and said so once, not every frame.
TEST_F(NullRendererTest, AMissingTextureIsReportedOnceAndDrawnPlain) {
    auto broken = std::make_shared<Material>();
    broken->texture = "Textures/Gone";
    // Set by hand, so the test needs no material file or picture on disk.
    broken->textureError = "Materials/Broken.json: /texture: 'Textures/Gone': no resource at 'Textures/Gone'";
    Add("A", "box", broken);
    Add("B", "sphere", broken);
    Frame();
    Frame();
    EXPECT_EQ(renderer->lastFrame().instances, 2);
    // Two renderers over two frames would give four lines if the report were made per renderer and
    // per frame.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Captured()[0].text, broken->textureError + "; drawing the material plain");
}

TEST_F(NullRendererTest, InstancesUseTheWorldTransformWithScale) {
    GameObject* parent = engine.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    MeshRenderer* child = Add("Child", "box", nullptr, &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalScale({1, 3, 1});
    Frame();
    // The parent's scale stretches the child's offset as well as its size: the child's origin is
    // at x = 10 + 2 * 1 = 12, not 11.
    const Mat4& model = renderer->drawList().batches()[0].instances[0].model;
    // The box's top corner (0.5, 0.5, 0.5) lands at 10 + 2 * (1 + 0.5), 2 * 3 * 0.5, 2 * 0.5.
    Vec3 corner = Vec3(model * Vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(corner.x, 13, 1e-5f);
    EXPECT_NEAR(corner.y, 3, 1e-5f);
    EXPECT_NEAR(corner.z, 1, 1e-5f);
}

TEST_F(NullRendererTest, UnknownMeshIsOneErrorLineAndABox) {
    Add("Odd", "teapot");
    Frame();
    // The second frame would bring a second error line if the report were repeated.
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("MeshRenderer on 'Odd': unknown mesh 'teapot'; drawing a box"));
    EXPECT_EQ(renderer->drawList().batches()[0].mesh, PrimitiveMesh::Box);
}

TEST_F(NullRendererTest, ParticlesAreOneDrawOfCameraFacingQuads) {
    // Turned so that the camera looks along +x: quads left facing the world's -z would fail the
    // check below.
    camera->transform().SetEulerAngles({0, 90, 0});
    RegisterAnimTypes(engine.types());
    GameObject* fx = engine.CreateObject("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With this off, the particles counted below come from Emit(5) alone.
    ps->playOnAwake = false;
    ps->seed = 3;
    Add("Box");
    Frame();
    ps->Emit(5);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.particles, 5);
    // One draw for the box and one for the five particles together.
    EXPECT_EQ(s.drawCalls, 2);
    for (const InstanceData& p : renderer->drawList().particles().instances) {
        // A quad's face is its local -z. The w of 0 keeps the particle's position out of the
        // direction.
        Vec3 facing = glm::normalize(Vec3(p.model * Vec4(0, 0, -1, 0)));
        Vec3 towardCamera = -camera->transform().forward();
        EXPECT_NEAR(glm::dot(facing, towardCamera), 1, 1e-4f);
    }
}

TEST_F(NullRendererTest, LabelsWithTextAreOneDraw) {
    engine.CreateObject("Title")->AddComponent<Text>()->text = "Level 1";
    // An active label with no text adds neither a label nor a draw.
    engine.CreateObject("Empty")->AddComponent<Text>();
    GameObject* off = engine.CreateObject("Off");
    off->AddComponent<Text>()->text = "hidden";
    off->SetActive(false);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.labels, 1);
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(renderer->drawList().labels()[0].text, "Level 1");
}

// The fixture scene is the one the window test photographs; its content fields decode here.
TEST(NullRendererContent, SceneMeshRenderersDecodeAndBatch) {
    Log log;
    Engine engine(test::CapturingConfig(log, ROLLCOURSE_TEST_FIXTURES "/render"));
    // The component types are registered before LoadNow, which decodes the scene's fields into
    // them.
    RegisterCameraTypes(engine.types());
    Text::Register(engine.types());
    RegisterRenderTypes(engine.types());
    InstallRenderSettings(engine);
    auto& renderer = engine.AddService(std::make_unique<NullRenderer>());
    ASSERT_TRUE(engine.scenes().LoadNow("Level1"));
    test::Frames(engine, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    auto* ball = engine.Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->mesh, "sphere");
    EXPECT_EQ(ball->color, Color(1, 0, 1, 1));
    auto* ground = engine.Find("Ground")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ground->material);
    EXPECT_EQ(ground->drawColor(), Color(0.2f, 0.6f, 0.2f, 1));

    const RenderStats& s = renderer.lastFrame();
    EXPECT_EQ(s.batches, 3);    // ground box, plain boxes, the ball
    EXPECT_EQ(s.instances, 4);  // not the inactive one
    EXPECT_EQ(s.labels, 1);
    // One fewer than the batches: the shadow pass joins boxes of different materials, since it
    // groups by mesh.
    EXPECT_EQ(s.shadowDrawCalls, 2);  // the boxes, then the ball, into the shadow map
    // 3 batches + 2 shadow draws + 1 sky + 1 text.
    EXPECT_EQ(s.drawCalls, 7);  // with the shadow pass, the sky and the text
    ASSERT_TRUE(renderer.drawList().skybox());
    EXPECT_FLOAT_EQ(renderer.drawList().skybox()->GetFloat("_Exposure"), 1);
}

// A content scene: mesh resources under a scratch content folder.
class NullRendererMeshResource : public ::testing::Test {
protected:
    // The folder is still empty at this point; a test writes its mesh file before running the
    // frame that draws it.
    NullRendererMeshResource() : engine(test::CapturingConfig(log, dir.path())) {
        InstallRenderSettings(engine);
        renderer = &engine.AddService(std::make_unique<NullRenderer>());
        test::AddMainCamera(engine);
    }
    MeshRenderer* Add(const std::string& name, const std::string& mesh, std::shared_ptr<const Material> material = nullptr) {
        auto* mr = engine.CreateObject(name)->AddComponent<MeshRenderer>();
        mr->mesh = mesh;
        mr->material = std::move(material);
        return mr;
    }

    // Declaration order matters: engine is built from log and dir.path(), so both must be
    // constructed before it, and they are destroyed after it.
    test::TempDir dir;
    Log log;
    Engine engine;
    // Borrowed: the engine owns the service.
    NullRenderer* renderer = nullptr;
};

// A square pyramid: four sides and a base of two triangles, wound outward.
constexpr const char* kPyramid = R"({"kind": "mesh",
    "vertices": [[-1,0,-1], [1,0,-1], [1,0,1], [-1,0,1], [0,2,0]],
    "triangles": [0,4,1, 1,4,2, 2,4,3, 3,4,0, 0,1,2, 0,2,3]})";

TEST_F(NullRendererMeshResource, OneBatchPerMeshResourceAndMaterial) {
    dir.Write("resources/Meshes/Arch.json", kPyramid);
    auto stone = std::make_shared<Material>();
    for (int i = 0; i < 3; ++i) Add("Arch" + std::to_string(i), "Meshes/Arch", stone)->transform().SetPosition({float(i), 0, 0});
    Add("PlainArch", "Meshes/Arch");
    Add("Box", "box", stone);
    test::Frames(engine, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const RenderStats& s = renderer->lastFrame();
    // The three stone arches, the plain arch and the stone box. In the shadow pass the four arches
    // become one draw, which gives 3 + 2 = 5 draw calls.
    EXPECT_EQ(s.batches, 3);
    EXPECT_EQ(s.instances, 5);
    EXPECT_EQ(s.shadowDrawCalls, 2);  // the arches and the box
    EXPECT_EQ(s.drawCalls, 5);

    const DrawBatch* arches = nullptr;
    const DrawBatch* boxes = nullptr;
    // Two batches use stone. The one with a content mesh is the arches, the one without is the
    // built-in box; the plain arch's batch has no material and is passed over.
    for (const DrawBatch& b : renderer->drawList().batches())
        if (b.material == stone.get()) (b.content ? arches : boxes) = &b;
    ASSERT_NE(arches, nullptr);
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->mesh, PrimitiveMesh::Box);
    EXPECT_EQ(arches->instances.size(), 3u);
    EXPECT_EQ(Vec3(arches->instances[2].model[3]), Vec3(2, 0, 0));
    // Loaded once: every renderer of the path shares the one mesh.
    EXPECT_EQ(engine.Find("PlainArch")->GetComponent<MeshRenderer>()->contentMesh(), arches->content);

    const Mesh& mesh = *arches->content;
    // Six triangles with three corners of their own, though the file lists five points: a shared
    // corner could not carry a different normal for each face.
    ASSERT_EQ(mesh.vertices.size(), 18u);
    ASSERT_EQ(mesh.indices.size(), 18u);
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        // The winding gives the direction. For the file's first triangle 0, 4, 1 the edges are (1,
        // 2, 1) and (2, 0, 0), and their cross product (0, 2, -4) points out of the side at z = -1
        // and upward.
        Vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        for (const MeshVertex* v : {&a, &b, &c}) EXPECT_NEAR(glm::dot(v->normal, face), 1, 1e-5f) << "triangle " << t / 3;
        // Outward: away from the pyramid's inside.
        EXPECT_GT(glm::dot(face, (a.position + b.position + c.position) / 3.f - Vec3(0, 0.5f, 0)), 0) << "triangle " << t / 3;
    }
    EXPECT_EQ(mesh.boundsMin(), Vec3(-1, 0, -1));
    EXPECT_EQ(mesh.boundsMax(), Vec3(1, 2, 1));
}

struct BadMeshCase {
    const char* name;
    const char* mesh;
    const char* file;  // written at resources/Meshes/Bad.json; null: no file
    const char* line;  // (the start of) the error after "MeshRenderer on 'Odd': "; {file} stands for the file's path
};

// GoogleTest prints a failing case through this, by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const BadMeshCase& c) { return os << c.name; }

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class NullRendererBadMesh : public NullRendererMeshResource, public ::testing::WithParamInterface<BadMeshCase> {};

TEST_P(NullRendererBadMesh, IsOneErrorLineAndABox) {
    const BadMeshCase& c = GetParam();
    if (c.file) dir.Write("resources/Meshes/Bad.json", c.file);
    Add("Odd", c.mesh);
    test::Frames(engine, 2);
    std::string line = c.line;
    // The scratch folder's path is known only at run time, so the table holds a placeholder, whose
    // six characters are replaced here. Cases without it keep their line as written.
    if (auto at = line.find("{file}"); at != std::string::npos)
        line.replace(at, 6, (dir.path() / "resources/Meshes/Bad.json").string());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsLevel(LogLevel::Error, "MeshRenderer on 'Odd': " + line)) << "wanted: " << line;
    ASSERT_EQ(renderer->drawList().batches().size(), 1u);
    EXPECT_EQ(renderer->drawList().batches()[0].mesh, PrimitiveMesh::Box);
    // A null content mesh shows that the batch fell back to the built-in box.
    EXPECT_FALSE(renderer->drawList().batches()[0].content);
}

// The first two cases report an unknown mesh, the others name the file and what is wrong in it. In
// IndexOutOfRange three vertices allow indices 0 to 2, so the 5 at position 2 of the list is
// refused.
const BadMeshCase kBadMeshes[] = {
    {"NoSuchResource", "Meshes/Missing", nullptr, "unknown mesh 'Meshes/Missing'; drawing a box"},
    {"NotAResourcePath", "../Meshes/Bad", kPyramid, "unknown mesh '../Meshes/Bad'; drawing a box"},
    {"IndexOutOfRange", "Meshes/Bad", R"({"kind": "mesh", "vertices": [[0,0,0], [1,0,0], [0,1,0]], "triangles": [0, 1, 5]})",
     "mesh 'Meshes/Bad': {file}: /triangles/2: index 5 out of range; drawing a box"},
    {"NotAMesh", "Meshes/Bad", R"({"kind": "material"})", "mesh 'Meshes/Bad': {file}: /kind: not a mesh; drawing a box"},
    {"MalformedJson", "Meshes/Bad", R"({"kind": "mesh", )", "mesh 'Meshes/Bad': {file}: malformed JSON: "},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, NullRendererBadMesh, ::testing::ValuesIn(kBadMeshes),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProjectionCase {
    const char* name;
    Vec3 position;
    Vec3 euler;
};

std::ostream& operator<<(std::ostream& os, const ProjectionCase& c) { return os << c.name; }

class RenderProjection : public ::testing::TestWithParam<ProjectionCase> {};

// What the renderer multiplies: projection(aspect) * view(). A point ahead of the camera
// lands on the screen centre; right of it and above it land right and up.
TEST_P(RenderProjection, AheadIsTheScreenCentreRightIsRightUpIsUp) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    auto* cam = engine.CreateObject("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition(GetParam().position);
    cam->transform().SetEulerAngles(GetParam().euler);
    // The view applies first, then the projection, here with the width over height of a portrait
    // window, 0.5625.
    Mat4 viewProj = cam->projection(540.f / 960.f) * cam->view();
    // Dividing by w gives normalised coordinates, where the visible range runs from -1 to 1 on x
    // and y. It is meaningful for points ahead of the camera, as the ones used here are.
    auto ndc = [&](Vec3 world) {
        Vec4 clip = viewProj * Vec4(world, 1);
        return Vec3(clip) / clip.w;
    };
    const Transform& t = cam->transform();
    Vec3 ahead = t.position() + t.forward() * 8.f;
    Vec3 centre = ndc(ahead);
    EXPECT_NEAR(centre.x, 0, 1e-5f);
    EXPECT_NEAR(centre.y, 0, 1e-5f);
    // Strictly between the near and the far plane.
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    // The steps go along the camera's own right and up, so the check also holds for a rolled
    // camera. The margin of 0.05 demands a clear move, not a rounding error.
    EXPECT_GT(ndc(ahead + t.right()).x, 0.05f);
    EXPECT_GT(ndc(ahead + t.up()).y, 0.05f);
}

// The last case combines pitch, yaw and roll, so a wrong order or sign of rotation cannot hide
// behind a zero angle.
const ProjectionCase kProjections[] = {
    {"AtOriginLevel", Vec3(0), Vec3(0)},
    {"RaisedLookingDown", Vec3(0, 5, -7.5f), Vec3(30, 0, 0)},
    {"TurnedAndTilted", Vec3(3, 4, -5), Vec3(20, 135, 10)},
};
INSTANTIATE_TEST_SUITE_P(Cameras, RenderProjection, ::testing::ValuesIn(kProjections),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc
