/*
 * Checks OrbitalFollow, the component that places a follow rig at an offset from its target,
 * turned by a heading angle. A test changes the target, the heading, the axis input or the
 * damping, runs frames and compares the position of the main camera, which the brain copies from
 * the only rig. The expected numbers start from a target at (10, 1, 20) and the default offset (0,
 * 5, -7.5).
 */
#include <cmath>
#include <string>

#include "tests/engine/camera/CameraFixture.h"

using namespace rc;
using test::ExpectNear;

namespace {

struct HeadingCase {
    const char* name;
    float heading;
    Vec3 where;  // expected camera position for a target at (10, 1, 20) and the default offset
};

class OrbitalFollowing : public test::CameraFixture {
protected:
    // The target's three coordinates differ, so swapped axes in the placement give a wrong
    // position.
    OrbitalFollowing() {
        target->transform().SetPosition({10, 1, 20});
        follow = AddFollowCamera("vcam", 10);
    }
    Follow follow{};
};

class OrbitHeadings : public OrbitalFollowing, public ::testing::WithParamInterface<HeadingCase> {};

// Writes the follow offset after all frame updates, as the ball's motion controller does.
struct OffsetWriter : Behaviour {
    OrbitalFollow* orbit = nullptr;
    float height = 0;
    // Runs late in the frame, so the new height shows at once only if the rig is placed after the
    // LateUpdate calls.
    void LateUpdate() override { orbit->followOffset.y = height; }
};

} // namespace

TEST_F(OrbitalFollowing, SitsAtTheOffsetBehindTheTargetAndLooksAtIt) {
    test::Frames(engine, 1);
    Vec3 rig = follow.rig->transform().position();
    // Target plus unturned offset: 1 + 5 = 6 up and 20 - 7.5 = 12.5 along z.
    ExpectNear(rig, {10, 6, 12.5f});
    ExpectNear(follow.rig->transform().forward(), glm::normalize(Vec3(10, 1, 20) - rig));
    ExpectNear(cameraPosition(), rig);
    EXPECT_NEAR(glm::dot(camera->transform().forward(), follow.rig->transform().forward()), 1.f, 1e-5f);
    EXPECT_TRUE(follow.rig->live());
    EXPECT_EQ(brain->liveRig(), follow.rig);
}

TEST_P(OrbitHeadings, HeadingTurnsTheOffsetAboutWorldUp) {
    follow.orbit->xAxisValue = GetParam().heading;
    test::Frames(engine, 1);
    ExpectNear(cameraPosition(), GetParam().where);
    // The camera's own yaw is the heading: steering "relative to the camera" follows it.
    float yaw = camera->transform().eulerAngles().y;
    // Brings headings into 0 to 360: -90 becomes 270 and 450 becomes 90.
    float want = std::fmod(GetParam().heading + 360.f, 360.f);
    // Measures the shortest signed turn between the angles, so that 359.99 against 0 counts as
    // -0.01 and not as almost a full circle.
    EXPECT_NEAR(std::fmod(yaw - want + 540.f, 360.f) - 180.f, 0.f, 1e-2f);
}

