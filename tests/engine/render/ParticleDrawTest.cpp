// How particles reach the renderer: every system in one draw, colours premultiplied so that
// additive and blended particles share the one blend, and streaks long along their motion.
#include <gtest/gtest.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "engine/anim/Anim.h"
#include "engine/camera/Camera.h"
#include "engine/render/NullRenderer.h"
#include "tests/support/NullRendererFixture.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

class ParticleDrawTest : public test::NullRendererFixture {
protected:
    ParticleDrawTest() { RegisterAnimTypes(engine.types()); }
    ParticleSystem* Emitter(const std::string& name, Color colour, bool additive, float stretch = 0) {
        auto* ps = engine.CreateObject(name)->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startColor = colour;
        ps->additive = additive;
        ps->velocityStretch = stretch;
        ps->startSpeed = 0;
        ps->seed = 5;
        return ps;
    }
};

TEST_F(ParticleDrawTest, BlendedAndAdditiveShareOneDrawWithPremultipliedColours) {
    Emitter("Smoke", Color(0.5f, 0.5f, 0.5f, 0.5f), false)->Emit(3);
    Emitter("Sparks", Color(1, 0.8f, 0.2f, 0.5f), true)->Emit(4);
    Emitter("Glints", Color(1, 1, 1, 1), true)->Emit(2);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.particles, 9);
    EXPECT_EQ(s.drawCalls, 1) << "all particles, one draw";
    const auto& quads = renderer->drawList().particles().instances;
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].color, Color(0.25f, 0.25f, 0.25f, 0.5f)) << "blended: colour times alpha, alpha kept";
    EXPECT_EQ(quads[3].color, Color(0.5f, 0.4f, 0.1f, 0)) << "additive: colour times alpha, nothing covered";
    EXPECT_EQ(quads[7].color, Color(1, 1, 1, 0));
}

// The camera looks along +z; a particle moving along +x at 4 m/s with stretch 0.5 is three
// times as long (1 + 0.5 x 4) along x as it is wide, and still faces the camera.
TEST_F(ParticleDrawTest, StreaksLieAlongTheirMotionAndFaceTheCamera) {
    auto* ps = Emitter("Sparks", Color(1), true, 0.5f);
    ps->startSize = 0.1f;
    ps->startSpeed = 4;
    ps->shapeAngle = 0;
    ps->gravityModifier = 0;
    ps->transform().SetEulerAngles({0, 0, -90});  // the emitter's up axis turned onto +x
    ps->Emit(1);
    Frame();
    const auto& quads = renderer->drawList().particles().instances;
    ASSERT_EQ(quads.size(), 1u);
    const Mat4& m = quads[0].model;
    Vec3 along = Vec3(m[1]), across = Vec3(m[0]);
    EXPECT_NEAR(glm::length(along), 0.1f * 3, 1e-4f);
    EXPECT_NEAR(glm::length(across), 0.1f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::normalize(along).x), 1, 1e-4f);
    Vec3 facing = glm::normalize(Vec3(m * Vec4(0, 0, -1, 0)));
    EXPECT_NEAR(glm::dot(facing, -camera->transform().forward()), 1, 1e-4f);
}

TEST_F(ParticleDrawTest, AStillStreakIsAPlainQuad) {
    auto* ps = Emitter("Still", Color(1), false, 3);
    ps->startSize = 0.2f;
    ps->Emit(1);
    Frame();
    const Mat4& m = renderer->drawList().particles().instances.at(0).model;
    EXPECT_NEAR(glm::length(Vec3(m[0])), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(Vec3(m[1])), 0.2f, 1e-5f);
}

// A looping emitter at its full count and bursts that come and go allocate nothing frame
// after frame, simulation and drawing alike: the particles' storage is kept.
TEST_F(ParticleDrawTest, SteadyParticleFramesAllocateNothing) {
    ASSERT_TRUE(support::AllocationCounter::Active());
    auto* trail = Emitter("Trail", Color(1), false);
    trail->loop = true;
    trail->rateOverTime = 120;
    trail->startLifetime = 0.3f;
    trail->maxParticles = 40;
    trail->Play();
    auto* burst = Emitter("Burst", Color(1), true, 0.5f);
    burst->maxParticles = 30;
    burst->startLifetime = 0.25f;
    burst->startSpeed = 3;
    for (int i = 0; i < 60; ++i) {
        if (i % 20 == 0) burst->Emit(30);
        Frame();
    }
    support::AllocationScope scope;
    for (int i = 0; i < 120; ++i) {
        if (i % 20 == 0) burst->Emit(30);
        Frame();
    }
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_GT(trail->particleCount(), 30);
}

} // namespace
} // namespace rc
