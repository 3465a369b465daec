/*
 * Feeds key events into Input and checks what the axis and key queries return after each poll.
 * Events gather between polls, and Poll turns them into held, pressed and released states and
 * moves the smoothed axes by the time it is given. Overrides are the exception: they show at once,
 * without a poll. Unknown names and keys read as zero or not held and are logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

using namespace rc;

namespace {

constexpr float kFrame = 1.f / 60;

struct RawAxisCase {
    const char* name;
    std::vector<Key> held;
    float horizontal;
    float vertical;
};

} // namespace

class KeyAxes : public ::testing::TestWithParam<RawAxisCase> {};

TEST_P(KeyAxes, RawAxesFromHeldKeys) {
    Input input;
    for (Key k : GetParam().held) input.KeyDown(k);
    input.Poll(kFrame);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), GetParam().vertical);
}

// Keys on the same side count once, so Left with A gives -1 and not -2, while opposite keys cancel
// to 0.
INSTANTIATE_TEST_SUITE_P(Input, KeyAxes,
                         ::testing::Values(RawAxisCase{"None", {}, 0, 0},
                                           RawAxisCase{"Right", {Key::Right}, 1, 0},
                                           RawAxisCase{"D", {Key::D}, 1, 0},
                                           RawAxisCase{"LeftAndA", {Key::Left, Key::A}, -1, 0},
                                           RawAxisCase{"LeftAndRightCancel", {Key::Left, Key::Right}, 0, 0},
                                           RawAxisCase{"Up", {Key::Up}, 0, 1},
                                           RawAxisCase{"W", {Key::W}, 0, 1},
                                           RawAxisCase{"SAndLeft", {Key::S, Key::Left}, -1, -1},
                                           RawAxisCase{"SpaceIsNoAxis", {Key::Space, Key::Escape}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputAxes, SmoothedAxisRisesFallsAndSnapsOnAFlip) {
    Input input;
    input.KeyDown(Key::Right);
    input.Poll(kFrame);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.05f, 1e-6f);  // 3 per second
    // At 0.05 a poll, 20 polls reach 1; these 30 on top of the first show that the value is
    // clamped there.
    for (int i = 0; i < 30; ++i) input.Poll(kFrame);
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.f) << "held long enough, it sits at 1";

    input.KeyUp(Key::Right);
    // The fall has the same rate as the rise: 10 polls of 0.05 bring 1 down to 0.5, while the raw
    // axis is already 0.
    for (int i = 0; i < 10; ++i) input.Poll(kFrame);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.f);

    input.KeyDown(Key::Left);
    input.Poll(kFrame);
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-6f) << "a flip starts from 0, not from +0.5";

    // Real seconds, not game seconds: a zero-length poll changes nothing.
    input.Poll(0);
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-6f);
}

// Both events arrive before a single poll. The release is held over to the second poll, so a quick
// tap still gives one frame as pressed and held, then one as released.
TEST(InputKeys, TapWithinOneFrameIsSeenDownThenUp) {
    Input input;
    input.KeyDown(Key::Space);
    input.KeyUp(Key::Space);
    input.Poll(kFrame);
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
    input.Poll(kFrame);
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    input.Poll(kFrame);
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST(InputKeys, RepeatsOfAHeldKeyAreIgnoredAndBackIsEscape) {
    Input input;
    // Back and Escape share one state in both directions: pressed as Back it reads as Escape, and
    // the release below is seen through Back.
    input.KeyDown(Key::Back);
    input.Poll(kFrame);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    input.KeyDown(Key::Escape);  // keyboard auto-repeat
    input.Poll(kFrame);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    input.ReleaseAllKeys();
    input.Poll(kFrame);
    EXPECT_TRUE(input.GetKeyUp(Key::Back));
    EXPECT_FALSE(input.GetKey(Key::Back));
}

TEST(InputAxes, UnknownNamesReadZeroWithOneErrorLine) {
    Log log;
    log.SetCapture(true);
    Input input(&log);
    input.KeyDown(Key::Right);
    input.Poll(kFrame);
    EXPECT_EQ(input.GetAxis("Jump"), 0.f);
    // The smoothed and raw queries share the record of reported names, so asking for Jump through
    // both gives one line.
    EXPECT_EQ(input.GetAxisRaw("Jump"), 0.f);
    EXPECT_EQ(input.GetAxis("horizontal"), 0.f) << "names are exact";
    EXPECT_EQ(input.GetAxis(""), 0.f);
    std::vector<std::string> lines;
    for (const auto& l : log.Captured()) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"input: unknown axis 'Jump'", "input: unknown axis 'horizontal'",
                                                "input: unknown axis ''"}));

    // A key value outside the known set is logged and ignored, and asking for it reads as not
    // held.
    input.KeyDown(static_cast<Key>(99));
    EXPECT_TRUE(log.Contains("input: unknown key 99"));
    EXPECT_FALSE(input.GetKey(static_cast<Key>(99)));
}

TEST(InputAxes, OverrideWinsUntilCleared) {
    Log log;
    log.SetCapture(true);
    Input input(&log);
    input.KeyDown(Key::Up);
    input.Poll(kFrame);
    input.SetAxisOverride("Vertical", -0.25f);
    input.SetAxisOverride("Throttle", 0.5f);  // a bot may hold a name of its own
    // The override replaces both the smoothed and the raw value, and the raw one is not rounded to
    // -1, 0 or 1.
    EXPECT_EQ(input.GetAxis("Vertical"), -0.25f);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), -0.25f);
    EXPECT_EQ(input.GetAxis("Throttle"), 0.5f);
    input.ClearAxisOverride("Vertical");
    // Up has been held all along, so clearing the override brings its 1 back without another poll.
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.f);
    // Throttle is no built-in axis, yet reading it logs nothing while an override supplies its
    // value.
    EXPECT_TRUE(log.Captured().empty());
}
