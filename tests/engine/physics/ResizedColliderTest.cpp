// A static collider whose object changes scale every frame (a pulsing bumper) is fitted in
// place: what it touches follows the new size, and the frame builds nothing.
#include "bench/support/AllocationCounter.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace rc::test {

namespace {

struct ResizeCase {
    const char* name;
    bool sphere;
};

const ResizeCase kResizeCases[] = {{"Sphere", true}, {"Box", false}};

class ResizedCollider : public PhysicsScene, public ::testing::WithParamInterface<ResizeCase> {
protected:
    GameObject* Bumper() {
        GameObject* go = engine.CreateObject("Bumper");
        if (GetParam().sphere)
            go->AddComponent<SphereCollider>()->radius = 0.5f;
        else
            go->AddComponent<BoxCollider>();
        return go;
    }
    // Whether a small probe sphere at distance d along x overlaps the bumper.
    bool Touches(float d) { return physics->CheckSphere(Vec3(d, 0, 0), 0.05f, ~0u); }
};

} // namespace

TEST_P(ResizedCollider, TheShapeFollowsTheScaleWithoutBeingBuiltAgain) {
    GameObject* bumper = Bumper();
    engine.Frame(0.02);
    EXPECT_TRUE(Touches(0.5f));
    EXPECT_FALSE(Touches(1.2f));
    // Grown once before measuring, so the broadphase has met the larger box.
    bumper->transform().SetLocalScale(Vec3(3));
    engine.Frame(0.02);
    EXPECT_TRUE(Touches(1.4f));
    uint64_t built = 0;
    for (int i = 0; i < 60; ++i) {
        support::AllocationScope scope;
        bumper->transform().SetLocalScale(Vec3(1 + i % 20 * 0.1f));
        engine.Frame(0.02);
        built += scope.count();
    }
    EXPECT_EQ(built, 0u);
    bumper->transform().SetLocalScale(Vec3(2));
    engine.Frame(0.02);
    EXPECT_TRUE(Touches(0.95f));
    EXPECT_FALSE(Touches(1.2f));
}

INSTANTIATE_TEST_SUITE_P(Physics, ResizedCollider, ::testing::ValuesIn(kResizeCases), [](const auto& i) { return std::string(i.param.name); });

} // namespace rc::test