// At 90 degrees the offset (0, 5, -7.5) turns to (-7.5, 5, 0), which puts the camera at x 2.5.
// Wrapped goes one full turn further and must land in the same place.
INSTANTIATE_TEST_SUITE_P(Camera, OrbitHeadings,
                         ::testing::Values(HeadingCase{"Behind", 0, {10, 6, 12.5f}},
                                           HeadingCase{"QuarterRight", 90, {2.5f, 6, 20}},
                                           HeadingCase{"Front", 180, {10, 6, 27.5f}},
                                           HeadingCase{"QuarterLeft", -90, {17.5f, 6, 20}},
                                           HeadingCase{"Wrapped", 450, {2.5f, 6, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitalFollowing, AxisInputValueCirclesAtTheAxisSpeed) {
    follow.orbit->xAxisInputValue = -0.5f;  // what the win sequence sets
    test::Frames(engine, 60);
    EXPECT_NEAR(follow.orbit->xAxisValue, -150.f, 1e-2f);  // -0.5 * 300 degrees a second, 1 s
    test::Frames(engine, 60);
    // Another -150 from -150 makes -300, and adding 360 gives 60.
    EXPECT_NEAR(follow.orbit->xAxisValue, 60.f, 2e-2f) << "wrapped into [-180, 180)";
    follow.orbit->xAxisInputValue = 0;
    test::Frames(engine, 10);
    EXPECT_NEAR(follow.orbit->xAxisValue, 60.f, 2e-2f);

    // The input is set to full speed below, so the heading holds still because scaled time stands
    // still and not for lack of input.
    engine.time().timeScale = 0;  // a paused game holds the camera
    follow.orbit->xAxisInputValue = 1;
    test::Frames(engine, 10);
    EXPECT_NEAR(follow.orbit->xAxisValue, 60.f, 2e-2f);
}

TEST_F(OrbitalFollowing, NamedAxisFeedsTheInputValue) {
    follow.orbit->xAxisInput = "Mouse X";
    input->PointerDown(0, {500, 500});
    test::Frames(engine, 1);
    input->PointerMove(0, {530, 500});  // 30 px -> "Mouse X" 3
    test::Frames(engine, 1);
    EXPECT_FLOAT_EQ(follow.orbit->xAxisInputValue, 3.f);
    // An axis value of 3 at 300 degrees a second for one frame of 1/60 s turns the rig by 15
    // degrees.
    EXPECT_NEAR(follow.orbit->xAxisValue, 3.f * 300 / 60, 1e-3f);
    test::Frames(engine, 1);
    // The pointer did not move in this frame, so the axis reads 0 and replaces the 3 from the
    // frame before.
    EXPECT_EQ(follow.orbit->xAxisInputValue, 0.f) << "the named axis overwrites what code set";
}

TEST_F(OrbitalFollowing, TargetHeadingBindingAddsTheTargetsYaw) {
    follow.orbit->bindingMode = OrbitBinding::TargetHeading;
    target->transform().SetEulerAngles({0, 90, 0});
    follow.orbit->xAxisValue = 90;
    test::Frames(engine, 1);
    // The target's yaw of 90 and the axis value of 90 add up to 180, the same place as the Front
    // heading.
    ExpectNear(cameraPosition(), {10, 6, 27.5f});
}

TEST_F(OrbitalFollowing, DampingClosesTheGapOverTimeAndReEnableCuts) {
    follow.orbit->damping = 1;
    test::Frames(engine, 1);
    ExpectNear(cameraPosition(), {10, 6, 12.5f});  // the first placement jumps

    // The rig now has 100 units to go, from z 12.5 to 112.5.
    target->transform().SetPosition({10, 1, 120});
    test::Frames(engine, 1);
    float z = follow.rig->transform().position().z;
    // One frame must close part of the gap: more than nothing, but far from a jump.
    EXPECT_GT(z, 12.6f);
    EXPECT_LT(z, 30.f);
    test::Frames(engine, 59);
    // 60 frames make the one second of damping, after which about 1 of the 100 units may remain.
    EXPECT_NEAR(follow.rig->transform().position().z, 112.5f, 1.01f) << "99% of the gap in one damping time";

    // A respawn: switched off, moved, switched on again: it jumps to its new place.
    target->transform().SetPosition({0, 1, -300});
    // No frame runs between the two calls, so the rig has to notice the switch itself and cannot
    // depend on a frame seeing it inactive.
    follow.rig->gameObject().SetActive(false);
    follow.rig->gameObject().SetActive(true);
    test::Frames(engine, 1);
    ExpectNear(cameraPosition(), {0, 6, -307.5f});
    // Only the FollowCamera switched: the same.
    target->transform().SetPosition({0, 1, 300});
    // Here the object and its OrbitalFollow stay on, yet the damped position must still be
    // dropped.
    follow.rig->SetEnabled(false);
    follow.rig->SetEnabled(true);
    test::Frames(engine, 1);
    ExpectNear(cameraPosition(), {0, 6, 292.5f});
}

TEST_F(OrbitalFollowing, OffsetWrittenInLateUpdateShowsInTheSameFrame) {
    auto* writer = engine.CreateObject("ball controller")->AddComponent<OffsetWriter>();
    writer->orbit = follow.orbit;
    writer->height = 9;
    test::Frames(engine, 1);
    // The target stands at height 1, so an offset of 9 gives 10, and the later 2 gives 3.
    EXPECT_NEAR(cameraPosition().y, 10.f, 1e-4f);
    writer->height = 2;
    test::Frames(engine, 1);
    EXPECT_NEAR(cameraPosition().y, 3.f, 1e-4f);
}

TEST_F(OrbitalFollowing, WithoutFollowOrBodyTheRigOnlyAims) {
    // With the body off, nothing moves the rig from where it is put below, though follow is still
    // set; lookAt alone turns it.
    follow.orbit->SetEnabled(false);
    follow.rig->transform().SetPosition({0, 0, 0});
    follow.rig->lookAt = &target->transform();
    test::Frames(engine, 1);
    ExpectNear(cameraPosition(), {0, 0, 0});
    ExpectNear(camera->transform().forward(), glm::normalize(Vec3(10, 1, 20)));

    // The opposite case: the body is on but has no target. The rig must stay in place and log
    // nothing, since a missing target is a normal state.
    follow.rig->follow = nullptr;
    follow.rig->lookAt = nullptr;
    follow.orbit->SetEnabled(true);
    test::Frames(engine, 1);
    ExpectNear(cameraPosition(), {0, 0, 0});
    EXPECT_TRUE(log.Captured().empty());
}
