/*
 * Checks mesh colliders, the reading of physics components from templates, and a capsule with a
 * bad direction. The fixture writes JSON content to a temporary folder, from which a test's engine
 * instantiates objects; the later tests build theirs in code. After that the scenes run frames of
 * 0.02 s, and the resting height of a body shows which shape it really collided with. Captured log
 * lines prove that a fault is reported, or that there was none.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/PhysicsScene.h"

using namespace rc;

namespace {

// A content folder with a mesh floor and templates that use the physics types.
class PhysicsContentTest : public ::testing::Test {
protected:
    // The files are written before a test creates its engine on this folder, so each test starts
    // with the full content.
    PhysicsContentTest() {
        // A 10 by 10 square at y = 0 made of two triangles, both wound so that the cross product
        // of their edges points up.
        dir.Write("resources/Meshes/Floor.json",
                  R"({"kind":"mesh","vertices":[[-5,0,-5],[5,0,-5],[5,0,5],[-5,0,5]],"triangles":[0,2,1,0,3,2]})");
        // A single vertex makes 0 the only valid index; the 7 stands at place 2 of the flat index
        // list.
        dir.Write("resources/Meshes/Bad.json", R"({"kind":"mesh","vertices":[[0,0,0]],"triangles":[0,0,7]})");
        dir.Write("resources/Course.json", R"({
          "name": "Course",
          "children": [
            {"name": "Floor", "components": [{"type": "MeshCollider", "fields": {"mesh": "Meshes/Floor"}}]},
            {"name": "Ball", "layer": 4, "transform": {"position": [1, 2, 1]},
             "components": [
               {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0, 0]}},
               {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "angularDrag": 1, "maxAngularVelocity": 20,
                                                "useGravity": true, "isKinematic": false}}]},
            {"name": "Crate", "transform": {"position": [-2, 1, 0]},
             "components": [
               {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isTrigger": false}},
               {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1, "direction": 0, "enabled": false}},
               {"type": "MeshExplosion", "fields": {"pieces": 4, "pieceSize": 0.1, "force": 2, "lifetime": 1}}]}
          ]})");
        dir.Write("resources/Broken.json", R"({
          "name": "Broken",
          "components": [{"type": "Rigidbody"}, {"type": "MeshCollider", "fields": {"mesh": "Meshes/Bad"}}]})");
    }

    // Held by the fixture, so the folder and the log outlive the engine that each test makes on
    // its stack.
    test::TempDir dir;
    Log log;
};

TEST_F(PhysicsContentTest, TemplateFieldsBuildABallThatLandsOnAMeshFloor) {
    Engine engine(test::CapturingConfig(log, dir.path()));
    // The templates name components by type, so the types must be known before Instantiate.
    RegisterPhysicsTypes(engine.types());
    InstallPhysics(engine);
    GameObject* course = engine.Instantiate("Course");
    // The first captured line tells why a template failed, which a null pointer alone would not.
    ASSERT_TRUE(course) << (log.Captured().empty() ? "" : log.Captured().front().text);
    GameObject* ball = engine.FindPath("Course/Ball");
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 2);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(rb->maxAngularVelocity, 20);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->radius, 0.25f);
    GameObject* crate = engine.FindPath("Course/Crate");
    EXPECT_FALSE(crate->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_EQ(crate->GetComponent<CapsuleCollider>()->direction, 0);
    EXPECT_EQ(crate->GetComponent<MeshExplosion>()->pieces, 4);
    ASSERT_TRUE(engine.FindPath("Course/Floor")->GetComponent<MeshCollider>()->mesh);
    // Two seconds of simulated time, ample for the fall from y = 2. The ball comes down at x = z =
    // 1, on the edge that the two triangles share.
    for (int i = 0; i < 100; ++i) engine.Frame(0.02);
    // The floor is at y = 0, so the centre rests one radius, 0.25, above it.
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PhysicsContentTest, BrokenMeshFailsTheTemplateWithTheFileAndPath) {
    Engine engine(test::CapturingConfig(log, dir.path()));
    RegisterPhysicsTypes(engine.types());
    InstallPhysics(engine);
    EXPECT_EQ(engine.Instantiate("Broken"), nullptr);
    // Built from the path object so that the text has the platform's own separators, as the
    // expected message must.
    std::string bad = (dir.path() / "resources/Meshes/Bad.json").string();
    std::string file = (dir.path() / "resources/Broken.json").string();
    // The error is chained from outside in: the template and the place in it, then the mesh file
    // and the place in that. The MeshCollider is component 1 because the Rigidbody comes before
    // it.
    EXPECT_TRUE(log.Contains(file + ": /components/1/fields/mesh: " + bad + ": /triangles/2: index 7 out of range"));
    // The half-built template goes at the frame's end; the physics world forgets it safely.
    for (int i = 0; i < 3; ++i) engine.Frame(0.02);
    EXPECT_EQ(engine.Service<Physics>()->objectsInWorld(), 0);
}

TEST(MeshColliderTest, WithoutAMeshItSaysSoOnceAndCollidesWithNothing) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    InstallPhysics(engine);
    RegisterPhysicsTypes(engine.types());
    GameObject* go = engine.CreateObject("hollow");
    // The mesh pointer is left unset on purpose.
    go->AddComponent<MeshCollider>();
    for (int i = 0; i < 3; ++i) engine.Frame(0.02);
    EXPECT_TRUE(log.Contains("Physics: MeshCollider on 'hollow': no mesh, it collides with nothing"));
    // Three frames ran, but the complaint must not be repeated in each of them.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(engine.Service<Physics>()->objectsInWorld(), 0);
}

TEST(MeshColliderTest, ConvexMeshOnABodyFallsOntoATriangleFloor) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    // RegisterPhysicsTypes is not needed here: components are added by C++ type and no template
    // has to name them.
    InstallPhysics(engine);
    std::string error;
    auto floorMesh = CollisionMesh::FromJson(
        nlohmann::json::parse(R"({"kind":"mesh","vertices":[[-5,0,-5],[5,0,-5],[5,0,5],[-5,0,5]],"triangles":[0,2,1,0,3,2]})"), error);
    // A tetrahedron whose lowest point is its origin.
    auto rock = CollisionMesh::FromJson(
        nlohmann::json::parse(R"({"kind":"mesh","vertices":[[-1,0,-1],[1,0,-1],[0,0,1],[0,1,0]],"triangles":[0,1,2,0,1,3,1,2,3,2,0,3]})"), error);
    ASSERT_TRUE(floorMesh && rock);
    GameObject* floor = engine.CreateObject("floor");
    // Meshes are assigned before the first frame runs, so the simulation never steps these
    // colliders without one.
    floor->AddComponent<MeshCollider>()->mesh = floorMesh;
    GameObject* body = engine.CreateObject("rock");
    body->transform().SetPosition(Vec3(0, 3, 0));
    body->AddComponent<MeshCollider>()->mesh = rock;  // not marked convex: a body uses the hull anyway
    body->AddComponent<Rigidbody>();
    for (int i = 0; i < 150; ++i) engine.Frame(0.02);
    // The flat base of the rock lies at its local y = 0, so resting on the floor puts the origin
    // itself at 0.
    EXPECT_NEAR(body->transform().position().y, 0, 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(CapsuleColliderTest, BadDirectionIsReportedAndTreatedAsUp) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    InstallPhysics(engine);
    GameObject* floor = engine.CreateObject("floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    // One unit thick and centred at -0.5, the floor has its top at y = 0.
    floor->transform().SetLocalScale(Vec3(20, 1, 20));
    floor->AddComponent<BoxCollider>();
    GameObject* pill = engine.CreateObject("pill");
    pill->transform().SetPosition(Vec3(0, 3, 0));
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->direction = 7;
    auto* rb = pill->AddComponent<Rigidbody>();
    rb->maxAngularVelocity = 0;  // keep it standing
    for (int i = 0; i < 150; ++i) engine.Frame(0.02);
    // Lying along x or z, it would rest at its radius instead of half its height.
    EXPECT_NEAR(pill->transform().position().y, 1, 0.03f);  // height 2 standing on its end
    EXPECT_TRUE(log.Contains("Physics: CapsuleCollider on 'pill': capsule direction 7 is not 0, 1 or 2; using 1 (y)"));
}

} // namespace
