// A box's texture coordinates continue from one box to the next laid against it (a course's
// floor pieces of any length show one unbroken pattern), and a box that moves or turns takes
// its pattern with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

class BoxTextureAnchor : public ::testing::Test {
protected:
    BoxTextureAnchor() : engine(test::CapturingConfig(log)) {
        renderer = &engine.AddService(std::make_unique<NullRenderer>());
        Transform& cam = test::AddMainCamera(engine)->transform();
        cam.SetPosition({0, 4, -10});
    }
    GameObject* AddBox(const std::string& name, Vec3 at, Vec3 size, Vec3 euler = Vec3(0)) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(at);
        go->transform().SetEulerAngles(euler);
        go->transform().SetLocalScale(size);
        go->AddComponent<MeshRenderer>();
        return go;
    }
    // The drawn instance whose world position is `at`.
    const InstanceData& Drawn(Vec3 at) {
        for (const DrawBatch& batch : renderer->drawList().batches())
            for (const InstanceData& instance : batch.instances)
                if (glm::distance(Vec3(instance.model[3]), at) < 1e-4f) return instance;
        ADD_FAILURE() << "nothing drawn at " << at.x << " " << at.y << " " << at.z;
        static const InstanceData none;
        return none;
    }
    // What the texture is laid out by at a corner of the unit box: its place along the box's
    // axes, scaled, plus the anchor.
    static Vec3 TextureSpace(const InstanceData& instance, Vec3 unitCorner) {
        const Vec3 scale(glm::length(Vec3(instance.model[0])), glm::length(Vec3(instance.model[1])), glm::length(Vec3(instance.model[2])));
        return unitCorner * scale + Vec3(instance.uvAnchor);
    }

    Log log;
    Engine engine;
    NullRenderer* renderer = nullptr;
};

TEST_F(BoxTextureAnchor, BoxesEndToEndShareTheirJointsCoordinates) {
    // A 6 m piece, then a 10 m one a little lower, then a 2.5 m one turned half round.
    AddBox("A", {0, -0.5f, 3}, {5, 1, 6});
    AddBox("B", {0, -0.52f, 11}, {5, 1, 10});
    AddBox("C", {0, -0.5f, 17.25f}, {5, 1, 2.5f}, {0, 180, 0});
    test::Frames(engine, 1);
    const InstanceData &a = Drawn({0, -0.5f, 3}), &b = Drawn({0, -0.52f, 11}), &c = Drawn({0, -0.5f, 17.25f});
    for (float x : {-0.5f, 0.5f}) {
        const Vec3 aEnd = TextureSpace(a, {x, 0.5f, 0.5f}), bStart = TextureSpace(b, {x, 0.5f, -0.5f});
        EXPECT_NEAR(aEnd.x, bStart.x, 1e-4f);
        EXPECT_NEAR(aEnd.z, bStart.z, 1e-4f);
        // C is turned: its own axes run the other way, so its far corner meets B's end.
        const Vec3 bEnd = TextureSpace(b, {x, 0.5f, 0.5f}), cStart = TextureSpace(c, {-x, 0.5f, 0.5f});
        EXPECT_NEAR(std::abs(bEnd.z), std::abs(cStart.z), 1e-4f);
    }
}

TEST_F(BoxTextureAnchor, AMovingBoxKeepsThePatternItFirstShowed) {
    GameObject* crate = AddBox("Crate", {2, 0.5f, 4}, {1, 1, 1});
    test::Frames(engine, 1);
    const Vec4 first = Drawn({2, 0.5f, 4}).uvAnchor;
    crate->transform().SetPosition({2.7f, 0.9f, 5.1f});
    crate->transform().SetEulerAngles({20, 35, 0});
    test::Frames(engine, 1);
    EXPECT_EQ(Drawn({2.7f, 0.9f, 5.1f}).uvAnchor, first);
}

} // namespace
} // namespace rc
