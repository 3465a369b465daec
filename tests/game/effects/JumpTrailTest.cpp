/*
 * Tests when the ball leaves a trail behind it. The table checks the static decision
 * JumpTrail::Emits on state, air time and speed alone. The rig test wires the component to a real
 * ball, throws it, and follows the particle system from take-off through landing until the last
 * particles fade.
 */
#include <gtest/gtest.h>

#include "game/effects/JumpTrail.h"
#include "tests/game/play/BallRig.h"

using namespace rc;
using game::JumpTrail;
using game::PlayerState;

namespace {

struct TrailCase {
    const char* name;
    PlayerState state;
    float airTime;
    float speed;
    bool emits;
};

// Thresholds 0.12 s and 3 m/s.
const TrailCase kTrail[] = {
    {"OnTheGround", PlayerState::Grounded, 0, 12, false},
    {"JustLeftTheGround", PlayerState::Airborne, 0.05f, 12, false},
    {"Flying", PlayerState::Airborne, 0.3f, 12, true},
    {"FlyingAtTheThresholds", PlayerState::Airborne, 0.12f, 3, true},
    {"DroppingInPlace", PlayerState::Airborne, 0.5f, 1, false},
    {"StalledAtTheWin", PlayerState::Stall, 2, 12, false},
};

class JumpTrailCases : public ::testing::TestWithParam<TrailCase> {};

TEST_P(JumpTrailCases, EmitsOnlyInRealFlight) {
    const TrailCase& c = GetParam();
    // Both thresholds are inclusive: 0.12 s in the air at 3 m/s already emits, while 0.5 s at 1
    // m/s does not. A stalled player gets no trail, however long the air time.
    EXPECT_EQ(JumpTrail::Emits(c.state, c.airTime, c.speed, 0.12f, 3), c.emits);
}

INSTANTIATE_TEST_SUITE_P(States, JumpTrailCases, ::testing::ValuesIn(kTrail),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball thrown off the floor trails while it flies, and the trail stops with the landing; the
// ball's collider is the one it had.
TEST(JumpTrail, RunsInTheAirAndStopsOnLanding) {
    test::BallRig r;
    GameObject* holder = r.e.CreateObject("Trail", &r.ball->transform());
    auto* trail = holder->AddComponent<ParticleSystem>();
    // The system must not start by itself, or isEmitting would be true before the throw and prove
    // nothing about JumpTrail.
    trail->playOnAwake = false;
    trail->loop = true;
    trail->rateOverTime = 60;
    trail->startLifetime = 0.3f;
    auto* jump = r.ball->AddComponent<JumpTrail>();
    jump->controll = r.touch;
    jump->rb = r.rb;
    jump->trail = trail;
    r.Settle();
    EXPECT_FALSE(trail->isEmitting());
    const float radius = r.ball->GetComponent<SphereCollider>()->radius;
    // Throws the ball up and forward at once, since a jump without enough speed would leave no
    // trail.
    r.rb->SetVelocity({0, 9, 6});
    bool flew = false;
    for (int i = 0; i < 60 && !flew; ++i) {
        r.Frames(1);
        flew = trail->isEmitting();
    }
    ASSERT_TRUE(flew);
    // At 60 particles a second a frame brings about one, so a further frame gives the trail time
    // to put some out.
    r.Frames(1);
    EXPECT_GT(trail->particleCount(), 0);
    for (int i = 0; i < 240 && trail->isEmitting(); ++i) r.Frames(1);
    EXPECT_FALSE(trail->isEmitting()) << "landed";
    EXPECT_EQ(r.ball->GetComponent<SphereCollider>()->radius, radius);
    // Half a second outlasts the 0.3 s particle lifetime.
    r.Frames(30);
    EXPECT_EQ(trail->particleCount(), 0) << "what was out faded";
}

} // namespace
