/*
 * Checks how CameraBrain picks the rig that drives the main camera and how it moves between rigs.
 * The fixture sets up two follow rigs at mirrored places, so the camera's z tells which one is in
 * control or how far a blend has got. Tests change priorities or enabled states, run frames and
 * then read the live rig, the blending flag and the camera position.
 */
#include "tests/engine/camera/CameraFixture.h"

using namespace rc;
using test::ExpectNear;

namespace {

// Two follow rigs on opposite sides of a target at the origin: A behind (z -7.5), B in front.
class Brain : public test::CameraFixture {
protected:
    Brain() {
        a = AddFollowCamera("A", 10);
        b = AddFollowCamera("B", 20);
        // Half a turn about the target mirrors the default offset from z -7.5 to z 7.5.
        b.orbit->xAxisValue = 180;
    }
    static constexpr Vec3 kA{0, 5, -7.5f};
    static constexpr Vec3 kB{0, 5, 7.5f};
    Follow a{}, b{};
};

} // namespace

TEST_F(Brain, ShowsTheHighestPriorityRig) {
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), b.rig);
    ExpectNear(cameraPosition(), kB);
    EXPECT_TRUE(b.rig->live());
    EXPECT_FALSE(a.rig->live());
    EXPECT_FALSE(brain->blending());
}

// The frame that sees the new priority already counts as the first of the blend's 30, so 14 more
// reach the middle and another 15 the end. At the middle z is the mean of 7.5 and -7.5, which is
// 0.
TEST_F(Brain, BlendsToANewLiveRigOverBlendSeconds) {
    test::Frames(engine, 1);
    a.rig->priority = 30;
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), a.rig);
    EXPECT_TRUE(brain->blending());
    EXPECT_TRUE(a.rig->live() && b.rig->live()) << "both ends of a blend are live";
    float z = cameraPosition().z;
    EXPECT_LT(z, 7.5f);
    EXPECT_GT(z, 0.f) << "one frame in, still near B";

    test::Frames(engine, 14);  // 15 frames of 30: half way, the ease is symmetric
    EXPECT_NEAR(cameraPosition().z, 0.f, 1e-3f);
    test::Frames(engine, 15);
    ExpectNear(cameraPosition(), kA);
    EXPECT_FALSE(brain->blending());
    EXPECT_FALSE(b.rig->live());
    // The rotation came round too: looking along +z at the target.
    ExpectNear(camera->transform().forward(), glm::normalize(-kA));
}

TEST_F(Brain, ZeroBlendSecondsCuts) {
    brain->blendSeconds = 0;
    test::Frames(engine, 1);
    a.rig->priority = 30;
    test::Frames(engine, 1);
    ExpectNear(cameraPosition(), kA);
    EXPECT_FALSE(brain->blending());
}

// Losing the live rig starts a blend, but a rig that is switched on again takes over with a cut,
// even though the blend to A is then just 6 frames in.
TEST_F(Brain, LiveRigSwitchedOffBlendsAwayAndCutsBackWhenReEnabled) {
    test::Frames(engine, 1);
    b.rig->gameObject().SetActive(false);
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), a.rig);
    EXPECT_TRUE(brain->blending()) << "from where the switched-off rig left the camera";
    EXPECT_GT(cameraPosition().z, 0.f);
    test::Frames(engine, 5);

    b.rig->gameObject().SetActive(true);
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), b.rig);
    EXPECT_FALSE(brain->blending());
    ExpectNear(cameraPosition(), kB);
}

TEST_F(Brain, OffAndOnWithinAFrameIsACutInPlace) {
    // With damping on, a rig that kept its old state would lag far behind the 100-unit move.
    // Landing on the exact spot shows that switching off and on drops the damping history.
    b.orbit->damping = 1;
    test::Frames(engine, 1);
    target->transform().SetPosition({0, 0, 100});
    b.rig->gameObject().SetActive(false);
    b.rig->gameObject().SetActive(true);
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), b.rig);
    EXPECT_FALSE(brain->blending());
    ExpectNear(cameraPosition(), kB + Vec3(0, 0, 100));
}

TEST_F(Brain, EqualPrioritiesGoToTheLatestEnabled) {
    a.rig->priority = 20;
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), b.rig) << "B was enabled after A";
    brain->blendSeconds = 0;
    // Toggling A makes it the most recently enabled, which breaks the tie at priority 20 in its
    // favour.
    a.rig->SetEnabled(false);
    a.rig->SetEnabled(true);
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), a.rig);
    ExpectNear(cameraPosition(), kA);
}

TEST_F(Brain, WithNoActiveRigTheCameraStaysAndTheNextOneCuts) {
    test::Frames(engine, 1);
    a.rig->SetEnabled(false);
    // The live rig is destroyed, not just disabled, so liveRig must turn null rather than keep a
    // pointer to it.
    engine.Destroy(&b.rig->gameObject());
    test::Frames(engine, 3);
    EXPECT_EQ(brain->liveRig(), nullptr);
    ExpectNear(cameraPosition(), kB);
    a.rig->SetEnabled(true);
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), a.rig);
    EXPECT_FALSE(brain->blending());
    ExpectNear(cameraPosition(), kA);
}

TEST_F(Brain, FreeLookAndFollowRigsCompeteByPriority) {
    FreeLookCamera* free = AddFreeLook("free", 50);
    free->yAxisValue = 1;
    brain->blendSeconds = 0;
    test::Frames(engine, 1);
    EXPECT_EQ(brain->liveRig(), free);
    // Axis value 1 is the top orbit, height 4.5 and radius 1.75, behind a target at the origin.
    ExpectNear(cameraPosition(), {0, 4.5f, -1.75f});
    EXPECT_TRUE(log.Captured().empty());
}

TEST(CameraWiring, RigWithoutTheCameraSystemSaysSo) {
    Log log;
    // Built without the fixture, because the fixture would install the camera system.
    Engine engine(test::CapturingConfig(log));
    engine.CreateObject("vcam")->AddComponent<FollowCamera>();
    engine.Frame(1.0 / 60);
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].text, "camera: 'vcam' has a camera rig but the camera system is not installed");
}
