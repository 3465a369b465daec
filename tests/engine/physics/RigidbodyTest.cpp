/*
 * Tests of how a Rigidbody moves, and how its settings, its colliders and the object's transform
 * work together. A test typically builds bodies with PhysicsScene, sets velocities, forces or
 * switches, runs Steps of 0.02 s and reads the result from the transform or the body. Forces wait
 * for the next step, so they are added before it. Expected values are worked out from the step
 * length, mass and gravity. The tests for repeatable runs and for a missing physics service build
 * engines of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

using namespace rc;
using rc::test::PhysicsScene;

namespace {

class RigidbodyTest : public PhysicsScene {};

TEST_F(RigidbodyTest, BallDroppedOnABoxComesToRestOnIt) {
    Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 5, 0));
    Steps(150);  // 3 s: about 1 s of fall, then settling
    Vec3 p = ball->transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->speed(), 0.05f);
}

TEST_F(RigidbodyTest, FallFollowsGravityStepByStep) {
    GameObject* ball = Ball("ball", Vec3(0, 100, 0));
    Steps(1);
    // Semi-implicit Euler: the velocity changes first, the position moves by the new velocity.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.02f, 1e-5f);
    // One step gives 100 - 0.003924. Moving by the old velocity would leave 100 and the exact
    // parabola 99.998; the tolerance is tight enough to tell them apart.
    EXPECT_NEAR(ball->transform().position().y, 100 - 9.81f * 0.02f * 0.02f, 1e-4f);
    // Gravity is read anew for each step: 2 * 0.02 adds 0.04 along z.
    physics->gravity = Vec3(0, 0, 2);
    Steps(1);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().z, 0.04f, 1e-5f);
}

// One step of 0.02 s on a body of mass 2 (a sphere of radius 0.5: inertia 0.2), no gravity, no drag.
struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    float expected;  // change of the x component of the velocity or angular velocity
};

class ForceModeTest : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

// The body starts with 1 along x, so the test also shows that the change is added to the present
// velocity and does not replace it.
TEST_P(ForceModeTest, ChangesVelocityByTheModesRule) {
    const ForceCase& c = GetParam();
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    // With no angular drag and a high limit, nothing but the torque can alter the spin.
    rb->angularDrag = 0;
    rb->maxAngularVelocity = 1000;
    rb->SetVelocity(Vec3(1, 0, 0));
    rb->SetAngularVelocity(Vec3(1, 0, 0));
    if (c.torque)
        rb->AddTorque(Vec3(1, 0, 0), c.mode);
    else
        rb->AddForce(Vec3(10, 0, 0), c.mode);
    Steps(1);
    Vec3 v = c.torque ? rb->angularVelocity() : rb->velocity();
    // For Force, 10 * 0.02 / 2 = 0.1, so x goes from 1 to 1.1.
    EXPECT_NEAR(v.x - 1, c.expected, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-6f);
    // Cleared after the step: the next step changes nothing.
    Steps(1);
    Vec3 after = c.torque ? rb->angularVelocity() : rb->velocity();
    EXPECT_NEAR(after.x, v.x, 1e-5f);
}

// Force and Impulse divide by the mass, or by the inertia for torque; Acceleration and
// VelocityChange do not. Force and Acceleration are also multiplied by the step. The inertia is
// 0.4 * 2 * 0.5 * 0.5 = 0.2, so a torque impulse of 1 gives 5.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 10 * 0.02f / 2},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, 10 * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 10.f / 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 10},
                      ForceCase{"TorqueForce", ForceMode::Force, true, 1 * 0.02f / 0.2f},
                      ForceCase{"TorqueAcceleration", ForceMode::Acceleration, true, 0.02f},
                      ForceCase{"TorqueImpulse", ForceMode::Impulse, true, 1 / 0.2f},
                      ForceCase{"TorqueVelocityChange", ForceMode::VelocityChange, true, 1}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

// Different modes add up in the same step: 1 + 2 + 50 * 0.02 = 4.
TEST_F(RigidbodyTest, ForcesAddedBetweenStepsAddUp) {
    auto* rb = Ball("ball", Vec3(0, 10, 0))->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
    rb->AddForce(Vec3(2, 0, 0), ForceMode::VelocityChange);
    rb->AddForce(Vec3(50, 0, 0), ForceMode::Force);  // mass 1: 1 m/s over one step
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4f);
}

struct SwitchCase {
    const char* name;
    bool useGravity;
    bool kinematic;
    // Whether the sideways push shows along z; falling is worked out from the two switches
    // instead.
    bool moves;
};

class GravitySwitchTest : public PhysicsScene, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(GravitySwitchTest, OnlyDynamicBodiesWithGravityFall) {
    const SwitchCase& c = GetParam();
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(c.useGravity);
    rb->SetKinematic(c.kinematic);
    rb->AddForce(Vec3(0, 0, 0.1f), ForceMode::Impulse);  // a kinematic body ignores it
    // Half a second: the push of 0.1 on mass 1 carries the ball about 0.05 along z, and gravity
    // takes it down about 1.3, both well past the limits below.
    Steps(25);
    Vec3 p = ball->transform().position();
    EXPECT_EQ(p.y < 9.9f, c.useGravity && !c.kinematic);
    EXPECT_EQ(p.z > 0.01f, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Switches, GravitySwitchTest,
                         ::testing::Values(SwitchCase{"Dynamic", true, false, true}, SwitchCase{"NoGravity", false, false, true},
                                           SwitchCase{"Kinematic", true, true, false},
                                           SwitchCase{"KinematicNoGravity", false, true, false}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, KinematicBodyStartsFallingWhenSwitchedBack) {
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->isKinematic = true;  // fields edited directly take effect too
    Steps(10);
    // Compared exactly, because a kinematic body is not moved by the simulation at all.
    EXPECT_EQ(ball->transform().position().y, 10);
    rb->isKinematic = false;
    Steps(10);
    EXPECT_LT(ball->transform().position().y, 9.9f);
}

struct SpinCase {
    const char* name;
    float limit;
    float spin;
    float expected;
};

class MaxAngularVelocityTest : public PhysicsScene, public ::testing::WithParamInterface<SpinCase> {};

// The limit applies to the length of the vector. The slanted axis makes this visible: cutting each
// component to 7 separately would leave a length of about 12 in the first case.
TEST_P(MaxAngularVelocityTest, ClampsAngularSpeedAfterEachStep) {
    const SpinCase& c = GetParam();
    auto* rb = Ball("ball", Vec3(0, 10, 0))->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->SetMaxAngularVelocity(c.limit);
    rb->SetAngularVelocity(glm::normalize(Vec3(1, 2, 3)) * c.spin);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), c.expected, 1e-3f);
}

// A limit of 0 stops the spin; it does not mean "unlimited".
INSTANTIATE_TEST_SUITE_P(Limits, MaxAngularVelocityTest,
                         ::testing::Values(SpinCase{"AboveDefault", 7, 100, 7}, SpinCase{"BelowLimit", 50, 20, 20},
                                           SpinCase{"ZeroLimitStops", 0, 5, 0}),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, DragDampsByOneOverOnePlusDtTimesDrag) {
    auto* rb = Ball("ball", Vec3(0, 10, 0))->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 10;
    rb->SetVelocity(Vec3(10, 0, 0));
    Steps(1);
    // 10 / 1.2 = 8.333. Multiplying by 1 - 0.02 * 10 would give 8, so the tolerance tells the two
    // formulas apart.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 0.02f * 10), 1e-3f);
}

TEST_F(RigidbodyTest, ScriptTeleportMovesTheBodyAndKeepsItsVelocity) {
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(Vec3(1, 0, 0));
    Steps(5);
    // The jump must not be turned into speed: the next step adds only 1 * 0.02 to x, giving 50.02.
    ball->transform().SetPosition(Vec3(50, 3, 0));
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 3, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    EXPECT_NEAR(rb->position().x, 50.02f, 1e-4f);
}

TEST_F(RigidbodyTest, BoxColliderIsScaledByTheObject) {
    Box("slab", Vec3(0, 0, 0), Vec3(4, 0.5f, 8));  // top at y = 0.25
    // The slab reaches x = 2 and z = 4, so this ball lands near a corner with its centre at 0.25 +
    // 0.5. The other one, at x = 2.6, is 0.6 from the edge, more than its radius, and falls past.
    GameObject* inside = Ball("inside", Vec3(1.8f, 3, 3.8f));
    GameObject* outside = Ball("outside", Vec3(2.6f, 3, 0));
    Steps(100);
    EXPECT_NEAR(inside->transform().position().y, 0.75f, 0.02f);
    EXPECT_LT(outside->transform().position().y, -5);
}

TEST_F(RigidbodyTest, ParentedBallRidesAScriptMovedPlatformAndKeepsItsWorldPose) {
    GameObject* lift = Box("lift", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    Steps(20);
    ball->transform().SetParent(&lift->transform(), true);
    for (int i = 0; i < 50; ++i) {
        // The lift has no Rigidbody and is moved through its transform before each step: 50 moves
        // of 0.02 raise it by 1, from -0.5 to 0.5.
        lift->transform().SetPosition(lift->transform().position() + Vec3(0, 0.02f, 0));
        Steps(1);
    }
    EXPECT_NEAR(lift->transform().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.03f);
    // Written as a world pose: the local position under the lift is the difference.
    EXPECT_NEAR(ball->transform().localPosition().y, 1.0f, 0.03f);
}

// A kinematic lift moved by MovePosition in FixedUpdate; Bullet gives it the move's velocity.
struct LiftDriver : Behaviour {
    // Must be set before the first fixed step, as FixedUpdate uses it without a check.
    Rigidbody* rb = nullptr;
    float speed = 1;  // m/s up
    // The factor 0.02 is the fixed step, which makes speed a rate per second. It has to change
    // along with the step length.
    void FixedUpdate() override { rb->MovePosition(rb->position() + Vec3(0, speed * 0.02f, 0)); }
};

TEST_F(RigidbodyTest, KinematicPlatformMovedByScriptCarriesARestingBall) {
    GameObject* lift = Box("lift", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    auto* liftBody = lift->AddComponent<Rigidbody>();
    liftBody->isKinematic = true;
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    // Lets the ball settle on the lift before the driver starts moving it.
    Steps(10);
    lift->AddComponent<LiftDriver>()->rb = liftBody;
    Steps(100);  // 2 s at 1 m/s
    // 100 steps of 0.02 raise the lift by 2, from -0.5 to 1.5; its top is then at 2 and the ball's
    // centre at 2.5.
    EXPECT_NEAR(lift->transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(ball->transform().position().y, 2.5f, 0.05f);
    EXPECT_NEAR(liftBody->velocity().y, 1, 0.01f);
}

TEST_F(RigidbodyTest, BodyOnAnInactiveObjectStandsStillAndResumes) {
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(10);
    float y = ball->transform().position().y;
    Vec3 v = rb->velocity();
    ball->SetActive(false);
    Steps(10);
    EXPECT_EQ(ball->transform().position().y, y);
    ball->SetActive(true);
    // Read before the next step, so this is the velocity kept while the object was inactive, not
    // one regained by falling.
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-5f);
    Steps(1);
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneBodyWithTheParentsRigidbody) {
    Floor();
    GameObject* cart = engine.CreateObject("cart");
    cart->transform().SetPosition(Vec3(0, 3, 0));
    cart->AddComponent<Rigidbody>();
    // Box takes world positions even with a parent, so both boxes start level with the cart's
    // origin and the cart's height later equals theirs.
    Box("left", Vec3(-1, 3, 0), Vec3(1, 1, 1), &cart->transform());
    Box("right", Vec3(1, 3, 0), Vec3(1, 1, 1), &cart->transform());
    Steps(150);
    // Both boxes rest on the floor as one rigid piece: centres 0.5 up, 2 apart.
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.03f);
    Vec3 left = cart->transform().Find("left")->position();
    Vec3 right = cart->transform().Find("right")->position();
    EXPECT_NEAR(glm::length(right - left), 2, 1e-3f);
    EXPECT_NEAR(left.y, right.y, 0.01f);
    EXPECT_EQ(cart->transform().Find("left")->gameObject().GetComponent<Collider>()->attachedRigidbody(),
              cart->GetComponent<Rigidbody>());
}

TEST_F(RigidbodyTest, DestroyingTheRigidbodyLeavesItsCollidersStatic) {
    GameObject* block = Box("block", Vec3(0, 2, 0), Vec3(1, 1, 1));
    auto* rb = block->AddComponent<Rigidbody>();
    // Without gravity the block stays at y = 2 until its body is removed.
    rb->useGravity = false;
    Steps(2);
    engine.Destroy(rb);
    GameObject* ball = Ball("ball", Vec3(0, 5, 0));
    Steps(100);
    // The block's top is at 2.5, so the ball rests at 3. A block that was still dynamic would have
    // been pushed down by the impact.
    EXPECT_NEAR(ball->transform().position().y, 3, 0.02f);  // resting on the now static block
    EXPECT_EQ(block->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(RigidbodyTest, SameSceneSimulatesTheSameWayEveryRun) {
    // Each run has its own engine, so nothing carries over from the first to the second.
    auto run = [](std::vector<Vec3>& out) {
        Log log;
        Engine e(test::CapturingConfig(log));
        InstallPhysics(e);
        GameObject* floor = e.CreateObject("floor");
        floor->transform().SetPosition(Vec3(0, -0.5f, 0));
        floor->transform().SetLocalScale(Vec3(20, 1, 20));
        floor->AddComponent<BoxCollider>();
        std::vector<GameObject*> balls;
        for (int i = 0; i < 10; ++i) {
            GameObject* b = e.CreateObject("b");
            b->transform().SetPosition(Vec3(0.3f * i, 1 + 1.1f * i, 0.1f * i));
            b->AddComponent<SphereCollider>();
            b->AddComponent<Rigidbody>()->SetVelocity(Vec3(1, 0, -0.5f));
            balls.push_back(b);
        }
        for (int i = 0; i < 200; ++i) e.Frame(0.02);
        for (GameObject* b : balls) out.push_back(b->transform().position());
    };
    std::vector<Vec3> first, second;
    run(first);
    run(second);
    // Exact comparison: even a tiny difference in one contact would show after 200 frames.
    EXPECT_EQ(first, second);
}

// This engine never gets InstallPhysics. The velocity stays as set, the force changes nothing, and
// the object does not move despite its velocity.
TEST_F(RigidbodyTest, WithoutThePhysicsServiceComponentsJustHoldValues) {
    Log quiet;
    Engine bare(test::CapturingConfig(quiet));
    GameObject* go = bare.CreateObject("ball");
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetVelocity(Vec3(1, 2, 3));
    rb->AddForce(Vec3(5, 0, 0));
    for (int i = 0; i < 5; ++i) bare.Frame(0.02);
    EXPECT_EQ(rb->velocity(), Vec3(1, 2, 3));
    EXPECT_EQ(go->transform().position(), Vec3(0));
}

// Frames still run, but with scaled time standing still no fixed step comes due, so the ball stays
// exactly where it was.
TEST_F(RigidbodyTest, TimeScaleZeroMakesNoSteps) {
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    engine.time().timeScale = 0;
    Steps(10);
    EXPECT_EQ(physics->stepCount(), 0);
    EXPECT_EQ(ball->transform().position().y, 10);
}

} // namespace
