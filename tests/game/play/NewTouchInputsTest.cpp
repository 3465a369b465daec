/*
 * Checks how a drag becomes force and torque on the ball, how speed, air time and stalling change
 * that, and how the camera and the rolling sound follow; a jump pad and the pause key are tested
 * on the same rig. Some tests run whole frames from finger or key input to the result. Others set
 * the fields by hand, call FixedUpdate to queue the forces and then take one physics step, so that
 * the change in velocity is the work of that step alone. Tests that need a grounded ball call
 * Settle first.
 */
#include <gtest/gtest.h>

#include "game/play/JumpButton.h"
#include "tests/game/play/BallRig.h"

using namespace rc;
using game::PlayerState;

namespace {
// Compares direction and ignores strength: got is normalised, but want is used as given and so
// must have length 1. The length check comes first because normalising a zero vector divides by
// zero.
void ExpectDirection(Vec3 got, Vec3 want) {
    ASSERT_GT(glm::length(got), 1e-4f);
    Vec3 g = glm::normalize(got);
    EXPECT_NEAR(g.x, want.x, 1e-3f);
    EXPECT_NEAR(g.y, want.y, 1e-3f);
    EXPECT_NEAR(g.z, want.z, 1e-3f);
}
} // namespace

// One drag under one camera heading. The push is a unit vector in world space: at yaw 90 the
// camera looks along +x, so a drag up the screen must push toward {1, 0, 0}.
struct SteerCase {
    const char* name;
    Vec2 drag;    // pixels in one frame, y up the screen
    float yaw;    // camera heading, degrees
    Vec3 push;    // expected steering direction
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(Steering, FollowsTheCameraHeading) {
    test::BallRig r({}, GetParam().yaw);
    r.Settle();
    // The drag's frame leaves the force and torque stored but not yet applied, which is why both
    // can be read here before the next frame uses them up.
    r.DragOnce(GetParam().drag);
    ASSERT_EQ(r.touch->playerState, PlayerState::Grounded);
    ExpectDirection(r.touch->forceMovement, GetParam().push);
    // The rolling torque turns the ball about the axis that makes it roll that way.
    Vec3 rollAxis = glm::cross(Vec3(0, 1, 0), GetParam().push);
    // For a push along +z the axis is (0,1,0) x (0,0,1) = (1,0,0), so the ball turns about +x.
    ExpectDirection(r.touch->torqueMovement, rollAxis);
    r.Frames(1);
    EXPECT_GT(glm::dot(r.rb->velocity(), GetParam().push), 0.f) << "the next physics step applies it";
    EXPECT_EQ(r.touch->forceMovement, Vec3(0)) << "a frame's steering is applied once";
}

// In the diagonal case forward is (0.707, 0, 0.707) and right is (0.707, 0, -0.707); their z parts
// cancel, leaving pure +x. The product 0.70711 * 1.41421 is 1, the unit length ExpectDirection
// needs.
INSTANTIATE_TEST_SUITE_P(Play, Steering,
                         ::testing::Values(SteerCase{"UpAtYaw0", {0, 20}, 0, {0, 0, 1}}, SteerCase{"RightAtYaw0", {20, 0}, 0, {1, 0, 0}},
                                           SteerCase{"DownAtYaw0", {0, -20}, 0, {0, 0, -1}}, SteerCase{"UpAtYaw90", {0, 20}, 90, {1, 0, 0}},
                                           SteerCase{"RightAtYaw90", {20, 0}, 90, {0, 0, -1}}, SteerCase{"UpAtYaw180", {0, 20}, 180, {0, 0, -1}},
                                           SteerCase{"LeftAtYaw270", {-20, 0}, 270, {0, 0, -1}},
                                           SteerCase{"DiagonalAtYaw45", {20, 20}, 45, {0.70711f * 1.41421f, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same 1.9 pixels are dropped sideways but still steer forward, so the threshold must not be
// applied to the drag as a whole.
TEST(NewTouchInputs, HorizontalDeadZoneOnlyCutsSideways) {
    test::BallRig r;
    r.Settle();
    r.DragOnce({1.9f, 1.9f});  // minXThreshold is 2
    EXPECT_EQ(r.touch->forceMovement.x, 0.f);
    EXPECT_GT(r.touch->forceMovement.z, 0.f);
    EXPECT_NEAR(r.touch->swipeInput.y, 1.9f, 1e-3f);
}

TEST(NewTouchInputs, TwoFingersSteerLikeOne) {
    test::BallRig r;
    r.Settle();
    r.input().PointerDown(0, {500, 900});
    r.input().PointerDown(1, {700, 900});
    // This frame takes in the presses, so the moves that follow count as drags from these
    // positions.
    r.e.Frame(1.0 / 60);
    r.input().PointerMove(0, {500, 930});
    r.input().PointerMove(1, {700, 1500});
    r.e.Frame(1.0 / 60);
    EXPECT_EQ(r.input().touchCount(), 1);
    // The first finger moved 930 - 900 = 30 pixels and the second 600. A sum or an average of the
    // two would not give 30.
    EXPECT_FLOAT_EQ(r.touch->swipeInput.y, 30.f);
}

TEST(NewTouchInputs, AirStrengthIsAThirdAndThePullGrowsWithAirTime) {
    test::BallRig r;
    r.ball->transform().SetPosition({0, 30, 0});
    // With gravity off the ball stays up, and any downward speed measured below comes from the air
    // pull.
    r.rb->SetUseGravity(false);
    r.Frames(2);
    ASSERT_EQ(r.touch->playerState, PlayerState::Airborne);
    EXPECT_FLOAT_EQ(r.touch->xSens, r.touch->xs / 3);
    EXPECT_FLOAT_EQ(r.touch->ySens, r.touch->ys / 3);

    // One step of the air pull at 1 s and at 2 s of air time.
    auto pullAfter = [&](float airTime) {
        // Starting from rest makes the speed after the step equal to what that one step added.
        r.rb->SetVelocity(Vec3(0));
        r.touch->airTime = airTime;
        r.touch->FixedUpdate();
        r.physics().FixedStep(r.e, r.e.time().fixedDeltaTime);
        return -r.rb->velocity().y;
    };
    float one = pullAfter(1), two = pullAfter(2);
    // The pull is 10 per second of air time: over a 0.02 s step that gives 0.2 after one second
    // and 0.4 after two.
    EXPECT_NEAR(one, 10 * 0.02f, 1e-4f);
    EXPECT_NEAR(two, 2 * one, 1e-4f);
}

TEST(NewTouchInputs, NoSteeringAtMaxSpeedButTheAirPullStays) {
    test::BallRig r;
    r.ball->transform().SetPosition({0, 30, 0});
    r.rb->SetUseGravity(false);
    r.Frames(2);
    r.rb->SetVelocity({0, 0, r.touch->maxSpeed});
    r.touch->airTime = 1;
    // A stored steering force that would change x and z if it were applied. At maxSpeed both must
    // stay as they are while y still goes negative.
    r.touch->forceMovement = {5, 0, 5};
    r.touch->FixedUpdate();
    r.physics().FixedStep(r.e, 0.02f);
    EXPECT_NEAR(r.rb->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(r.rb->velocity().z, r.touch->maxSpeed, 1e-3f);
    EXPECT_LT(r.rb->velocity().y, 0);
}

// The press applies when the ball is grounded, falls faster than 1 and has no swipe. Exactly -1
// does not count, so the comparison is strict.
TEST(NewTouchInputs, GroundPressOnlyForAnIdleBallBelowTheThreshold) {
    struct Case {
        const char* name;
        float vy;
        Vec2 swipe;
        bool pressed;
    };
    for (const Case& c : {Case{"Falling", -2, {0, 0}, true}, Case{"AtThreshold", -1, {0, 0}, false}, Case{"Rising", 1, {0, 0}, false},
                          Case{"Steered", -2, {0, 3}, false}}) {
        SCOPED_TRACE(c.name);
        test::BallRig r;
        r.Settle();
        // Without gravity, extra holds nothing but the press.
        r.rb->SetUseGravity(false);
        r.ball->transform().SetPosition({0, 0.2f, 0});  // just above the floor, still grounded
        r.touch->playerState = PlayerState::Grounded;
        r.touch->swipeInput = c.swipe;
        // Cleared in all the cases, so in the steered one it is the swipe alone that holds the
        // press back.
        r.touch->forceMovement = Vec3(0);
        r.rb->SetVelocity({0, c.vy, 0});
        r.touch->FixedUpdate();
        r.physics().FixedStep(r.e, 0.02f);
        // Positive when the step added downward speed: from -2 to -2.4 gives 0.4, which is 20 *
        // 0.02.
        float extra = c.vy - r.rb->velocity().y;
        if (c.pressed)
            EXPECT_NEAR(extra, 20 * 0.02f, 1e-3f);
        else
            EXPECT_NEAR(extra, 0, 1e-3f);
    }
}

TEST(NewTouchInputs, StallAddsNothingAndKeepsTheCamera) {
    test::BallRig r;
    r.Settle();
    r.touch->StallPlayer(true);
    // Taken before the drag, to show that a stalled ball's input does not move the camera either.
    Vec3 offset = r.orbit->followOffset;
    r.rb->SetVelocity({0, 0, 3});
    r.DragOnce({0, 40});
    EXPECT_EQ(r.touch->forceMovement, Vec3(0));
    EXPECT_EQ(r.orbit->followOffset, offset);
    r.touch->StallPlayer(false);
    EXPECT_EQ(r.touch->playerState, PlayerState::Grounded);
}

TEST(NewTouchInputs, CameraOffsetEasesTowardTheRestOffset) {
    test::BallRig r;
    r.orbit->followOffset = {0, 2, -3};
    // prevY and prevZ are given the same values as the offset, so the whole camera state starts
    // from the short offset.
    r.touch->prevY = 2;
    r.touch->prevZ = -3;
    r.Settle();
    EXPECT_GT(r.orbit->followOffset.y, 2.f);
    // Ten seconds, long enough for the easing to come within 0.05 of its rest values.
    r.Frames(600);
    EXPECT_NEAR(r.orbit->followOffset.y, 5.f, 0.05f);
    EXPECT_NEAR(r.orbit->followOffset.z, -7.5f, 0.05f);
}

TEST(NewTouchInputs, RollingSoundFollowsSpeedAndPause) {
    test::BallRig r;
    r.Settle();
    r.rb->SetVelocity({0, 0, 8});
    r.Frames(1);
    EXPECT_TRUE(r.rolling->isPlaying());
    EXPECT_FLOAT_EQ(r.rolling->volume, 1.f);
    r.touch->PlayRollingSound = false;  // in a pipe
    r.Frames(1);
    EXPECT_FALSE(r.rolling->isPlaying());
    r.touch->PlayRollingSound = true;
    r.panel->_paused = true;
    // The speed is set again to one that gave full volume above, so the silence can only come from
    // the pause.
    r.rb->SetVelocity({0, 0, 8});
    r.Frames(1);
    EXPECT_FALSE(r.rolling->isPlaying()) << "a paused panel starts no rolling sound";
    r.panel->_paused = false;
    // Pause and pipe flag are both clear now; this time it is the low speed that keeps the sound
    // off.
    r.rb->SetVelocity({0, 0, 1});
    r.Frames(1);
    EXPECT_FALSE(r.rolling->isPlaying());
}

TEST(JumpButton, ThrowsAlongThePadUpOnEveryNewContact) {
    test::BallRig r;
    GameObject* pad = r.e.CreateObject("Pad");
    pad->tag = "Jump";
    pad->transform().SetPosition({0, -0.4f, 6});
    // A tilt of 30 degrees gives an up axis of about (0, 0.87, 0.5), so half of any throw along it
    // goes forward.
    pad->transform().SetEulerAngles({30, 0, 0});  // up leans toward +z
    pad->transform().SetLocalScale({3, 0.2f, 3});
    auto* box = pad->AddComponent<BoxCollider>();
    box->isTrigger = true;
    pad->layer = 2;
    auto* jump = pad->AddComponent<game::JumpButton>();
    jump->jumpForce = 8;
    r.Settle();
    r.rb->SetVelocity({0, 0, 6});
    bool thrown = false;
    // At speed 6 the ball needs about a second to reach the pad, and 120 frames allow two. The
    // loop stops on the first frame with a clear upward speed, so the velocity checked below is
    // that of the throw.
    for (int i = 0; i < 120 && !thrown; ++i) {
        r.Frames(1);
        thrown = r.rb->velocity().y > 3;
    }
    ASSERT_TRUE(thrown);
    EXPECT_EQ(jump->player.get(), r.touch);
    Vec3 up = pad->transform().up();
    EXPECT_GT(up.z, 0.4f);
    EXPECT_GT(r.rb->velocity().z, 6.f) << "the tilted pad also throws forward";
}

TEST(GamePlayPanel, TheBackKeyPausesAndThenResumes) {
    test::BallRig r;
    r.panel->PauseMenu = r.e.CreateObject("PauseMenu", &r.panel->gameObject().transform());
    r.panel->PauseMenu->SetActive(false);
    r.Settle();
    r.input().KeyDown(Key::Back);
    r.Frames(1);
    // The release and the frame after it make the second KeyDown a new press.
    r.input().KeyUp(Key::Back);
    EXPECT_TRUE(r.panel->_paused);
    EXPECT_EQ(r.e.time().timeScale, 0.f);
    EXPECT_TRUE(r.panel->PauseMenu->activeSelf());
    r.Frames(1);
    r.input().KeyDown(Key::Back);
    // Time scale is 0 at this point, so the key must be handled in work that still runs while the
    // game is paused, or the game could never resume.
    r.Frames(1);
    EXPECT_FALSE(r.panel->_paused);
    EXPECT_EQ(r.e.time().timeScale, 1.f);
    EXPECT_FALSE(r.panel->PauseMenu->activeSelf());
}
