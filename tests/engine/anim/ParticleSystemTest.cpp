/*
 * Tests particle emission, lifetime, motion, looks, seeding and limits by stepping an engine and
 * reading the live particles back. Most tests configure an emitter while its object is off, switch
 * it on, then emit by burst, by rate or by a direct Emit call. Frames last 0.125 s, so counts and
 * ages can be worked out by hand. The seeding test builds its own engines instead, because the
 * engine's seed has to be set before construction.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/ContentBuilder.h"
#include "tests/engine/anim/AnimTestWorld.h"

using namespace rc;

namespace {

struct Emitter : test::AnimWorld {
    GameObject* go = engine.CreateObject("Emitter");
    // A quiet emitter by default: tests switch on what they look at.
    ParticleSystem* Make(std::function<void(ParticleSystem&)> setup = {}) {
        // The quiet defaults are set before the test's own setup runs, so a test can override
        // them. The fixed seed makes random directions repeat from run to run. The qualified call
        // is needed because this Make hides the one in the base class.
        return AnimWorld::Make<ParticleSystem>(go, [&](ParticleSystem& ps) {
            ps.rateOverTime = 0;
            ps.seed = 11;
            if (setup) setup(ps);
        });
    }
};

} // namespace

// No frame runs before the first checks, so the burst must come from enabling the object. Stop
// ends the play at once even with particles still out, unlike a cycle that runs out, which counts
// as playing until its last particle dies. Passing true removes the particles too.
TEST(Particles, PlayOnAwakeBurstsAtOnceAndStopEndsThePlay) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) { p.burstCount = 5; });
    EXPECT_TRUE(ps->isPlaying()) << "a fresh effect plays right after creation";
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 5);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 5) << "stopping lets the particles already out live on";
    w.Step(2);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, WithoutPlayOnAwakeNothingHappensUntilPlay) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 8;
    });
    w.Step(4);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    w.Step(2);  // 8 per second for a quarter second
    EXPECT_EQ(ps->particleCount(), 2);
}

// Emission keeps the fraction left over from each frame: 1.5 gives 1, then 3.0 gives 3, and six
// frames give 9. Ten frames would give 15, but the cap holds the count at 10, and a direct Emit
// obeys it as well. The long lifetime keeps deaths out of the count.
TEST(Particles, RateOverTimeEmitsEvenlyAndMaxParticlesCaps) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.rateOverTime = 12;  // 1.5 per eighth of a second: the halves carry over
        p.startLifetime = 100;
        p.loop = true;
        p.maxParticles = 10;
    });
    w.Step(1);
    EXPECT_EQ(ps->particleCount(), 1);
    w.Step(1);
    EXPECT_EQ(ps->particleCount(), 3);
    w.Step(4);
    EXPECT_EQ(ps->particleCount(), 9);
    w.Step(4);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST(Particles, EmitSpawnsAtOnceWhetherPlayingOrNot) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) { p.playOnAwake = false; });
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(Particles, ParticlesDieAfterTheirLifetime) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startLifetime = 0.5f;
    });
    // These are emitted between frames, so they age by a full frame from the next step. Three
    // frames make 0.375 s, and the fourth reaches the lifetime of 0.5 s and removes them.
    ps->Emit(2);
    w.Step(3);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_FLOAT_EQ(ps->particles()[0].age, 0.375f);
    w.Step(1);
    EXPECT_EQ(ps->particleCount(), 0);
}

// Relies on loop being off by default. At 8 per second one particle is born per frame, the last in
// the frame that ends the cycle at 1.0 s. It is still out at 1.375 s, so the system counts as
// playing until 1.5 s.
TEST(Particles, NonLoopingStopsEmittingAfterDurationAndPlayingAfterTheLastParticle) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.duration = 1;
        p.startLifetime = 0.5f;
        p.rateOverTime = 8;
    });
    w.Step(7);
    EXPECT_TRUE(ps->isEmitting());
    w.Step(1);  // t = 1: the cycle is over
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "the last particles are still out";
    int out = ps->particleCount();
    w.Step(3);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_LT(ps->particleCount(), out + 1) << "nothing new after the cycle";
    w.Step(1);  // t = 1.5: the particle born at 1.0 dies
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

// A cycle of 0.5 s is four frames, with bursts at 0, 0.5 and 1.0 s giving 2, 4 and 6 particles.
TEST(Particles, LoopingBurstsEveryCycleAndClearingLoopFinishesTheCycle) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.loop = true;
        p.duration = 0.5f;
        p.burstCount = 2;
        p.startLifetime = 100;
    });
    EXPECT_EQ(ps->particleCount(), 2);
    w.Step(4);
    EXPECT_EQ(ps->particleCount(), 4);
    w.Step(4);
    EXPECT_EQ(ps->particleCount(), 6);
    w.Step(1);
    // The time is now 1.125 s, inside the third cycle. Emission goes on until that cycle ends at
    // 1.5 s, and no burst follows, so the count stays at 6.
    ps->loop = false;  // a pickup that lets its effect run out
    w.Step(2);
    EXPECT_TRUE(ps->isEmitting());
    w.Step(1);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST(Particles, TimeScaleZeroFreezesUnlessUnscaled) {
    Emitter w;
    ParticleSystem* scaled = w.Make([](ParticleSystem& p) {
        p.loop = true;
        p.rateOverTime = 8;
        p.startSpeed = 4;
    });
    GameObject* other = w.engine.CreateObject("Menu");
    ParticleSystem* unscaled = w.AnimWorld::Make<ParticleSystem>(other, [](ParticleSystem& p) {
        p.loop = true;
        p.rateOverTime = 8;
        p.startLifetime = 100;
        p.unscaledTime = true;
    });
    w.Step(2);
    ASSERT_EQ(scaled->particleCount(), 2);
    // Copied by value, because the frames that follow may change the particle in place.
    Particle before = scaled->particles()[0];
    int menuBefore = unscaled->particleCount();

    w.engine.time().timeScale = 0;
    w.Step(8);
    EXPECT_EQ(scaled->particleCount(), 2);
    EXPECT_EQ(scaled->particles()[0].position, before.position);
    EXPECT_EQ(scaled->particles()[0].age, before.age);
    EXPECT_EQ(unscaled->particleCount(), menuBefore + 8) << "real-time effects run on in a paused game";

    w.engine.time().timeScale = 1;
    w.Step(1);
    // One frame adds one particle, so the eight frozen frames did not build up emission to be
    // released afterwards.
    EXPECT_EQ(scaled->particleCount(), 3);
}

TEST(Particles, MotionFollowsTheUpAxisSpeedAndGravityInWorldSpace) {
    Emitter w;
    w.go->transform().SetPosition({1, 2, 3});
    // The turn is made before emitting, since a particle takes its start position and direction
    // from the emitter at birth.
    w.go->transform().SetEulerAngles({0, 0, 90});  // up turns to -x
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.shapeAngle = 0;
        p.startSpeed = 4;
        p.gravityModifier = 1;
        p.startLifetime = 10;
    });
    ps->Emit(1);
    Particle p0 = ps->particles()[0];
    EXPECT_NEAR(glm::distance(p0.position, Vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(p0.velocity, Vec3(-4, 0, 0)), 0, 1e-5f);
    w.go->transform().SetPosition({50, 50, 50});  // the emitter moves; its particles do not
    w.Step(1);
    // Read again after the step, because p0 is a copy from before it.
    const Particle& p1 = ps->particles()[0];
    float dt = 0.125f;
    EXPECT_NEAR(p1.velocity.y, -9.81f * dt, 1e-5f);
    EXPECT_NEAR(p1.position.x, 1 - 4 * dt, 1e-5f);
    // Gravity changes the velocity first, and the new velocity then moves the particle: 2 - 9.81 *
    // 0.125 * 0.125 is about 1.847. Moving before the velocity change would leave y at 2 after
    // this first frame.
    EXPECT_NEAR(p1.position.y, 2 - 9.81f * dt * dt, 1e-5f);
    EXPECT_NEAR(p1.position.z, 3, 1e-5f);
}

TEST(Particles, ConeKeepsDirectionsWithinTheAngle) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.shapeAngle = 30;
        // The cap has to allow all 500, or Emit would give a smaller sample.
        p.maxParticles = 500;
    });
    ps->Emit(500);
    float minCos = 1;
    // The emitter is not turned, so the y part of a unit direction is the cosine of its angle from
    // the axis. The smallest cosine belongs to the widest particle, which must lie between 20 and
    // 30 degrees.
    for (const Particle& p : ps->particles()) minCos = std::min(minCos, glm::normalize(p.velocity).y);
    EXPECT_GE(minCos, std::cos(30 * kDegToRad) - 1e-5f);
    EXPECT_LT(minCos, std::cos(20 * kDegToRad)) << "the cone is filled, not just its axis";
}

TEST(Particles, ColourAndSizeFollowTheLifetimeSettings) {
    Emitter w;
    ParticleSystem* ps = w.Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startLifetime = 1;
        p.startColor = Color(1, 0.5f, 0, 1);
        p.colorOverLifetime = true;
        p.lifetimeStartColor = Color(1, 1, 1, 1);
        p.lifetimeEndColor = Color(0, 0, 0, 0);
        p.startSize = 2;
        p.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    });
    ps->Emit(1);
    ps->startColor = Color(0, 0, 1, 1);  // recolouring touches new particles only
    // Four frames are half of the 1 s lifetime. The gradient is then 0.5 in each channel and
    // multiplies the start colour (1, 0.5, 0, 1) into (0.5, 0.25, 0, 0.5). The size is 2 times the
    // curve's 0.5, which is 1.
    w.Step(4);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(glm::distance(p.color, Color(0.5f, 0.25f, 0, 0.5f)), 0, 1e-5f);
    EXPECT_NEAR(p.size, 1, 1e-5f);
}

namespace {
// The particles are returned as copies because the engine that owns the emitter ends with this
// function. The object is off while the fields are set, so the opening burst already uses the
// chosen seed and shape.
std::vector<Particle> RunWithEngineSeed(uint64_t engineSeed, int32_t emitterSeed) {
    test::TempDir dir;
    Log log;
    EngineConfig config = test::CapturingConfig(log, dir.path());
    config.seed = engineSeed;
    Engine engine(config);
    RegisterAnimTypes(engine.types());
    GameObject* go = engine.CreateObject("Sparks");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 40;
    ps->burstCount = 10;
    ps->shapeAngle = 60;
    ps->shapeRadius = 0.5f;
    ps->gravityModifier = 0.5f;
    ps->seed = emitterSeed;
    go->SetActive(true);
    for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60);
    return {ps->particles().begin(), ps->particles().end()};
}

// Compares floats exactly, since two runs with the same seed do the same arithmetic. Size and
// colour are left out.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].age != b[i].age) return false;
    return true;
}
} // namespace

TEST(Particles, SameSeedSameParticles) {
    auto a = RunWithEngineSeed(7, 0);
    auto b = RunWithEngineSeed(7, 0);
    // Two empty results would count as the same, so the run must have particles. More than 10 also
    // means that the rate added some to the opening burst of 10.
    ASSERT_GT(a.size(), 10u);
    EXPECT_TRUE(Same(a, b));
    // An emitter seed of 0 means the engine's seed is used. With 99 the engine's seed makes no
    // difference.
    EXPECT_FALSE(Same(a, RunWithEngineSeed(8, 0))) << "the engine's seed reaches the emitter";
    EXPECT_TRUE(Same(RunWithEngineSeed(7, 99), RunWithEngineSeed(8, 99))) << "an emitter's own seed wins";
}

// Play, Stop and Clear are reached by name through SendMessage, so renaming a registered operation
// breaks this test even if the methods stay. The burst of 4 appears within the Play call, before a
// frame runs.
TEST(Particles, ContentSetsFieldsAndOperationsRunByName) {
    test::AnimWorld w;
    ContentBuilder b(w.engine, "Spark.json");
    GameObject* go = b.BuildTemplate(Json::parse(R"({"name": "Spark", "components": [{"type": "ParticleSystem", "fields": {
        "playOnAwake": false, "loop": true, "burstCount": 4, "startColor": [1, 0, 0, 1], "maxParticles": 50,
        "sizeOverLifetime": [[0, 1], [1, 0]], "seed": 3}}]})"),
                                     nullptr);
    ASSERT_NE(go, nullptr);
    w.engine.Activate(*go);
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    go->SendMessage("Play");
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_EQ(ps->particles()[0].color, Color(1, 0, 0, 1));
    go->SendMessage("Stop");
    EXPECT_FALSE(ps->isPlaying());
    go->SendMessage("Clear");
    EXPECT_EQ(ps->particleCount(), 0);
}

struct RunawayCase {
    const char* name;
    float duration;
    float rateOverTime;
    int burstCount;
    bool reportsCycles;  // an error line names the emitter
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's own
// namespace. Failures then print the case name instead of raw bytes.
void PrintTo(const RunawayCase& c, std::ostream* os) { *os << c.name; }

class RunawayEmitters : public ::testing::TestWithParam<RunawayCase> {};

// Settings that would spin the emission loop for ever, or overflow the particle count, still
// end every frame with at most maxParticles particles.
TEST_P(RunawayEmitters, EveryFrameEndsAndTheCountStaysBounded) {
    const RunawayCase& c = GetParam();
    Emitter w;
    ParticleSystem* ps = w.Make([&](ParticleSystem& p) {
        p.loop = true;
        p.duration = c.duration;
        p.rateOverTime = c.rateOverTime;
        p.burstCount = c.burstCount;
        p.maxParticles = 500;
        // Shorter than a frame, so a particle is gone by the end of the frame after its birth.
        // Particles left after ten frames therefore show that emission is still going on.
        p.startLifetime = 0.05f;
    });
    for (int i = 0; i < 10; ++i) {
        w.Step(1);
        EXPECT_LE(ps->particleCount(), 500);
    }
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    int lines = 0;
    std::ostringstream expected;
    // The duration is streamed in the default format, so 1e-6 reads 1e-06, and the logged text
    // must match that exactly.
    expected << "ParticleSystem on 'Emitter': cycles of " << c.duration << " s are too short; at most 64 start in one frame";
    for (const auto& l : w.log.Captured()) lines += l.text == expected.str();
    EXPECT_EQ(lines, c.reportsCycles ? 1 : 0) << "reported once, not every frame";
}

// With cycles of 1e-6 s, one frame of 0.125 s would span about 125000 cycles, far above the limit
// of 64. A rate of 3e38 asks for about 3.75e37 particles in a frame, which no int can hold. With
// cycles of 1 s that rate is capped without an error line.
INSTANTIATE_TEST_SUITE_P(Anim, RunawayEmitters,
                         ::testing::Values(RunawayCase{"TinyCycles", 1e-30f, 0, 1, true},
                                           RunawayCase{"CyclesOfAMicrosecond", 1e-6f, 10, 1, true},
                                           RunawayCase{"HugeRate", 1, 3e38f, 0, false},
                                           RunawayCase{"HugeRateTinyCycles", 1e-20f, 3e38f, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });
