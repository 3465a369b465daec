#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ContentBuilder.h"
#include "game/scenery/PropAnim.h"
#include "tests/game/scenery/SceneryRig.h"

using namespace rc;
using game::PropAnim;

namespace {

// Frames of a quarter second: every timer sum is exact, so the phase boundaries are too.
constexpr double kQuarter = 0.25;

// One prop with all three channels on the same cycle: 0.5 s at A, 1 s forward, 0.25 s at B,
// 0.5 s back, linear. Position x goes 0..10, yaw 0..270 (no shortest path), scale 1..3.
struct PropRig {
    test::SceneryRig r;
    GameObject* go = r.Object("Platform");
    PropAnim* p = go->AddComponent<PropAnim>();

    PropRig() {
        p->move = p->rotate = p->scale = true;
        p->pointA = Vec3(0, 0, 0);
        p->pointB = Vec3(10, 0, 0);
        p->rotA = Vec3(0, 0, 0);
        p->rotB = Vec3(0, 270, 0);
        p->scaleA = Vec3(1);
        p->scaleB = Vec3(3);
        p->initialDelay = p->iDelay = p->iscaleDelay = 0.5f;
        p->forwardDuration = p->fDuration = p->fscaleDuration = 1;
        p->finalDelay = p->fDelay = p->fscaleDelay = 0.25f;
        p->backwardDuration = p->bDuration = p->bscaleDuration = 0.5f;
        // A start pose the channels do not hold: it shows until the first forward frame.
        go->transform().SetLocalPosition(Vec3(-5, 0, 0));
    }
    float X() const { return go->transform().localPosition().x; }
    float Yaw() const { return go->transform().localEulerAngles().y; }
    float Scale() const { return go->transform().localScale().x; }
};

struct CycleRow {
    const char* name;
    int frame;  // quarter-second frames since the prop was created
    float x, yaw, scale;
    PropAnim::AnimationStates state;
};

// The cycle takes 17 frames: a phase runs while its timer, which starts at 0, is within its
// length, and ends on the next frame, which only changes the phase (delays) or places the exact
// end (motions). So 0.5 s at A is 4 frames, 1 s forward 6, 0.25 s at B 3, 0.5 s back 4.
const CycleRow kCycle[] = {
    {"WaitingAtTheStartKeepsTheScenePose", 3, -5, 0, 1, PropAnim::DELAY_INITIAL},
    {"DelayEndsOnlyChangingThePhase", 4, -5, 0, 1, PropAnim::FORWARD},
    {"ForwardStartsAtA", 5, 0, 0, 1, PropAnim::FORWARD},
    {"QuarterWay", 6, 2.5f, 67.5f, 1.5f, PropAnim::FORWARD},
    {"HalfWayTurnsThroughOneThirtyFive", 7, 5, 135, 2, PropAnim::FORWARD},
    {"ForwardReachesBAtItsLength", 9, 10, 270, 3, PropAnim::FORWARD},
    {"ForwardEndsExactlyAtB", 10, 10, 270, 3, PropAnim::DELAY_FINAL},
    {"WaitingAtB", 12, 10, 270, 3, PropAnim::DELAY_FINAL},
    {"BackwardStartsAtB", 14, 10, 270, 3, PropAnim::BACKWARD},
    {"BackwardHalfWay", 15, 5, 135, 2, PropAnim::BACKWARD},
    {"BackwardEndsExactlyAtA", 17, 0, 0, 1, PropAnim::DELAY_INITIAL},
    {"TheInitialDelayIsWaitedAgain", 20, 0, 0, 1, PropAnim::DELAY_INITIAL},
    {"SecondCycleLikeTheFirst", 24, 5, 135, 2, PropAnim::FORWARD},
};

std::string RowName(const ::testing::TestParamInfo<CycleRow>& i) { return i.param.name; }

} // namespace

class PropCycle : public ::testing::TestWithParam<CycleRow> {};

