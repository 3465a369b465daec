/*
 * Runs coroutines owned by a behaviour and checks on which frame each wait ends. Waiter starts its
 * body from Start, and the body records progress in stage, which the tests compare before and
 * after a given number of frames. Further tests cover a stopped game clock, a disabled owner and a
 * thrown exception.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct Waiter : Behaviour {
    std::function<Routine(Waiter&)> body;
    int stage = 0;
    void Start() override { StartCoroutine(body(*this)); }
};

Waiter* MakeWaiter(Engine& e, std::function<Routine(Waiter&)> body) {
    auto* w = e.CreateObject("w")->AddComponent<Waiter>();
    // Set after AddComponent, which works because Start runs later, in a frame; calling an empty
    // std::function would throw.
    w->body = std::move(body);
    return w;
}

struct WaitCase {
    const char* name;
    std::function<Routine(Waiter&)> body;
    float timeScale;
    int framesBefore;  // frames after which the routine has not yet finished
    int framesAfter;   // frames (counted from the start) by which it has
    int finalStage = 1;
};

Routine GameWait(Waiter& w) {
    co_await Seconds{1.0};
    w.stage = 1;
}
Routine RealWait(Waiter& w) {
    co_await RealSeconds{1.0};
    w.stage = 1;
}
Routine ZeroWait(Waiter& w) {
    co_await Seconds{0};
    w.stage = 1;
}
Routine WhileWait(Waiter& w) {
    co_await While{[&w] { return w.engine().time().frameCount < 10; }};
    w.stage = 1;
}
Routine ChildWait(Waiter& w) {
    co_await GameWait(w);
    co_await Seconds{0.5};
    // Doubling shows the order: the child must have set stage to 1 first, giving 2. Had the parent
    // not waited for it, the result would be 0.
    w.stage = 2 * w.stage;
}

} // namespace

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeWhenTheirWaitIsOver) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    engine.time().timeScale = GetParam().timeScale;
    Waiter* w = MakeWaiter(engine, GetParam().body);
    test::Frames(engine, GetParam().framesBefore);
    EXPECT_NE(w->stage, GetParam().finalStage);
    test::Frames(engine, GetParam().framesAfter - GetParam().framesBefore);
    EXPECT_EQ(w->stage, GetParam().finalStage);
}

INSTANTIATE_TEST_SUITE_P(
    Core, RoutineWaits,
    ::testing::Values(
        WaitCase{"GameSecondsAtScale1", GameWait, 1.f, 60, 61},
        WaitCase{"GameSecondsAtHalfScale", GameWait, 0.5f, 120, 121},
        WaitCase{"RealSecondsAtScale0", RealWait, 0.f, 60, 61},
        WaitCase{"ZeroSecondsWaitsAFrame", ZeroWait, 1.f, 1, 2},
        WaitCase{"WhileConditionHolds", WhileWait, 1.f, 9, 10},
        WaitCase{"ChildThenParent", ChildWait, 1.f, 91, 93, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, GameWaitsStandStillAtTimeScaleZero) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    engine.time().timeScale = 0;
    Waiter* game = MakeWaiter(engine, GameWait);
    Waiter* real = MakeWaiter(engine, RealWait);
    test::Frames(engine, 600);
    EXPECT_EQ(game->stage, 0);
    EXPECT_EQ(real->stage, 1);
    engine.time().timeScale = 1;
    test::Frames(engine, 61);
    EXPECT_EQ(game->stage, 1);
}

TEST(Routines, StopWhenTheOwnerIsDisabled) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    Waiter* w = MakeWaiter(engine, GameWait);
    test::Frames(engine, 10);
    EXPECT_EQ(engine.routines().Count(), 1u);
    w->SetEnabled(false);
    // The count drops inside SetEnabled, without waiting for a frame. Enabling again neither
    // resumes the routine nor runs Start a second time, so stage stays 0.
    EXPECT_EQ(engine.routines().Count(), 0u);
    w->SetEnabled(true);
    test::Frames(engine, 120);
    EXPECT_EQ(w->stage, 0);
}

TEST(Routines, AnExceptionEndsOnlyThatRoutine) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    MakeWaiter(engine, [](Waiter&) -> Routine {
        // Waiting a frame first makes the throw happen when the engine resumes the routine, not
        // during Start.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    });
    Waiter* ok = MakeWaiter(engine, GameWait);
    test::Frames(engine, 70);
    EXPECT_TRUE(log.Contains("routine stopped by an exception: boom"));
    EXPECT_EQ(ok->stage, 1);
}
