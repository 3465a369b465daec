// Moving props: the per-frame cost of 10,000 movers in the engine, against a plain loop that
// computes and writes the same transforms into an array, and whether a frame allocates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Core.h"
#include "game/scenery/PropAnim.h"

namespace {

constexpr int kProps = 10000;
constexpr float kFrame = 1.f / 60;

// The cycle of prop i: staggered lengths and delays, so props sit in every phase at once.
struct PropCycle {
    // All in seconds. The initial wait comes before the forward leg, the final wait before the
    // backward one.
    float forward, backward, initial, final;
};
PropCycle CycleOf(int i) {
    // Prop 123 gets 0.83 s out, 0.83 s back, and waits of 0.20 s and 0.15 s. No leg is shorter
    // than 0.6 s, so Step never divides by zero.
    return {0.6f + 0.01f * static_cast<float>(i % 50), 0.8f + 0.01f * static_cast<float>(i % 30), 0.05f * static_cast<float>(i % 7),
            0.05f * static_cast<float>(i % 5)};
}
// A hundred props to a row, 2 units apart: prop 123 stands at (46, 0, 2).
rc::Vec3 Offset(int i) { return rc::Vec3(static_cast<float>(i % 100) * 2.f, 0, static_cast<float>(i / 100) * 2.f); }

// The ends, curve and times must stay equal to those BM_MoversAsAPlainLoop uses, or the two
// benchmarks stop measuring the same motion.
void SetUp(game::PropAnim& p, int i) {
    PropCycle c = CycleOf(i);
    p.move = p.rotate = p.scale = true;
    p.pointA = Offset(i);
    p.pointB = Offset(i) + rc::Vec3(0, 1.5f, 0);
    p.rotB = rc::Vec3(0, 90, 30);
    p.scaleB = rc::Vec3(1.5f);
    p.forwardCurve = p.fCurve = p.fscaleCurve = rc::AnimationCurve::EaseInOut(0, 0, 1, 1);
    p.forwardDuration = p.fDuration = p.fscaleDuration = c.forward;
    p.backwardDuration = p.bDuration = p.bscaleDuration = c.backward;
    p.initialDelay = p.iDelay = p.iscaleDelay = c.initial;
    p.finalDelay = p.fDelay = p.fscaleDelay = c.final;
}

// A level of kProps props on their own objects, each sliding, turning and pulsing.
struct MoverLevel {
    // Declared before the engine, which is given its address, so the log is built first and
    // destroyed last.
    rc::Log log;
    rc::Engine engine{rc::EngineConfig{.contentDir = ROLLCOURSE_CONTENT_DIR, .seed = 1, .log = &log}};
    MoverLevel() {
        for (int i = 0; i < kProps; ++i) SetUp(*engine.CreateObject("Prop")->AddComponent<game::PropAnim>(), i);
        engine.Frame(kFrame);  // starts them
        // BM_MoversInTheEngine calls RunUpdatePass without going through Frame, so the time step
        // is set by hand.
        engine.time().deltaTime = kFrame;
    }
};

// The same props without the engine: one plain struct each, the same channel steps, the
// resulting position, rotation and scale written to an array.
struct PlainProp {
    struct Channel {
        int state = game::PropAnim::DELAY_INITIAL;
        float timer = 0;
        rc::Vec3 a, b;
    };
    Channel move, rot, scale;
    PropCycle cycle;
};
struct PlainPose {
    rc::Vec3 position;
    rc::Quat rotation;
    rc::Vec3 scale;
};

// Advances one channel by a frame, round the cycle DELAY_INITIAL, FORWARD, DELAY_FINAL, BACKWARD.
// Returns true only when it has written out; during a wait out is left untouched and the caller
// must not read it.
bool Step(PlainProp::Channel& c, const PropCycle& l, const rc::AnimationCurve& curve, float dt, rc::Vec3& out) {
    switch (c.state) {
        case game::PropAnim::DELAY_INITIAL:
        case game::PropAnim::DELAY_FINAL: {
            float delay = c.state == game::PropAnim::DELAY_INITIAL ? l.initial : l.final;
            // The test comes before the time is added, so even a zero wait takes two calls: one
            // moves the timer to dt, the next changes state.
            if (c.timer <= delay) {
                c.timer += dt;
            } else {
                c.timer = 0;
                c.state = c.state == game::PropAnim::DELAY_INITIAL ? game::PropAnim::FORWARD : game::PropAnim::BACKWARD;
            }
            return false;
        }
        default: {
            bool forward = c.state == game::PropAnim::FORWARD;
            float length = forward ? l.forward : l.backward;
            rc::Vec3 from = forward ? c.a : c.b, to = forward ? c.b : c.a;
            // The curve is read before the timer advances. At 60 frames a second a 0.61 s leg
            // takes 37 eased calls, and the 38th writes the exact end, where the prop rests during
            // the wait.
            if (c.timer <= length) {
                out = from + (to - from) * std::clamp(curve.Evaluate(c.timer / length), 0.f, 1.f);
                c.timer += dt;
            } else {
                c.timer = 0;
                out = to;
                c.state = forward ? game::PropAnim::DELAY_FINAL : game::PropAnim::DELAY_INITIAL;
            }
            return true;
        }
    }
}

void BM_MoversInTheEngine(benchmark::State& state) {
    MoverLevel level;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Opened inside the loop and read right after the pass, so building the level stays out of
        // the count.
        rc::support::AllocationScope scope;
        level.engine.RunUpdatePass();
        allocations += scope.count();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["props"] = kProps;
    state.SetItemsProcessed(state.iterations() * kProps);
}
BENCHMARK(BM_MoversInTheEngine)->Unit(benchmark::kMicrosecond);

void BM_MoversAsAPlainLoop(benchmark::State& state) {
    std::vector<PlainProp> props(kProps);
    // Step writes nothing during a wait, so each pose needs a valid start; the identity quaternion
    // is given w first.
    std::vector<PlainPose> poses(kProps, PlainPose{rc::Vec3(0), rc::Quat(1, 0, 0, 0), rc::Vec3(1)});
    const rc::AnimationCurve ease = rc::AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (int i = 0; i < kProps; ++i) {
        PlainProp& p = props[static_cast<size_t>(i)];
        p.cycle = CycleOf(i);
        p.move.a = Offset(i);
        p.move.b = Offset(i) + rc::Vec3(0, 1.5f, 0);
        p.rot.a = rc::Vec3(0);
        p.rot.b = rc::Vec3(0, 90, 30);
        p.scale.a = rc::Vec3(1);
        p.scale.b = rc::Vec3(1.5f);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < props.size(); ++i) {
            PlainProp& p = props[i];
            PlainPose& pose = poses[i];
            rc::Vec3 v;
            if (Step(p.move, p.cycle, ease, kFrame, v)) pose.position = v;
            if (Step(p.rot, p.cycle, ease, kFrame, v)) pose.rotation = glm::normalize(rc::QuatFromEulerDegrees(v));
            if (Step(p.scale, p.cycle, ease, kFrame, v)) pose.scale = v;
        }
        // Nothing reads the poses afterwards; without these two calls the compiler could drop the
        // writes being timed.
        benchmark::DoNotOptimize(poses.data());
        benchmark::ClobberMemory();
    }
    state.counters["props"] = kProps;
    state.SetItemsProcessed(state.iterations() * kProps);
}
BENCHMARK(BM_MoversAsAPlainLoop)->Unit(benchmark::kMicrosecond);

// A whole frame of the level (fixed steps, updates, routines, the null renderer), for scale.
void BM_MoverLevelFrame(benchmark::State& state) {
    // Built before the loop, so creating the props is not timed.
    MoverLevel level;
    for (auto _ : state) level.engine.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * kProps);
}
BENCHMARK(BM_MoverLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// Stands outside the unnamed namespace because it defines main, which must be a global function.
BENCHMARK_MAIN();
