/*
 * Drives the scenery behaviours through a SceneryRig and checks the numbers they leave behind:
 * positions, angles, sprite indices, loop flags and velocities. A test adds a behaviour to an
 * object, fills its public fields and then steps the engine with Frames, so the fields are in
 * place before the first frame runs. Trigger handlers are called directly with a collider, which
 * keeps overlap detection out of the result. Frames without a length steps 1/60 s, and several
 * expected values depend on that.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "game/play/NewTouchInputs.h"
#include "game/scenery/AbaDaba.h"
#include "game/scenery/LookAt.h"
#include "game/scenery/Rotatefan.h"
#include "game/scenery/duckSpriteMovement.h"
#include "game/scenery/flag_particle_destroy.h"
#include "game/scenery/ghostMovement.h"
#include "tests/game/scenery/SceneryRig.h"

using namespace rc;

namespace {

// The gap closes by speed times frame length, capped at 1. With the target at 10, speed 6 over
// 1/60 s covers a tenth and gives x = 1, while 40 x 0.25 = 10 is cut to 1 and gives x = 10.
struct GhostRow {
    const char* name;
    float speed;
    double frame;  // seconds
    float x;       // after one frame, target at x = 10
};

// The paused row stands for a pause by a frame of zero length; it does not go through the rig's
// Pause.
const GhostRow kGhosts[] = {
    {"TenthOfTheWay", 6, 1.0 / 60, 1},
    {"HalfWay", 2, 0.25, 5},
    {"RateTimesFrameOfOneJumpsOntoTheTarget", 4, 0.25, 10},
    {"MoreThanOneStillStopsOnTheTarget", 40, 0.25, 10},
    {"PausedStandsStill", 6, 0, 0},
};

std::string GhostName(const ::testing::TestParamInfo<GhostRow>& i) { return i.param.name; }

} // namespace

class GhostApproach : public ::testing::TestWithParam<GhostRow> {};

TEST_P(GhostApproach, ClosesTheFractionOfTheGapItsRateGives) {
    test::SceneryRig r;
    GameObject* target = r.Object("Target", Vec3(10, 0, 0));
    auto* ghost = r.Object("Ghost")->AddComponent<game::ghostMovement>();
    ghost->_Speed = GetParam().speed;
    ghost->targetPosition = &target->transform();
    r.Frames(1, GetParam().frame);
    EXPECT_NEAR(ghost->transform().position().x, GetParam().x, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Ambient, GhostApproach, ::testing::ValuesIn(kGhosts), GhostName);

TEST(Ambient, AFanTurnsAFixedStepEveryFramePausedOrNot) {
    test::SceneryRig r;
    auto* fan = r.Object("Fan")->AddComponent<game::Rotatefan>();
    r.Pause(true);
    // Nine frames of 5 degrees make 45. The step is per frame and not scaled by time, so it goes
    // on while the game is paused.
    r.Frames(9);
    EXPECT_NEAR(fan->transform().eulerAngles().y, 45, 1e-3);
}

TEST(Ambient, LookAtFacesItsTargetAndCirclesItAtTwentyDegreesASecondPerUnit) {
    test::SceneryRig r;
    GameObject* centre = r.Object("Centre");
    auto* look = r.Object("Moon", Vec3(0, 0, -10))->AddComponent<game::LookAt>();
    look->target = &centre->transform();
    look->speedMod = 3;
    // speedMod 3 x 20 degrees x 0.25 s = 15 degrees.
    r.Frames(1, 0.25);  // 15 degrees round the vertical
    Vec3 p = look->transform().position();
    EXPECT_NEAR(glm::length(p), 10, 1e-4);
    // The moon starts at (0, 0, -10), which is 180 degrees by atan2(x, z). Another 15 makes 195,
    // which atan2 reports as -165.
    EXPECT_NEAR(std::atan2(p.x, p.z) * kRadToDeg, -165, 1e-3);
    Vec3 toCentre = glm::normalize(-p);
    EXPECT_NEAR(glm::dot(look->transform().forward(), toCentre), 1, 1e-4);
    // Stopping must hold the position reached, so a further second of frames has to leave it at p.
    look->stopRotation = true;
    r.Frames(4, 0.25);
    EXPECT_NEAR(glm::distance(look->transform().position(), p), 0, 1e-5);
}

TEST(Ambient, AFlagStopsLoopingForItsTagOnly) {
    test::SceneryRig r;
    GameObject* flag = r.Object("Flag");
    auto* zone = flag->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    auto* stopper = flag->AddComponent<game::flag_particle_destroy>();
    stopper->tag_ = "myball";
    GameObject* cloth = r.e.CreateObject("Cloth", &flag->transform());
    auto* wave = cloth->AddComponent<ParticleSystem>();
    wave->loop = true;
    r.e.CreateObject("Pole", &flag->transform());  // a child without an effect
    r.Frames(1);
    // Cloth and Pole both count here although Pole has no ParticleSystem, so the handler below has
    // to get past an entry without an effect.
    ASSERT_EQ(stopper->particles_.size(), 2u);
    GameObject* other = r.Object("Crate");
    other->tag = "BoxSound";
    stopper->OnTriggerEnter(*other->AddComponent<BoxCollider>());
    EXPECT_TRUE(wave->loop);
    GameObject* ball = r.Object("Ball");
    ball->tag = "myball";
    stopper->OnTriggerEnter(*ball->AddComponent<SphereCollider>());
    EXPECT_FALSE(wave->loop);
}

namespace {

// A ball with the steering behaviour's solid sphere and a loose prop beside it.
struct KnockRig {
    // Members are initialised in the order declared, so the rig must stay first and each object
    // ahead of the components added to it.
    test::SceneryRig r;
    GameObject* ball = r.Object("Ball", Vec3(0, 0, 0));
    Rigidbody* ballBody = ball->AddComponent<Rigidbody>();
    SphereCollider* ballSphere = ball->AddComponent<SphereCollider>();
    GameObject* prop = r.Object("Duckling", Vec3(0, 0, 2));
    Rigidbody* propBody = prop->AddComponent<Rigidbody>();
    game::AbaDaba* knock = nullptr;

    KnockRig() {
        ball->tag = "myball";
        ball->AddComponent<game::NewTouchInputs>();
        // Gravity is off on both bodies so that any velocity a test reads comes from the push
        // alone.
        ballBody->useGravity = false;
        propBody->useGravity = false;
        prop->AddComponent<BoxCollider>();
        knock = prop->AddComponent<game::AbaDaba>();
        knock->rb = propBody;
        knock->explosionForce = 1.5f;
        knock->playerTag = "myball";
        // One frame lets the behaviours start with their fields filled; the tests then find the
        // shared collider reference and the ignored pair already set up.
        r.Frames(1);
    }
};

} // namespace

TEST(Ambient, AbaDabaLetsTheBallThroughItsSolidShape) {
    KnockRig k;
    auto* physics = k.r.e.Service<Physics>();
    // sphereCollider is static, shared by all AbaDaba instances, and is found by the behaviour
    // itself: the rig never assigns it.
    EXPECT_EQ(game::AbaDaba::sphereCollider.get(), k.ballSphere);
    EXPECT_TRUE(physics->GetIgnoreCollision(*k.prop->GetComponent<BoxCollider>(), *k.ballSphere));
    EXPECT_FLOAT_EQ(k.propBody->mass, 1);
    EXPECT_FLOAT_EQ(k.propBody->drag, 0.1f);
}

TEST(Ambient, AbaDabaOfALaterEngineFindsItsOwnBall) {
    // The shared reference must not outlive the engine it points into.
    { KnockRig first; }
    KnockRig second;
    EXPECT_EQ(game::AbaDaba::sphereCollider.get(), second.ballSphere);
}

TEST(Ambient, AbaDabaIsPushedByTheBallsSpeedAndOffsetAndNotByABallAtRest) {
    KnockRig k;
    // The push scales with the ball's speed, so speed 0 must give exactly zero. This first entry
    // must also not use up the behaviour, since the same prop is pushed below.
    k.knock->OnTriggerEnter(*k.ballSphere);
    k.r.Frames(1);
    EXPECT_EQ(k.propBody->velocity(), Vec3(0)) << "a ball at rest gives no push";
    k.ballBody->SetVelocity(Vec3(0, 0, 4));
    k.knock->OnTriggerEnter(*k.ballSphere);
    k.r.Frames(1);
    // impulse (0, 0, 2) x 4 x 1.5 x 2 on a mass of 1
    EXPECT_NEAR(k.propBody->velocity().z, 24, 0.5);
}

TEST(Ambient, ADuckAdvancesOneSpritePerFrameAtMostAndWrapsAtTheFarMarker) {
    // Declared before the rig so that the folder is deleted after the engine that reads from it is
    // gone.
    test::TempDir content;
    for (const char* f : {"Duck0.png", "Duck1.png", "Duck2.png", "Duck3.png"}) content.Write(std::string("resources/Sheets/Duck/") + f, "x");
    test::SceneryRig r;
    // The sheet is read from this folder; the frames' pixels play no part here.
    GameObject* last = r.Object("Far", Vec3(0, 0, 0));
    GameObject* start = r.Object("Start", Vec3(50, 0, 0));
    GameObject* go = r.Object("Duck", Vec3(10, 5, 0));
    go->AddComponent<Image>();
    auto* duck = go->AddComponent<game::duckSpriteMovement>();
    duck->ObjName = (content.path() / "resources" / "Sheets" / "Duck").string();
    duck->_FrameRate = 30;
    duck->_Speed = 2;
    duck->move = true;
    duck->_moveTowardLeft = true;
    duck->lastPosition = &last->transform();
    duck->startPosition = &start->transform();
    // Far longer than the quarter second this test runs, so the sheet cannot start again before
    // the last checks.
    duck->playAgainTime = 10;
    r.Frames(1);
    EXPECT_EQ(start->transform().position().x, 10) << "the start marker moves onto the duck";
    ASSERT_EQ(duck->mSprites.size(), 4u);
    EXPECT_EQ(duck->mCurrentFrame, 1) << "1/60 s at twice 30 frames a second: one sprite";
    // 0.2 s at 60 sprites a second would be 12 sprites; the index still moves from 1 to 2.
    r.Frames(1, 0.2);
    EXPECT_EQ(duck->mCurrentFrame, 2) << "never more than one sprite a rendered frame";
    r.Frames(2);
    // With four sprites, 4 is one past the last valid index, so the finished state must not be
    // used to look up a sprite.
    EXPECT_EQ(duck->mCurrentFrame, 4);
    EXPECT_FALSE(duck->playing()) << "the end of the sheet stops it until it plays again";
}

TEST(Ambient, ADuckReachingTheFarMarkerReappearsAtTheStartMarker) {
    test::TempDir content;
    content.Write("resources/Sheets/Duck/Duck0.png", "x");
    content.Write("resources/Sheets/Duck/Duck1.png", "x");
    test::SceneryRig r;
    GameObject* last = r.Object("Far", Vec3(0, 0, 0));
    GameObject* start = r.Object("Start");
    GameObject* go = r.Object("Duck", Vec3(10, 5, 0));
    go->AddComponent<Image>();
    auto* duck = go->AddComponent<game::duckSpriteMovement>();
    duck->ObjName = (content.path() / "resources" / "Sheets" / "Duck").string();
    duck->_FrameRate = 1;  // a long play
    duck->movementSpeed = 10;
    duck->move = true;
    duck->_moveTowardLeft = true;
    duck->lastPosition = &last->transform();
    duck->startPosition = &start->transform();
    float lastX = 10;
    // 0 means not wrapped yet. It ends the loop at the first wrap, and if none comes within 70
    // frames it fails the check below.
    int wrappedAt = 0;
    for (int f = 1; f <= 70 && !wrappedAt; ++f) {
        r.Frames(1);
        float x = go->transform().position().x;
        // Moving left makes x fall, so a rise can only be the jump back to the start marker.
        if (x > lastX) wrappedAt = f;
        lastX = x;
    }
    EXPECT_NEAR(wrappedAt, 60, 1) << "about a second at 10 units a second";
    // The marker took over the duck's own starting x on the first frame, so the duck returns to
    // 10. Its height is kept, not copied from a marker.
    EXPECT_FLOAT_EQ(lastX, 10);
    EXPECT_FLOAT_EQ(go->transform().position().y, 5);
}
