/*
 * Checks how FramePacer spaces out frames, on a fake clock so that results are exact and no real
 * time passes. The pacer learns from NoteSwap whether the buffer swap already waits for the
 * display, Interval turns that, the cap and the play state into a wait, and WaitForNextFrame
 * sleeps until the frame is due. Sleeping is one long sleep that stops short of the due time, then
 * small steps up to it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/FramePacer.h"

namespace app {
namespace {

// A clock that moves only when the pacer sleeps (plus an overshoot, as a real sleep has) or
// when the test says frame work took time.
struct FakeTime final : PaceClock, PaceSleeper {
    double now = 100;
    // Added to every sleep, long or short, as a system timer wakes late.
    double overshoot = 0;
    std::vector<double> sleeps;
    double Now() const override { return now; }
    void Sleep(double seconds) override {
        sleeps.push_back(seconds);
        now += seconds + overshoot;
    }
};

struct IntervalCase {
    const char* name;
    friend void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }
    double displayHz;
    int capFps;
    double swapSeconds;  // every swap takes this long
    PaceState state;
    // Zero means that the pacer adds no wait because the swap already sets the pace.
    double interval;
};

class FramePacerInterval : public testing::TestWithParam<IntervalCase> {};

TEST_P(FramePacerInterval, ChoosesTheWaitBetweenFrames) {
    const IntervalCase& c = GetParam();
    FakeTime time;
    FramePacer pacer(time, time, c.displayHz, c.capFps);
    // Enough samples for the pacer to judge the swap; a single one does not count yet.
    for (int i = 0; i < 20; ++i) pacer.NoteSwap(c.swapSeconds);
    EXPECT_NEAR(pacer.Interval(c.state), c.interval, 1e-9);
}

// A swap of 0.016 s nearly fills a 60 Hz frame, so it counts as waiting; one of 0.0001 s does not.
// A cap replaces the display rate when the swap does not wait, so 1000 gives 1/1000 even at 60 Hz.
// When idle the longer wait wins: a cap of 5 fps keeps 1/5.
INSTANTIATE_TEST_SUITE_P(
    Table, FramePacerInterval,
    testing::Values(IntervalCase{"SwapReturnsAtOncePacedToDisplay", 60, 0, 0.0001, PaceState::Playing, 1.0 / 60},
                    IntervalCase{"SwapReturnsAtOnceOn144HzDisplay", 144, 0, 0.0001, PaceState::Playing, 1.0 / 144},
                    IntervalCase{"UnknownDisplayRateAssumes60", 0, 0, 0.0001, PaceState::Playing, 1.0 / 60},
                    IntervalCase{"SwapWaitsForVsyncNoExtraWait", 60, 0, 0.016, PaceState::Playing, 0},
                    IntervalCase{"CapAboveDisplayWithVsyncAddsNothing", 60, 120, 0.016, PaceState::Playing, 0},
                    IntervalCase{"CapBelowDisplayWithVsyncStillCaps", 60, 30, 0.016, PaceState::Playing, 1.0 / 30},
                    IntervalCase{"CapWithoutVsync", 60, 30, 0.0001, PaceState::Playing, 1.0 / 30},
                    IntervalCase{"HighCapWithoutVsync", 60, 1000, 0.0001, PaceState::Playing, 1.0 / 1000},
                    IntervalCase{"IdleDropsToLowRate", 60, 0, 0.0001, PaceState::Idle, 1.0 / FramePacer::kIdleFps},
                    IntervalCase{"IdleWithVsyncStillDrops", 60, 0, 0.016, PaceState::Idle, 1.0 / FramePacer::kIdleFps},
                    IntervalCase{"IdleKeepsALowerCap", 60, 5, 0.0001, PaceState::Idle, 1.0 / 5}));

TEST(FramePacer, TrustsTheSwapOnlyAfterEnoughSamples) {
    FakeTime time;
    FramePacer pacer(time, time, 60, 0);
    pacer.NoteSwap(0.016);
    EXPECT_FALSE(pacer.swapWaits());
    for (int i = 0; i < 20; ++i) pacer.NoteSwap(0.016);
    EXPECT_TRUE(pacer.swapWaits());
    // One stray fast swap does not turn pacing on; a run of them does (vsync turned off).
    pacer.NoteSwap(0.0001);
    EXPECT_TRUE(pacer.swapWaits());
    for (int i = 0; i < 20; ++i) pacer.NoteSwap(0.0001);
    EXPECT_FALSE(pacer.swapWaits());
}

struct WaitCase {
    const char* name;
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
    int capFps;
    double workSeconds;  // frame work before the wait
    double overshoot;    // each sleep oversleeps by this much
    double coarseSleep;  // the first, long sleep; 0 when none is due
    bool fineSteps;      // whether short steps finish the wait
};

class FramePacerWait : public testing::TestWithParam<WaitCase> {};

TEST_P(FramePacerWait, SleepsMostThenFineSteps) {
    const WaitCase& c = GetParam();
    FakeTime time;
    FramePacer pacer(time, time, 60, c.capFps);
    time.overshoot = c.overshoot;
    // The first frame is due one interval after the pacer was made, so the work below eats into
    // that interval.
    const double due = time.now + 1.0 / c.capFps;
    time.now += c.workSeconds;
    pacer.WaitForNextFrame(PaceState::Playing);
    size_t fine = 0;
    if (c.coarseSleep > 0) {
        ASSERT_FALSE(time.sleeps.empty());
        EXPECT_NEAR(time.sleeps[0], c.coarseSleep, 1e-9);
        fine = 1;
    }
    // Skips the long sleep if one was due; whatever is left in the list must be fine steps.
    EXPECT_EQ(time.sleeps.size() > fine, c.fineSteps);
    for (size_t i = fine; i < time.sleeps.size(); ++i) EXPECT_LE(time.sleeps[i], FramePacer::kFineStep + 1e-12) << "sleep " << i;
    if (c.workSeconds < 1.0 / c.capFps) {
        EXPECT_GE(time.now, due - 1e-12);
        // Never early, and late by at most one fine step and its overshoot.
        EXPECT_LT(time.now, due + FramePacer::kFineStep + c.overshoot + 1e-9);
    } else {
        EXPECT_TRUE(time.sleeps.empty());
    }
}

// At 50 fps a frame lasts 0.020 s. Work of 0.005 leaves 0.015, of which 0.013 is slept at once and
// the last 0.002 in fine steps. With an overshoot of 0.003 the long sleep ends at 0.021, already
// past the due time, so no steps follow. Work of 0.0196 leaves just 0.0004, too little for a long
// sleep.
INSTANTIATE_TEST_SUITE_P(
    Table, FramePacerWait,
    testing::Values(WaitCase{"CoarseThenFine", 50, 0.005, 0, 0.013, true},
                    WaitCase{"OversleepingCoarseSleepSkipsFineSteps", 50, 0.005, 0.003, 0.013, false},
                    WaitCase{"WorkNearlyTheWholeFrameOnlyFineSteps", 50, 0.0196, 0, 0, true},
                    WaitCase{"LateFrameDoesNotWait", 50, 0.03, 0, 0, false}));

// Due times must follow from each other and not from the late wake-up. Otherwise 0.0003 s of
// lateness in each of 300 frames would add up to 0.09 s, far beyond the tolerance.
TEST(FramePacer, KeepsTheAverageRateDespiteOversleep) {
    FakeTime time;
    time.overshoot = 0.0003;
    FramePacer pacer(time, time, 60, 30);
    const double start = time.now;
    for (int frame = 0; frame < 300; ++frame) {
        time.now += 0.004;  // frame work
        pacer.WaitForNextFrame(PaceState::Playing);
    }
    // 300 frames at 30 fps: ten seconds, give or take one overshoot.
    EXPECT_NEAR(time.now - start, 10.0, 0.001);
}

// A hitch of 0.5 s spans thirty frames at 60 fps. They are not made up for: the next frame is due
// a full interval after the late one.
TEST(FramePacer, LateFrameRestartsTheCadenceInsteadOfRushing) {
    FakeTime time;
    FramePacer pacer(time, time, 60, 0);
    time.now += 0.5;  // a long hitch
    pacer.WaitForNextFrame(PaceState::Playing);
    const double afterHitch = time.now;
    time.now += 0.001;
    pacer.WaitForNextFrame(PaceState::Playing);
    EXPECT_NEAR(time.now - afterHitch, 1.0 / 60, 1e-9);
}

TEST(FramePacer, EventWakesIdleFrameEarly) {
    FakeTime time;
    FramePacer pacer(time, time, 60, 0);
    pacer.BeginFrame(PaceState::Idle);
    time.now += 0.01;
    EXPECT_NEAR(pacer.Remaining(PaceState::Idle), 1.0 / FramePacer::kIdleFps - 0.01, 1e-9);
    // An event came: the frame starts now and the next idle frame is due a full interval later.
    pacer.BeginFrame(PaceState::Idle);
    EXPECT_NEAR(pacer.Remaining(PaceState::Idle), 1.0 / FramePacer::kIdleFps, 1e-9);
}

// The interval is zero here, so the frame is due at once and the pacer must not sleep on top of
// the swap's own wait.
TEST(FramePacer, SwapThatPacesMeansNoWait) {
    FakeTime time;
    FramePacer pacer(time, time, 60, 0);
    for (int i = 0; i < 20; ++i) pacer.NoteSwap(0.0166);
    time.now += 0.001;
    pacer.WaitForNextFrame(PaceState::Playing);
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_LE(pacer.Remaining(PaceState::Playing), 0);
}

} // namespace
} // namespace app
