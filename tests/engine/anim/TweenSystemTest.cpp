/*
 * Runs the tween system frame by frame and checks where transforms and values end up, when
 * completion callbacks run and how tweens are ended early. The fixture installs the system into an
 * engine and gives each test one object to move. Tweens advance only inside engine.Frame, so a
 * test starts a tween, steps some frames and then looks. Most durations are whole numbers of
 * eighth-second frames, which makes exact comparisons possible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Tween.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

// Frames of an eighth of a second add up exactly; the 1/60 cases check the end slack.
constexpr double kFrame = 0.125;

// The log is declared before the engine, which is configured with it, so it is built first and
// destroyed last.
class Tweens : public ::testing::Test {
protected:
    Tweens() : engine(test::CapturingConfig(log)) {
        // The service has to be installed before it can be looked up on the next line.
        InstallTweens(engine);
        tweens = engine.Service<TweenSystem>();
        go = engine.CreateObject("mover");
    }
    void Step(int frames, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(seconds);
    }
    Log log;
    Engine engine;
    TweenSystem* tweens = nullptr;
    GameObject* go = nullptr;
};

} // namespace

TEST_F(Tweens, MoveToReachesTheTargetExactlyAtTheDuration) {
    int done = 0;
    go->transform().SetPosition({1, 2, 3});
    tweens->MoveTo(go->transform(), {0.1f, 7.3f, -2.9f}, 1.f, Ease::InOutQuad, [&] { ++done; });
    // 59 of 60 frames, so the tween is just short of its end. Sixty sums of 1/60 need not give
    // exactly 1, yet the next frame must finish it.
    Step(59, 1.0 / 60);
    EXPECT_NE(go->transform().position(), Vec3(0.1f, 7.3f, -2.9f));
    EXPECT_EQ(done, 0);
    Step(1, 1.0 / 60);
    // Exact equality on values that floats cannot hold exactly: the end has to be the target
    // itself, not a sum that comes close to it.
    EXPECT_EQ(go->transform().position(), Vec3(0.1f, 7.3f, -2.9f));
    EXPECT_EQ(done, 1);
    Step(10, 1.0 / 60);
    EXPECT_EQ(done, 1) << "completes once";
    EXPECT_EQ(tweens->runningCount(), 0u);
}

TEST_F(Tweens, EasingShapesThePath) {
    tweens->MoveTo(go->transform(), {8, 0, 0}, 1.f, Ease::OutQuad);
    Step(4);  // half the duration: OutQuad is three quarters of the way
    // OutQuad gives 0.75 at half time, and 0.75 of 8 is 6.
    EXPECT_FLOAT_EQ(go->transform().position().x, 6);
}

TEST_F(Tweens, MoveLocalAndScaleToWorkInLocalSpace) {
    GameObject* parent = engine.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    go->transform().SetParent(&parent->transform(), false);
    tweens->MoveLocal(go->transform(), {1, 0, 0}, 0.5f, Ease::Linear);
    tweens->ScaleTo(go->transform(), {2, 3, 4}, 0.5f, Ease::OutBack);
    Step(4);
    EXPECT_EQ(go->transform().localPosition(), Vec3(1, 0, 0));
    // The parent stands at x = 10, so local 1 is world 11. A move in world space would have ended
    // at 1.
    EXPECT_FLOAT_EQ(go->transform().position().x, 11);
    EXPECT_EQ(go->transform().localScale(), Vec3(2, 3, 4));
}

TEST_F(Tweens, ValueToReportsEveryStepAndEndsOnTheTarget) {
    std::vector<float> seen;
    int done = 0;
    tweens->ValueTo(0, 10, 0.5f, Ease::Linear, [&](float v) { seen.push_back(v); }, [&] { ++done; });
    // The tween lasts 4 frames and the 2 extra ones must report nothing. The first report comes
    // after a frame has passed, at 2.5, so the start value 0 is not reported.
    Step(6);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(done, 1);
}

namespace {
// One row for each mix of clock and time scale, with the position and completion expected after
// the given frames.
struct ClockCase {
    const char* name;
    bool realTime;
    float timeScale;
    int frames;
    float expectedX;  // target 8 over 1 s, Linear
    bool done;
};
// At half speed a frame adds 0.0625 s of game time: 8 frames give 0.5 s and x = 4, and 16 frames
// finish. A real-time tween gets there in half as many.
const ClockCase kClocks[] = {
    {"GameTimeHeldByTimeScaleZero", false, 0, 40, 0, false},
    {"RealTimeRunsAtTimeScaleZero", true, 0, 8, 8, true},
    {"GameTimeAtHalfSpeed", false, 0.5f, 8, 4, false},
    {"GameTimeAtHalfSpeedFinishes", false, 0.5f, 16, 8, true},
    {"RealTimeIgnoresHalfSpeed", true, 0.5f, 4, 4, false},
};
} // namespace

// Tweens is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class TweenClocks : public Tweens, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClocks, GameTweensHonourTimeScaleRealTimeOnesDoNot) {
    int done = 0;
    engine.time().timeScale = GetParam().timeScale;
    TweenOptions options;
    options.realTime = GetParam().realTime;
    tweens->MoveTo(go->transform(), {8, 0, 0}, 1.f, Ease::Linear, [&] { ++done; }, options);
    Step(GetParam().frames);
    EXPECT_FLOAT_EQ(go->transform().position().x, GetParam().expectedX);
    EXPECT_EQ(done, GetParam().done ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenClocks, ::testing::ValuesIn(kClocks), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, CancelStopsWhereItIsWithoutCompleting) {
    int done = 0;
    TweenId id = tweens->MoveTo(go->transform(), {8, 0, 0}, 1.f, Ease::Linear, [&] { ++done; });
    Step(2);
    EXPECT_TRUE(tweens->IsRunning(id));
    // Cancel tells whether it ended a running tween, so the same id gives false further down.
    EXPECT_TRUE(tweens->Cancel(id));
    Step(20);
    // Two frames are a quarter of the second, so x stays at a quarter of 8.
    EXPECT_FLOAT_EQ(go->transform().position().x, 2);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tweens->IsRunning(id));
    EXPECT_FALSE(tweens->Cancel(id)) << "already ended";
    EXPECT_FALSE(tweens->Cancel(0));
}

TEST_F(Tweens, CancelAllEndsOnlyThatTransformsTweens) {
    GameObject* other = engine.CreateObject("other");
    tweens->MoveTo(go->transform(), {8, 0, 0}, 1.f, Ease::Linear);
    tweens->ScaleTo(go->transform(), {2, 2, 2}, 1.f, Ease::Linear);
    TweenId kept = tweens->MoveTo(other->transform(), {8, 0, 0}, 1.f, Ease::Linear);
    EXPECT_EQ(tweens->CancelAll(go->transform()), 2);
    Step(8);
    // No frame ran before the cancel, so the object has not left the origin.
    EXPECT_EQ(go->transform().position(), Vec3(0));
    EXPECT_EQ(other->transform().position(), Vec3(8, 0, 0));
    // This one is over because it finished: 8 frames are its full second, and the position above
    // shows it arrived.
    EXPECT_FALSE(tweens->IsRunning(kept));
}

TEST_F(Tweens, DestroyedTargetEndsSilently) {
    int done = 0;
    tweens->MoveTo(go->transform(), {8, 0, 0}, 1.f, Ease::Linear, [&] { ++done; });
    Step(2);
    // Destroyed at a quarter of the way. The tween has to drop out without completing, although
    // the 20 frames that follow would have been enough to finish it.
    engine.Destroy(go);
    Step(20);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens->runningCount(), 0u);
}

TEST_F(Tweens, ValueTweenLinkedToAnObjectEndsWithIt) {
    int updates = 0, done = 0;
    TweenOptions options;
    // A value tween has no transform to tie it to an object, so the link gives it a lifetime. Only
    // the 2 frames before the destroy report a value.
    options.link = go;
    tweens->ValueTo(0, 1, 1.f, Ease::Linear, [&](float) { ++updates; }, [&] { ++done; }, options);
    Step(2);
    engine.Destroy(go);
    Step(20);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweens, ZeroDurationCompletesOnTheNextStepOnce) {
    int done = 0;
    engine.time().timeScale = 0;  // even with game time frozen: there is nothing to wait for
    tweens->MoveTo(go->transform(), {3, 4, 5}, 0.f, Ease::OutBounce, [&] { ++done; });
    // A callback run inside MoveTo would come before the caller had the returned id.
    EXPECT_EQ(done, 0) << "not at creation";
    Step(1);
    EXPECT_EQ(go->transform().position(), Vec3(3, 4, 5));
    EXPECT_EQ(done, 1);
    Step(3);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, CompletionCanChainTheNextTween) {
    std::vector<int> order;
    // The callback starts a tween while the system is in the middle of a step. The first move ends
    // on frame 2, and the second runs on frames 3 and 4, with y = 0.5 between them.
    tweens->MoveTo(go->transform(), {1, 0, 0}, 0.25f, Ease::Linear, [&] {
        order.push_back(1);
        tweens->MoveTo(go->transform(), {1, 1, 0}, 0.25f, Ease::Linear, [&] { order.push_back(2); });
    });
    Step(2);
    EXPECT_EQ(go->transform().position(), Vec3(1, 0, 0));
    Step(1);
    EXPECT_EQ(go->transform().position(), Vec3(1, 0.5f, 0)) << "the chained tween starts the frame after";
    Step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Tweens, CallbackMayCancelAnotherTween) {
    GameObject* other = engine.CreateObject("other");
    TweenId victim = tweens->MoveTo(other->transform(), {8, 0, 0}, 1.f, Ease::Linear);
    // Zero duration makes this complete on the first frame, with no update function given, so the
    // cancel happens during a step.
    tweens->ValueTo(0, 1, 0.f, Ease::Linear, {}, [&] { tweens->Cancel(victim); });
    // Four frames are half of the victim's second, so it cannot have ended by finishing.
    Step(4);
    EXPECT_FALSE(tweens->IsRunning(victim));
}