TEST_P(PropCycle, PositionRotationAndScaleAtTheFrame) {
    const CycleRow& row = GetParam();
    PropRig rig;
    rig.r.Frames(row.frame, kQuarter);
    EXPECT_FLOAT_EQ(rig.X(), row.x);
    EXPECT_NEAR(rig.Yaw(), row.yaw, 1e-3);
    EXPECT_FLOAT_EQ(rig.Scale(), row.scale);
    EXPECT_EQ(rig.p->moveState, row.state);
    EXPECT_EQ(rig.p->rotState, row.state);
    EXPECT_EQ(rig.p->scaleState, row.state);
}

INSTANTIATE_TEST_SUITE_P(PropAnim, PropCycle, ::testing::ValuesIn(kCycle), RowName);

TEST(PropAnim, WithEveryChannelOffThePropNeverChanges) {
    PropRig rig;
    rig.p->move = rig.p->rotate = rig.p->scale = rig.p->_bool = false;
    rig.r.Frames(40, kQuarter);
    EXPECT_EQ(rig.go->transform().localPosition(), Vec3(-5, 0, 0));
    EXPECT_EQ(rig.go->transform().localRotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(rig.go->transform().localScale(), Vec3(1));
}

TEST(PropAnim, TimeScaleZeroHoldsTheTimersAndKeepsReapplyingTheValue) {
    PropRig rig;
    rig.r.Frames(7, kQuarter);  // half way forward
    ASSERT_FLOAT_EQ(rig.X(), 5);
    float timer = rig.p->movTime;
    rig.r.Pause(true);
    rig.go->transform().SetLocalPosition(Vec3(99, 0, 0));  // something else moves it while paused
    rig.r.Frames(20, kQuarter);
    EXPECT_FLOAT_EQ(rig.p->movTime, timer);
    EXPECT_EQ(rig.p->moveState, PropAnim::FORWARD);
    EXPECT_FLOAT_EQ(rig.X(), 7.5f) << "the motion phase puts its current value back every frame";
    rig.r.Pause(false);
    rig.r.Frames(1, kQuarter);
    EXPECT_FLOAT_EQ(rig.X(), 7.5f) << "resumes where it stood, with no jump";
    rig.r.Frames(1, kQuarter);
    EXPECT_FLOAT_EQ(rig.X(), 10);
}

TEST(PropAnim, TimeScaleZeroInADelayHoldsThePhase) {
    PropRig rig;
    rig.r.Frames(1, kQuarter);
    rig.r.Pause(true);
    rig.r.Frames(100, kQuarter);
    EXPECT_EQ(rig.p->moveState, PropAnim::DELAY_INITIAL);
    EXPECT_FLOAT_EQ(rig.X(), -5);
}

TEST(PropAnim, ADelayOfZeroStillTakesTwoFrames) {
    PropRig rig;
    rig.p->initialDelay = 0;
    rig.r.Frames(1, kQuarter);
    EXPECT_EQ(rig.p->moveState, PropAnim::DELAY_INITIAL);
    rig.r.Frames(1, kQuarter);
    EXPECT_EQ(rig.p->moveState, PropAnim::FORWARD);
    EXPECT_FLOAT_EQ(rig.X(), -5) << "the frame that changes the phase moves nothing";
}

TEST(PropAnim, ACurveThatOvershootsIsClampedToTheSegment) {
    PropRig rig;
    rig.p->forwardCurve = AnimationCurve({{0, -0.5f, 0, 0}, {0.5f, 1.8f, 0, 0}, {1, 0.5f, 0, 0}});
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 1; frame <= 10; ++frame) {
        rig.r.Frames(1, kQuarter);
        if (rig.p->moveState == PropAnim::FORWARD && frame >= 5) {
            lowest = std::min(lowest, rig.X());
            highest = std::max(highest, rig.X());
        }
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 10);
    EXPECT_FLOAT_EQ(rig.X(), 10) << "the end of the phase places exactly B though the curve ends at 0.5";
}

