/*
 * Plays queued finger gestures through ScriptedInput and checks the touches that Input reports for
 * them. Each pass of a loop calls Tick, which feeds the events of one frame, and then Poll, which
 * turns them into touches; the loop ends when the script is idle. The parameterised test checks
 * that a drag is split evenly and sums exactly, the other one that faulty commands still take
 * their frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"

using namespace rc;

namespace {

struct DragCase {
    const char* name;
    Vec2 from;
    Vec2 by;
    int frames;
};

} // namespace

class ScriptedDrags : public ::testing::TestWithParam<DragCase> {};

TEST_P(ScriptedDrags, DeltasAreEvenAndAddUpExactly) {
    const DragCase& c = GetParam();
    Log log;
    log.SetCapture(true);
    Input input(&log);
    ScriptedInput script(input, &log);
    script.Drag(0, c.from, c.by, c.frames);
    script.Release(0);
    // One frame for the press and one for the release come on top of the drag frames.
    EXPECT_EQ(script.framesQueued(), c.frames + 2);

    Vec2 total(0, 0);
    Vec2 even = c.by / float(c.frames);
    int moved = 0, frames = 0;
    bool ended = false;
    while (!script.idle()) {
        script.Tick();
        input.Poll(1.f / 60);
        ++frames;
        ASSERT_EQ(input.touchCount(), 1);
        Touch t = input.GetTouch(0);
        total += t.deltaPosition;
        // Stationary counts as a drag step because the Standstill case moves by zero in every
        // frame.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            // Counted before the slack is chosen, so that moved == c.frames marks the last step.
            // With 7 px over 3 frames the share is 2.3333: two steps of 597/256 = 2.3320 leave
            // 598/256 = 2.3359 for the last.
            ++moved;
            // Every step but the last is the even share to within the 1/256 px grid; the last
            // takes the remainder, less than a grid step per frame away from it.
            float slack = moved == c.frames ? c.frames / 256.f : 1 / 512.f;
            EXPECT_NEAR(t.deltaPosition.x, even.x, slack) << "frame " << frames;
            EXPECT_NEAR(t.deltaPosition.y, even.y, slack) << "frame " << frames;
        }
        // Overwritten in every frame, so it stays true only if the very last one was the release.
        ended = t.phase == TouchPhase::Ended;
    }
    EXPECT_EQ(frames, c.frames + 2);
    EXPECT_EQ(moved, c.frames);
    EXPECT_TRUE(ended);
    // Multiples of 1/256 of this size fit a float without rounding, so the sum can be compared for
    // equality.
    EXPECT_EQ(total, c.by) << "exact, not nearly";
    EXPECT_EQ(input.GetTouch(0).position, c.from + c.by);
    EXPECT_TRUE(log.Captured().empty());
}

INSTANTIATE_TEST_SUITE_P(Input, ScriptedDrags,
                         ::testing::Values(DragCase{"DownTheScreen", {540, 1600}, {0, -200}, 30},
                                           DragCase{"UpAndRight", {540, 400}, {7, 300}, 3},
                                           DragCase{"TinyOverManyFrames", {10, 10}, {-1, 1}, 7},
                                           DragCase{"OneFrame", {0, 0}, {100, 0}, 1},
                                           DragCase{"LongOddSplit", {1079, 1919}, {-1000, -999}, 17},
                                           DragCase{"ThirdsOfAPixel", {300, 300}, {1, 2}, 3},
                                           DragCase{"Standstill", {5, 5}, {0, 0}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedInput, DragStartsWhereTheFingerIsAndKeepsTheTimingOnFaults) {
    Log log;
    log.SetCapture(true);
    Input input(&log);
    ScriptedInput script(input, &log);
    input.PointerDown(2, {100, 100});  // put down by someone else
    input.Poll(1.f / 60);

    // Without a start point the drag goes on from the finger's position: (100, 100) to (100, 150),
    // and the later one to (110, 150).
    script.Drag(2, {0, 50}, 2);
    script.Drag(4, {10, 10}, 3);  // not down: an error line, three frames pass
    script.Drag(2, {10, 0}, 0);   // zero frames: done in one, with an error line
    script.Wait(2);
    // 2 + 3 + 1 + 2: the faulty drags count as well.
    EXPECT_EQ(script.framesQueued(), 8);
    int frames = 0;
    while (!script.idle()) {
        script.Tick();
        input.Poll(1.f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(input.PointerPosition(2), Vec2(110, 150));
    EXPECT_FALSE(input.PointerPosition(4).has_value());
    ASSERT_EQ(log.Captured().size(), 2u);
    // This line comes first although its drag was queued second to last: the frame count is
    // checked on queueing, but whether a pointer is down only when its turn comes.
    EXPECT_EQ(log.Captured()[0].text, "scripted input: drag over 0 frames, done in one");
    EXPECT_EQ(log.Captured()[1].text, "scripted input: drag of pointer 4, which is not down");

    script.Tick();  // idle: nothing happens
    input.Poll(1.f / 60);
    // Finger 2 was never released, so it is still reported, as touch 0.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}
