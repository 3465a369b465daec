/*
 * Steps HurdlesAnimation in an engine with no scene: each test sets the component's public fields
 * before the first frame, runs frames, then reads the transform back. The one-time turn and the
 * bob follow game time, so a pause holds them, while the spins and the sideways drift step per
 * rendered frame and go on. The last two tests tag the object "open2" and check which ball is
 * copied under it: the one at the static PlayerHolder::playerIndex or, with that at -1, the one in
 * the stored preferences.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"
#include "game/scenery/HurdlesAnimation.h"
#include "tests/game/scenery/SceneryRig.h"

using namespace rc;
using game::HurdlesAnimation;

namespace {

float Yaw(const GameObject& go) { return go.transform().eulerAngles().y; }

// The shortest signed difference of two angles, so 390 and 30 read the same.
float AngleGap(float a, float b) { return std::remainder(a - b, 360.f); }

struct TurnRow {
    const char* name;
    float startYaw;
    float rotateAngle;
    float speed;      // degrees per second
    float endYaw;     // as the yaw reads, in [0, 360)
    int framesTurning; // quarter-second frames after the first in which the yaw still changes
};

// Ends of the one-time turn, on quarter-second frames (exact sums). A target past 360 or below
// 0 is where the yaw comparison would have turned for ever; counting the turned angle ends
// there too. The start step turns once; the frame after the last step sets the target exactly.
const TurnRow kTurns[] = {
    {"NoTurnEndsAtOnce", 40, 0, 90, 40, 0},
    {"QuarterTurnUp", 10, 90, 90, 100, 3},
    {"QuarterTurnDown", 100, -90, 90, 10, 3},
    {"PastThreeSixtyEnds", 300, 90, 90, 30, 3},
    {"BelowZeroEnds", 30, -90, 90, 300, 3},
    {"OvershootIsTakenBack", 0, 100, 90, 100, 5},
    {"MoreThanOneWholeTurn", 0, 450, 180, 90, 9},
};

// GoogleTest builds the test's name from this string, so row names must be unique and hold only
// letters, digits and underscores.
std::string TurnName(const ::testing::TestParamInfo<TurnRow>& i) { return i.param.name; }

// Member order matters: go is made by r and h is added to go, so r must come first. The height of
// 10 is there for the bob test, which shows that the bob does not start from it.
struct HurdleRig {
    test::SceneryRig r;
    GameObject* go = r.Object("Hurdle", Vec3(0, 10, 0));
    HurdlesAnimation* h = go->AddComponent<HurdlesAnimation>();
};

} // namespace

class HurdleTurn : public ::testing::TestWithParam<TurnRow> {};

// QuarterTurnUp moves 90 x 0.25 = 22.5 degrees a frame, so the start step and 3 more frames make
// 90. OvershootIsTakenBack reaches 112.5 at frame 4, and frame 5 brings it back to 100.
TEST_P(HurdleTurn, EndsAtItsTargetAtTheFrameExpected) {
    const TurnRow& row = GetParam();
    HurdleRig rig;
    rig.go->transform().SetEulerAngles(Vec3(0, row.startYaw, 0));
    rig.h->y_movement = true;
    rig.h->rotateAngle = row.rotateAngle;
    rig.h->yRotationSpeed = row.speed;
    rig.r.Frames(1, 0.25);  // the start step turns once
    int frames = 0;
    float last = Yaw(*rig.go);
    // Runs for 100 s and does not stop when the yaw settles. Each change overwrites frames, so a
    // turn that started again or never ended would show as a larger count.
    for (int f = 1; f <= 400; ++f) {
        rig.r.Frames(1, 0.25);
        float now = Yaw(*rig.go);
        if (std::abs(AngleGap(now, last)) > 1e-4f) frames = f;
        last = now;
    }
    EXPECT_EQ(frames, row.framesTurning);
    EXPECT_NEAR(AngleGap(last, row.endYaw), 0, 1e-3);
    // Compared as a gap, so a target kept as 390 and one kept as 30 both pass.
    EXPECT_NEAR(AngleGap(rig.h->finalAngle, row.endYaw), 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(HurdlesAnimation, HurdleTurn, ::testing::ValuesIn(kTurns), TurnName);

// At 1/60 s a frame the turn makes 1.5 degrees a step and needs 60 steps for its 90. After 30
// frames it is still under way at about 45, so the pause falls in the middle of it.
TEST(HurdlesAnimation, TheTurnStandsStillWhilePausedAndGoesOnAfter) {
    HurdleRig rig;
    rig.h->y_movement = true;
    rig.h->rotateAngle = 90;
    rig.h->yRotationSpeed = 90;
    rig.r.Frames(30);
    float half = Yaw(*rig.go);
    rig.r.Pause(true);
    rig.r.Frames(300);
    EXPECT_FLOAT_EQ(Yaw(*rig.go), half);
    rig.r.Pause(false);
    rig.r.Frames(1);
    EXPECT_NEAR(Yaw(*rig.go), half + 1.5f, 1e-3) << "one frame's step, no jump";
}

TEST(HurdlesAnimation, BobOverwritesTheHeightOnTheSharedClock) {
    HurdleRig rig;
    rig.h->y_movement = true;
    rig.h->_Amplitude = 2;
    float low = 1e9f, high = -1e9f;
    // Seven seconds cover more than one period of the sine, 2 pi or about 6.28 s, so both the top
    // and the bottom are passed whatever the phase at the start.
    for (int i = 0; i < 60 * 7; ++i) {
        rig.r.Frames(1);
        float y = rig.go->transform().position().y;
        low = std::min(low, y);
        high = std::max(high, y);
        // The height is checked against the engine's absolute game time, not time since the object
        // was made, so hurdles of equal amplitude move in step.
        ASSERT_FLOAT_EQ(y, 2 * static_cast<float>(std::sin(rig.r.e.time().time)));
    }
    EXPECT_NEAR(low, -2, 1e-3) << "from height 10 it bobs about 0";
    EXPECT_NEAR(high, 2, 1e-3);
}

TEST(HurdlesAnimation, WhilePausedSpinsAndDriftsGoOnAndTheBobStands) {
    HurdleRig rig;
    rig.h->y_rotate = true;
    rig.h->rotationSpeed = 2;
    rig.h->x_movement = true;
    rig.h->y_movement = true;
    rig.h->PerFrameMovement = 0.5f;
    rig.h->_Amplitude = 3;
    // Half a second in, the bob stands at 3 x sin(0.5), about 1.44. Away from zero, a bob that
    // fell back to its middle would be noticed.
    rig.r.Frames(30);
    Vec3 before = rig.go->transform().position();
    float yaw = Yaw(*rig.go);
    rig.r.Pause(true);
    rig.r.Frames(10);
    Vec3 after = rig.go->transform().position();
    // Ten paused frames at 0.5 a frame give 5, and the spin at 2 degrees a frame gives 20.
    EXPECT_FLOAT_EQ(after.x, before.x + 5) << "drift is per rendered frame";
    EXPECT_FLOAT_EQ(after.y, before.y) << "the bob follows game time";
    EXPECT_NEAR(Yaw(*rig.go), yaw + 20, 1e-3);
}

// Rotations about different axes do not commute, and 30 degrees a step is large enough for a wrong
// order to show after one frame.
TEST(HurdlesAnimation, ThreeSpinFlagsTurnInTheOrderXYZ) {
    HurdleRig rig;
    rig.h->x_rotate = rig.h->y_rotate = rig.h->z_rotate = true;
    rig.h->rotationSpeed = 30;
    rig.r.Frames(1);
    Transform expected(*rig.go);
    expected.Rotate(Vec3(30, 0, 0));
    expected.Rotate(Vec3(0, 30, 0));
    expected.Rotate(Vec3(0, 0, 30));
    Quat q = rig.go->transform().localRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means
    // equal.
    EXPECT_NEAR(std::abs(glm::dot(q, expected.localRotation())), 1, 1e-5);
}

TEST(HurdlesAnimation, AnOpen2ObjectShowsTheChosenBall) {
    HurdleRig rig;
    GameObject* holder = rig.r.Object("Balls");
    // Each ball gets its own height and red value, so the copy can be told from the others by more
    // than its name.
    for (int i = 0; i < 3; ++i) {
        GameObject* ball = rig.r.e.CreateObject("Ball" + std::to_string(i), &holder->transform());
        ball->transform().SetLocalPosition(Vec3(0, 0.5f * i, 0));
        ball->AddComponent<MeshRenderer>()->color = Color(0.1f * i, 0, 0, 1);
    }
    int kept = game::PlayerHolder::playerIndex;
    game::PlayerHolder::playerIndex = 2;
    rig.go->tag = "open2";
    rig.h->balls = holder;
    rig.r.Frames(1);
    // Put back before the first ASSERT, which leaves the test when it fails: the index is static
    // and would carry the 2 into later tests.
    game::PlayerHolder::playerIndex = kept;
    ASSERT_EQ(rig.go->transform().childCount(), 1u);
    GameObject& copy = rig.go->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy.name, "Ball2");
    // The hurdle stands at height 10 and the ball at 1, so a copy that had kept its world place
    // would read -9 here.
    EXPECT_EQ(copy.transform().localPosition(), Vec3(0, 1, 0));
    ASSERT_NE(copy.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetComponent<MeshRenderer>()->color.x, 0.2f);
}

struct StoredChoiceRow {
    const char* name;
    int stored;     // "ballSelected" in the store
    bool owned;     // its "Ball" + index key holds 2
    const char* shown;
};

// With no ball handed over by the shop since the app started, the pedestal shows the stored
// choice when it is an owned ball, else ball 0.
const StoredChoiceRow kStoredChoices[] = {
    {"OwnedStoredBall", 2, true, "Ball2"},
    {"NotOwnedFallsBackToBallZero", 2, false, "Ball0"},
    {"OutOfRangeFallsBackToBallZero", 40, true, "Ball0"},
};

class HurdleStoredChoice : public ::testing::TestWithParam<StoredChoiceRow> {};

// The store is filled before the first frame because the component picks its ball within it. In
// the out-of-range row the key for ball 40 is marked owned, yet the holder has only balls 0 to 2:
// being owned is not enough.
TEST_P(HurdleStoredChoice, ShowsTheStoredBallWhenNoneWasHandedOver) {
    const StoredChoiceRow& row = GetParam();
    HurdleRig rig;
    GameObject* holder = rig.r.Object("Balls");
    for (int i = 0; i < 3; ++i) rig.r.e.CreateObject("Ball" + std::to_string(i), &holder->transform());
    game::Prefs prefs(rig.r.e);
    prefs.SetInt(game::StoredKeys::ballSelected, row.stored);
    if (row.owned) prefs.SetInt(game::Prefs::Composite(game::StoredKeys::BallPrefix, row.stored), game::StoredKeys::kBallOwned);
    int kept = game::PlayerHolder::playerIndex;
    // With -1 no ball counts as handed over, which sends the choice to the store.
    game::PlayerHolder::playerIndex = -1;
    rig.go->tag = "open2";
    rig.h->balls = holder;
    rig.r.Frames(1);
    game::PlayerHolder::playerIndex = kept;
    ASSERT_EQ(rig.go->transform().childCount(), 1u);
    EXPECT_EQ(rig.go->transform().GetChild(0)->gameObject().name, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, HurdleStoredChoice, ::testing::ValuesIn(kStoredChoices),
                         [](const auto& info) { return std::string(info.param.name); });