TEST(PropAnim, ClearingMoveFreezesTheChannelAndSettingItAgainContinues) {
    PropRig rig;
    rig.r.Frames(6, kQuarter);
    ASSERT_FLOAT_EQ(rig.X(), 2.5f);
    rig.p->move = false;
    rig.r.Frames(7, kQuarter);
    EXPECT_FLOAT_EQ(rig.X(), 2.5f);
    EXPECT_EQ(rig.p->moveState, PropAnim::FORWARD);
    EXPECT_FLOAT_EQ(rig.p->movTime, 0.5f);
    EXPECT_EQ(rig.p->rotState, PropAnim::BACKWARD) << "the other channels went on";
    rig.p->move = true;
    rig.r.Frames(1, kQuarter);
    EXPECT_FLOAT_EQ(rig.X(), 5);
}

TEST(PropAnim, ChannelsOfDifferentLengthsDriftApart) {
    PropRig rig;
    rig.p->fscaleDuration = 2;
    rig.r.Frames(10, kQuarter);
    EXPECT_EQ(rig.p->moveState, PropAnim::DELAY_FINAL);
    EXPECT_EQ(rig.p->scaleState, PropAnim::FORWARD);
    EXPECT_FLOAT_EQ(rig.Scale(), 2.25f) << "1.25 s into a 2 s forward phase";
}

TEST(PropAnim, SpinAccumulatesOnlyWhileTheRotationChannelWaits) {
    PropRig rig;
    rig.p->move = rig.p->scale = false;
    rig.p->_bool = true;
    rig.p->rotationSpeed = 40;
    rig.p->y = 1;  // 10 degrees a quarter-second frame
    rig.r.Frames(4, kQuarter);
    EXPECT_NEAR(rig.Yaw(), 40, 1e-3) << "during the initial delay the spin adds up";
    rig.r.Frames(2, kQuarter);  // frame 6: a quarter way forward, 67.5, plus one frame of spin
    EXPECT_NEAR(rig.Yaw(), 77.5f, 1e-3);
}

// A platform on a 1/60 s frame for an hour of game time: each phase starts its timer from 0,
// so the cycle after an hour is the second one, frame for frame, value for value.
TEST(PropAnim, AnHourOfGameTimeRepeatsTheFirstCycleExactly) {
    PropRig rig;
    rig.p->rotate = rig.p->scale = false;
    rig.p->forwardCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    int cycle = 0;
    for (int f = 1; f < 2000 && cycle == 0; ++f) {
        rig.r.Frames(1);
        if (f > 1 && rig.p->moveState == PropAnim::DELAY_INITIAL && rig.p->movTime == 0) cycle = f;
    }
    ASSERT_GT(cycle, 0);
    // The second cycle: the first one starts from the pose the scene gave.
    std::vector<float> second;
    for (int f = 0; f < cycle; ++f) {
        rig.r.Frames(1);
        second.push_back(rig.X());
    }
    const int hour = 60 * 60 * 60;
    rig.r.Frames((hour / cycle) * cycle - 2 * cycle);
    ASSERT_EQ(rig.p->moveState, PropAnim::DELAY_INITIAL);
    ASSERT_EQ(rig.p->movTime, 0.f);
    for (int f = 0; f < cycle; ++f) {
        rig.r.Frames(1);
        ASSERT_EQ(rig.X(), second[static_cast<size_t>(f)]) << "frame " << f << " of the cycle after an hour";
    }
    EXPECT_GT(rig.r.e.time().time, 3600.0);
}

TEST(PropAnim, ContentRefusesAPhaseOfNoLength) {
    test::GameEngine g;
    ContentBuilder b(*g.engine, "Prop.json");
    EXPECT_EQ(b.BuildTemplate(Json::parse(R"({"components": [{"type": "PropAnim", "fields": {"move": true, "forwardDuration": 0}}]})"), nullptr),
              nullptr);
    ASSERT_FALSE(g.log.Captured().empty());
    EXPECT_EQ(g.log.Captured().back().text, "Prop.json: /components/0/fields/forwardDuration: must be above 0");
}
