/*
 * Checks how Input turns pointer events into touches and mouse state, one poll at a time. The main
 * test is driven by a table: each step feeds its events through Apply, polls once and compares the
 * touches with the expected list. The separate tests below it cover the single-touch setting, a
 * bad touch index and the mouse that follows pointer 0. Events fed between two polls are seen
 * together by the second one, so the place of each Poll call decides what a test proves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

using namespace rc;

namespace {

// What a front end feeds between two frames.
struct Feed {
    // The id is not used for 'c', and the position only for 'd' and 'm', so the table leaves them
    // out.
    char op;  // 'd' down, 'm' move, 'u' up, 'c' cancel all
    int id = 0;
    Vec2 at{0, 0};
};
// What one touch must look like after the poll; delta is the movement since the previous poll, in
// pixels.
struct Seen {
    int id;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};
// An empty feed is a frame without events, and an empty seen list demands that no touch is
// reported.
struct FrameStep {
    std::vector<Feed> feed;
    std::vector<Seen> seen;  // every touch of the frame, lowest id first
};
struct PhaseCase {
    const char* name;
    std::vector<FrameStep> frames;
};

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Canceled;

// Returns void because FAIL() leaves the function with a plain return. It ends only Apply, so the
// calling test runs on, already marked as failed.
void Apply(Input& in, const Feed& f) {
    switch (f.op) {
    case 'd': in.PointerDown(f.id, f.at); break;
    case 'm': in.PointerMove(f.id, f.at); break;
    case 'u': in.PointerUp(f.id); break;
    case 'c': in.CancelAll(); break;
    default: FAIL() << "bad op " << f.op;
    }
}

const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only for a value outside the enumerators; the text is used just in failure messages.
    return "?";
}

} // namespace

// Each PhaseCase runs with its own Input, so no finger carries over from one case to the next.
class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FramesReportPhasesPositionsAndDeltas) {
    Log log;
    log.SetCapture(true);
    Input input(&log);
    int frame = 0;
    for (const FrameStep& step : GetParam().frames) {
        ++frame;
        for (const Feed& f : step.feed) Apply(input, f);
        input.Poll(1.f / 60);
        // Fatal on purpose: the loop below indexes by the expected list, which makes sense only if
        // the counts agree.
        ASSERT_EQ(input.touchCount(), int(step.seen.size())) << "frame " << frame;
        for (size_t i = 0; i < step.seen.size(); ++i) {
            // The index is the place in the list, not the finger id. With fingers 1 and 3 down,
            // index 1 is finger 3.
            Touch t = input.GetTouch(int(i));
            const Seen& want = step.seen[i];
            SCOPED_TRACE("frame " + std::to_string(frame) + " touch " + std::to_string(i));
            EXPECT_EQ(t.fingerId, want.id);
            EXPECT_EQ(t.phase, want.phase) << PhaseName(t.phase) << " instead of " << PhaseName(want.phase);
            EXPECT_EQ(t.position, want.position);
            EXPECT_EQ(t.deltaPosition, want.delta);
        }
    }
    EXPECT_TRUE(log.Captured().empty());
}

// A finger shows one phase per poll, and events that don't fit wait. A press at (100, 100) with a
// move to (130, 100) gives Began with no delta, then Moved with (30, 0). After a lift, a new press
// of the same finger waits until Ended has been reported. Moves in one frame merge, even when they
// return to the start, which is Moved with zero delta. A cancel drops whatever still waits; a
// finger that was never reported vanishes without a Canceled touch.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(
        PhaseCase{"PressHoldRelease",
                  {{{{'d', 0, {100, 200}}}, {{0, B, {100, 200}, {0, 0}}}},
                   {{}, {{0, S, {100, 200}, {0, 0}}}},
                   {{{'u', 0}}, {{0, E, {100, 200}, {0, 0}}}},
                   {{}, {}}}},
        PhaseCase{"MoveGivesPixelDeltaThenStillness",
                  {{{{'d', 0, {100, 100}}}, {{0, B, {100, 100}, {0, 0}}}},
                   {{{'m', 0, {110, 95}}}, {{0, M, {110, 95}, {10, -5}}}},
                   {{{'m', 0, {110, 95}}}, {{0, S, {110, 95}, {0, 0}}}}}},
        PhaseCase{"SeveralMovesBetweenFramesAddUp",
                  {{{{'d', 0, {100, 100}}}, {{0, B, {100, 100}, {0, 0}}}},
                   {{{'m', 0, {105, 100}}, {'m', 0, {90, 140}}, {'m', 0, {120, 130}}}, {{0, M, {120, 130}, {20, 30}}}}}},
        PhaseCase{"ThereAndBackIsMovedWithZeroDelta",
                  {{{{'d', 0, {10, 10}}}, {{0, B, {10, 10}, {0, 0}}}},
                   {{{'m', 0, {30, 10}}, {'m', 0, {10, 10}}}, {{0, M, {10, 10}, {0, 0}}}}}},
        PhaseCase{"TapWithinOneFrameEndsInTheNext",
                  {{{{'d', 0, {5, 5}}, {'u', 0}}, {{0, B, {5, 5}, {0, 0}}}},
                   {{}, {{0, E, {5, 5}, {0, 0}}}},
                   {{}, {}}}},
        PhaseCase{"MoveRightAfterDownWaitsForTheNextFrame",
                  {{{{'d', 0, {100, 100}}, {'m', 0, {130, 100}}}, {{0, B, {100, 100}, {0, 0}}}},
                   {{}, {{0, M, {130, 100}, {30, 0}}}}}},
        PhaseCase{"MoveAndLiftInOneFrameKeepTheDelta",
                  {{{{'d', 0, {100, 100}}}, {{0, B, {100, 100}, {0, 0}}}},
                   {{{'m', 0, {100, 150}}, {'u', 0}}, {{0, E, {100, 150}, {0, 50}}}},
                   {{}, {}}}},
        PhaseCase{"LiftAndLandAgainIsANewTouchNextFrame",
                  {{{{'d', 0, {0, 0}}}, {{0, B, {0, 0}, {0, 0}}}},
                   {{{'u', 0}, {'d', 0, {50, 50}}, {'m', 0, {60, 50}}}, {{0, E, {0, 0}, {0, 0}}}},
                   {{}, {{0, B, {50, 50}, {0, 0}}}},
                   {{}, {{0, M, {60, 50}, {10, 0}}}}}},
        PhaseCase{"CancelReportsEveryFingerOnce",
                  {{{{'d', 0, {1, 1}}, {'d', 1, {2, 2}}}, {{0, B, {1, 1}, {0, 0}}, {1, B, {2, 2}, {0, 0}}}},
                   {{{'m', 1, {4, 2}}, {'c'}}, {{0, C, {1, 1}, {0, 0}}, {1, C, {4, 2}, {2, 0}}}},
                   {{}, {}}}},
        PhaseCase{"CancelDropsAFingerNotYetReported",
                  {{{{'d', 0, {1, 1}}}, {{0, B, {1, 1}, {0, 0}}}},
                   {{{'d', 1, {2, 2}}, {'c'}}, {{0, C, {1, 1}, {0, 0}}}},
                   {{}, {}}}},
        PhaseCase{"CancelDropsWaitingEvents",
                  {{{{'d', 0, {1, 1}}, {'m', 0, {9, 9}}, {'c'}}, {}},
                   {{}, {}}}},
        PhaseCase{"StrayEventsAreIgnoredAndASecondDownIsAMove",
                  {{{{'m', 5, {1, 1}}, {'u', 5}}, {}},
                   {{{'d', 5, {10, 10}}}, {{5, B, {10, 10}, {0, 0}}}},
                   {{{'d', 5, {20, 10}}}, {{5, M, {20, 10}, {10, 0}}}},
                   {{{'u', 5}, {'m', 5, {90, 90}}}, {{5, E, {20, 10}, {0, 0}}}},
                   {{}, {}}}},
        PhaseCase{"FingersComeLowestIdFirst",
                  {{{{'d', 3, {30, 30}}, {'d', 1, {10, 10}}}, {{1, B, {10, 10}, {0, 0}}, {3, B, {30, 30}, {0, 0}}}},
                   {{{'m', 3, {33, 30}}}, {{1, S, {10, 10}, {0, 0}}, {3, M, {33, 30}, {3, 0}}}},
                   {{{'u', 1}}, {{1, E, {10, 10}, {0, 0}}, {3, S, {33, 30}, {0, 0}}}},
                   {{}, {{3, S, {33, 30}, {0, 0}}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputTouches, MultiTouchOffReportsOnlyTheLowestFinger) {
    Input input;
    input.multiTouchEnabled = false;
    input.PointerDown(0, {100, 100});
    input.PointerDown(1, {500, 500});
    input.Poll(1.f / 60);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);

    input.PointerMove(0, {100, 120});
    input.PointerMove(1, {500, 900});
    input.Poll(1.f / 60);
    ASSERT_EQ(input.touchCount(), 1);
    // The delta is 120 - 100 = 20; the 400 px that finger 1 moved in the same frame do not show.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 20)) << "steering follows the one finger";

    // The first finger's release is still seen; then the other takes over with its own delta.
    input.PointerUp(0);
    input.PointerMove(1, {500, 910});
    input.Poll(1.f / 60);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // The hidden finger was tracked through the release frame, so its delta counts from 910 and is
    // 5, not the 415 since it landed.
    input.PointerMove(1, {500, 915});
    input.Poll(1.f / 60);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 5));

    input.multiTouchEnabled = true;  // takes effect at once: the state keeps every finger
    input.PointerDown(2, {1, 1});
    input.Poll(1.f / 60);
    // Fingers 1 and 2; finger 0 has ended.
    EXPECT_EQ(input.touchCount(), 2);
}

TEST(InputTouches, BadIndexGivesAnErrorLineAndAnEmptyTouch) {
    Log log;
    log.SetCapture(true);
    Input input(&log);
    input.PointerDown(0, {1, 1});
    input.Poll(1.f / 60);
    // With one touch the valid indices stop at 0, so 1 is the first bad one.
    Touch t = input.GetTouch(1);
    // An fingerId of -1 marks the empty touch, so a caller with a bad index gets a value that
    // matches no finger used here.
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].text, "input: GetTouch(1) with 1 touches");
}

TEST(InputMouse, PointerZeroIsTheMouse) {
    Input input;
    // Fed first, so that the mouse is shown to follow the pointer's id and not the order of
    // landing.
    input.PointerDown(1, {900, 900});  // a second finger moves no mouse
    input.PointerDown(0, {100, 100});
    input.Poll(1.f / 60);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_EQ(input.mousePosition(), Vec2(100, 100));
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.f) << "landing somewhere is no movement";

    input.PointerMove(0, {130, 80});
    input.PointerMove(1, {0, 0});
    input.Poll(1.f / 60);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // The axes give a tenth of the pixels moved: 130 - 100 = 30 becomes 3, and 80 - 100 = -20
    // becomes -2. The raw axis is scaled in the same way.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse Y"), -2.f);
    EXPECT_EQ(input.mousePosition(), Vec2(130, 80));

    // Must come before PointerUp, while pointer 0 still holds the mouse; the position then stays
    // at (130, 80).
    input.MouseMove({700, 700});  // hovering while the finger is down changes nothing
    input.PointerUp(0);
    input.Poll(1.f / 60);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(input.mousePosition(), Vec2(130, 80));

    // Measured from the last position the mouse really had, (130, 80), and not from the ignored
    // (700, 700): 10 px give 1.
    input.MouseMove({140, 90});
    input.Poll(1.f / 60);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.f) << "a hovering mouse moves the axes too";
    EXPECT_EQ(input.mousePosition(), Vec2(140, 90));
}
