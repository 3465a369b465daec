// The menu's turntable (the spin, the drags, the ball the shop chose) and its cloud band.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Prefs.h"
#include "game/scenery/RotateOnSwipe.h"
#include "game/scenery/TurntableBall.h"
#include "game/scenery/menuRotationScript.h"
#include "tests/game/scenery/SceneryRig.h"

using namespace rc;

namespace {

// The signed difference a - b of two angles, in (-180, 180].
float AngleGap(float a, float b) {
    // fmod keeps the sign of a - b and stays within 360 either way, so one correction is enough:
    // 350 becomes -10, and -180 becomes 180.
    float d = std::fmod(a - b, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

struct SwipeRow {
    const char* name;
    float timeScale;
    bool pressed;    // the finger is down from the first frame; otherwise the mouse only hovers
    float move;      // pixels moved sideways in each frame after the first
    int frames;      // frames after the first, at 1/60 s
    float yaw;       // degrees at the end
    bool autoAfter;  // AutoRot at the end
};

// At 1/60 s a frame the spin is 65/60 degrees; a move of 6 pixels reads "Mouse X" 0.6, which
// turns 0.6 / 60 x 200 = 2 degrees.
const SwipeRow kSwipes[] = {
    {"NoTouchSpinsSixtyFiveDegreesASecond", 1, false, 0, 59, 65, true},
    {"AHoveringMouseIsNoDrag", 1, false, 6, 59, 65, true},
    {"AFingerHeldStillKeepsTheSpin", 1, true, 0, 59, 65, true},
    // The spin still runs in the first drag frame, which already applies the drag.
    {"ADragToTheRightStopsTheSpinAndLowersTheYaw", 1, true, 6, 10, 2 * 65.f / 60 - 20, false},
    {"ADragToTheLeftRaisesTheYaw", 1, true, -6, 10, 2 * 65.f / 60 + 20, false},
    {"HalfTimeHalvesBothTurns", 0.5f, true, 6, 10, 65.f / 60 - 10, false},
    // A drag still ends the spin while time stands still, but nothing turns.
    {"TimeScaleZeroTurnsNothing", 0, true, 6, 10, 0, false},
    {"TimeScaleZeroStopsTheSpinToo", 0, false, 0, 59, 0, true},
};

std::string SwipeName(const ::testing::TestParamInfo<SwipeRow>& i) { return i.param.name; }

// r must come first, since input and swipe are taken from its engine. finger holds the absolute
// position in pixels: the input is given positions, so Move adds its step here and sends the sum.
struct SwipeRig {
    test::SceneryRig r;
    Input& input = *r.e.Service<Input>();
    game::RotateOnSwipe* swipe = r.Object("Turntable")->AddComponent<game::RotateOnSwipe>();
    Vec2 finger{540, 900};

    float yaw() const { return swipe->transform().eulerAngles().y; }
    void Press() { input.PointerDown(0, finger); }
    void Release() { input.PointerUp(0); }
    // The same sideways step goes in as a touch when pressed and as plain mouse motion otherwise,
    // which is how the hover row shows that motion alone is no drag.
    void Move(float dx, bool pressed) {
        finger.x += dx;
        if (pressed)
            input.PointerMove(0, finger);
        else
            input.MouseMove(finger);
    }
};

} // namespace

class TurntableSwipe : public ::testing::TestWithParam<SwipeRow> {};

// The first frame runs with no motion, so the drag has a position to start from and the spin has
// made one step. With 59 more frames the spin reaches 60 x 65 / 60 = 65 degrees. In the row for a
// drag to the right, two spin steps give 2.17 and ten drag frames take 20 away, ending at -17.83.
TEST_P(TurntableSwipe, TurnsByTheSpinAndTheDrag) {
    const SwipeRow& row = GetParam();
    SwipeRig rig;
    rig.r.e.time().timeScale = row.timeScale;
    if (row.pressed) rig.Press();
    rig.r.Frames(1);
    for (int i = 0; i < row.frames; ++i) {
        // The move is sent before the frame that reads it; the other way round, the last move
        // would not count.
        rig.Move(row.move, row.pressed);
        rig.r.Frames(1);
    }
    // The yaw may read 342.17 where the row says -17.83, so the two are compared by their gap.
    EXPECT_NEAR(AngleGap(rig.yaw(), row.yaw), 0, 1e-3) << rig.yaw();
    EXPECT_EQ(rig.swipe->AutoRot, row.autoAfter);
    EXPECT_NEAR(AngleGap(rig.swipe->rot.y, row.yaw), 0, 1e-3) << "rot holds the orientation it set";
}

INSTANTIATE_TEST_SUITE_P(Turntable, TurntableSwipe, ::testing::ValuesIn(kSwipes), SwipeName);

// A move of 30 pixels reads as 3 and turns 10 degrees. The 120 frames that follow are two seconds,
// in which a spin that came back would add 130 degrees, too far to pass for standing still.
TEST(Turntable, AfterTheFirstDragTheBallStaysWhereTheFingerLeftIt) {
    SwipeRig rig;
    rig.Press();
    rig.r.Frames(1);
    rig.Move(30, true);
    rig.r.Frames(1);
    rig.Release();
    rig.r.Frames(1);
    const float left = rig.yaw();
    rig.r.Frames(120);
    EXPECT_FALSE(rig.swipe->AutoRot);
    EXPECT_NEAR(AngleGap(rig.yaw(), left), 0, 1e-3);
}

// A turn about the world's up axis would also leave forward at the cosine of 65 degrees after one
// second, so that check alone proves little. Only a turn about the ball's own axis leaves up at
// world -x as well.
TEST(Turntable, TheSpinTurnsAboutTheBallsOwnUpAxis) {
    SwipeRig rig;
    rig.swipe->transform().SetEulerAngles(Vec3(0, 0, 90));  // lying on its side: own up is world -x
    rig.r.Frames(60);
    const Vec3 up = rig.swipe->transform().up();
    EXPECT_NEAR(up.x, -1, 1e-4);
    EXPECT_NEAR(glm::dot(rig.swipe->transform().forward(), Vec3(0, 0, 1)), std::cos(65 * kDegToRad), 1e-3);
}

// ---------------------------------------------------------------- the cloud band

namespace {

struct BandRow {
    const char* name;
    float timeScale;
    int frames;  // of 0.25 s: at 10 units a second the band moves 2.5 units a frame
    float x;     // the band's x, starting at 5 with a width of 20
};

// Eight frames move the band exactly 20, from 5 to -15, and it stays there because one width is
// not yet past. A ninth step would reach -17.5, so that frame ends at the start instead. The extra
// 2.5 is dropped, not carried over, so a round takes 9 frames and frame 18 ends at 5 again.
const BandRow kBands[] = {
    {"OneFrame", 1, 1, 2.5f},
    {"OneWidthAwayIsNotYetPast", 1, 8, -15},
    {"PastOneWidthItIsPutBack", 1, 9, 5},
    {"AndScrollsOnFromThere", 1, 10, 2.5f},
    {"EverySecondWidth", 1, 18, 5},
    {"TimeScaleZeroStandsStill", 0, 9, 5},
};

std::string BandName(const ::testing::TestParamInfo<BandRow>& i) { return i.param.name; }

// The scroller sits on an object of its own, apart from the band it moves; the error line in a
// later test names both.
game::menuRotationScript* Scroller(test::SceneryRig& r, GameObject* band) {
    auto* scroll = r.Object("Clouds")->AddComponent<game::menuRotationScript>();
    scroll->Cloud = band;
    return scroll;
}

// The collider serves only as a measure of the band's width and is switched off, so the width must
// be readable from a disabled collider. The default place has a different value on each axis, so a
// mix-up of axes shows.
GameObject* Band(test::SceneryRig& r, float width, Vec3 at = Vec3(5, 7, 30)) {
    GameObject* band = r.Object("Band", at);
    auto* measure = band->AddComponent<BoxCollider>();
    measure->size = Vec3(width, 1, 1);
    measure->SetEnabled(false);
    return band;
}

} // namespace

class CloudBand : public ::testing::TestWithParam<BandRow> {};

// Steps of 2.5 are exact in binary, so the strict comparison holds at the wrap. Height and depth
// are checked too, as putting the band back sets its place again.
TEST_P(CloudBand, ScrollsLeftAndWrapsAfterOneWidth) {
    test::SceneryRig r;
    GameObject* band = Band(r, 20);
    Scroller(r, band);
    r.e.time().timeScale = GetParam().timeScale;
    r.Frames(GetParam().frames, 0.25);
    EXPECT_FLOAT_EQ(band->transform().position().x, GetParam().x);
    EXPECT_FLOAT_EQ(band->transform().position().y, 7);
    EXPECT_FLOAT_EQ(band->transform().position().z, 30);
}

INSTANTIATE_TEST_SUITE_P(Turntable, CloudBand, ::testing::ValuesIn(kBands), BandName);

// By the end of this frame the band has already moved to 2.5, so a start of 5 proves that it was
// taken before the first step.
TEST(Turntable, TheBandMeasuresItsWidthAndStartAtStart) {
    test::SceneryRig r;
    GameObject* band = Band(r, 20);
    auto* scroll = Scroller(r, band);
    r.Frames(1, 0.25);
    EXPECT_FLOAT_EQ(scroll->repeatWidth, 20);
    EXPECT_EQ(scroll->startpos, Vec3(5, 7, 30));
}

// Four frames move 10 units, half the width, so the band is not put back and the distance shows
// the direction alone.
TEST(Turntable, ABandTurnedRoundScrollsAlongItsOwnLeft) {
    test::SceneryRig r;
    GameObject* band = Band(r, 20, Vec3(0));
    band->transform().SetEulerAngles(Vec3(0, 90, 0));  // own -x is world +z
    Scroller(r, band);
    r.Frames(4, 0.25);
    EXPECT_NEAR(band->transform().position().z, 10, 1e-4);
    EXPECT_NEAR(band->transform().position().x, 0, 1e-4);
}

// The band has no BoxCollider, so there is no width to wrap by. It must stay put and say why,
// naming both the scroller and the band.
TEST(Turntable, ABandWithNoMeasureStandsStillWithAnErrorLine) {
    test::SceneryRig r;
    GameObject* band = r.Object("Band", Vec3(5, 0, 0));
    Scroller(r, band);
    r.Frames(20, 0.25);
    EXPECT_FLOAT_EQ(band->transform().position().x, 5);
    EXPECT_TRUE(r.g.log.Contains(
        "menuRotationScript on 'Clouds': the band 'Band' has no box collider of some width; it does not scroll"));
}

// ---------------------------------------------------------------- the chosen ball

namespace {

// The document holds nothing but a name, for instance {"name":"Ball3"}. The instance made from it
// takes that name, which is how the tests tell which ball is under the spinner.
std::shared_ptr<const Prefab> BallTemplate(int index) {
    auto p = std::make_shared<Prefab>();
    p->doc = Json::parse(R"({"name":"Ball)" + std::to_string(index) + R"("})");
    p->file = "test ball";
    p->path = "Balls/Ball" + std::to_string(index);
    return p;
}

// A turntable with templates for the first `models` balls, a spinner, and a shop panel that
// covers it while active; the store is set before the first frame.
struct BallRig {
    test::SceneryRig r;
    game::Prefs prefs{r.e};
    GameObject* shop = r.Object("Shop");
    game::TurntableBall* table = nullptr;
    GameObject* spinner = nullptr;

    // Builds templates for balls 0 to models - 1, with the shop closed. No frame runs here, so a
    // test can still fill the store or open the shop before the turntable first looks.
    explicit BallRig(int models = 14) {
        shop->SetActive(false);
        GameObject* root = r.Object("Turntable");
        spinner = r.e.CreateObject("Spinner", &root->transform());
        table = root->AddComponent<game::TurntableBall>();
        for (int i = 0; i < models; ++i) table->Balls.push_back(BallTemplate(i));
        table->coveredBy.push_back(shop);
        table->spinner = &spinner->transform();
    }
    // The value 2 marks a ball as owned; any check of ownership in these tests goes through this
    // key.
    void Own(int ball) { prefs.SetInt("Ball" + std::to_string(ball), 2); }
    void Choose(int ball) { prefs.SetInt("ballSelected", ball); }
    // The ball shown under the spinner once the frame's destroys are done.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (Transform* child : spinner->transform().children()) names.push_back(child->gameObject().name);
        return names;
    }
    // Counts lines whose whole text is equal, so "turntable: ball 1" does not also count
    // "turntable: ball 11".
    int Lines(std::string_view text) const {
        int n = 0;
        for (const auto& line : r.g.log.Captured()) n += line.text == text;
        return n;
    }
};

struct ChoiceRow {
    const char* name;
    bool stored;  // "ballSelected" is in the store
    int chosen;
    bool owned;   // "Ball" + chosen holds 2
    int shown;
    const char* error;  // "" for none
};

// Being marked owned is not enough: balls 7 and 13 are refused although the rig has a template for
// each, so the refusal is not for want of a model. An empty store shows ball 0 with no error,
// although ball 0 is not marked owned either.
const ChoiceRow kChoices[] = {
    {"AFirstStartShowsBallZero", false, 0, false, 0, ""},
    {"AnOwnedBall", true, 4, true, 4, ""},
    {"TheLastBallForSale", true, 11, true, 11, ""},
    {"ABallNotOwned", true, 3, false, 0, "turntable: stored ballSelected 3 is not an owned ball; ball 0 is shown"},
    {"TheComingSoonBallMarkedOwned", true, 7, true, 0, "turntable: stored ballSelected 7 is not an owned ball; ball 0 is shown"},
    {"ABallNeverSoldMarkedOwned", true, 13, true, 0, "turntable: stored ballSelected 13 is not an owned ball; ball 0 is shown"},
    {"PastTheLastBall", true, 99, true, 0, "turntable: stored ballSelected 99 is not an owned ball; ball 0 is shown"},
    {"Negative", true, -1, false, 0, "turntable: stored ballSelected -1 is not an owned ball; ball 0 is shown"},
};

std::string ChoiceName(const ::testing::TestParamInfo<ChoiceRow>& i) { return i.param.name; }

} // namespace

class TurntableChoice : public ::testing::TestWithParam<ChoiceRow> {};

// Runs two frames, so that a ball line written on every frame would be counted twice and fail.
TEST_P(TurntableChoice, ShowsTheStoredOwnedBallElseBallZero) {
    const ChoiceRow& row = GetParam();
    BallRig rig;
    if (row.stored) rig.Choose(row.chosen);
    if (row.owned) rig.Own(row.chosen);
    rig.r.Frames(2);
    EXPECT_EQ(rig.table->shown(), row.shown);
    EXPECT_EQ(rig.Shown(), std::vector<std::string>{"Ball" + std::to_string(row.shown)});
    EXPECT_EQ(rig.Lines("turntable: ball " + std::to_string(row.shown)), 1);
    bool anyError = false;
    for (const auto& line : rig.r.g.log.Captured()) anyError |= line.level == LogLevel::Error;
    // A row that names an error needs that line exactly once; a row without one allows no line of
    // error level at all.
    if (*row.error)
        EXPECT_EQ(rig.Lines(row.error), 1);
    else
        EXPECT_FALSE(anyError);
}

INSTANTIATE_TEST_SUITE_P(Turntable, TurntableChoice, ::testing::ValuesIn(kChoices), ChoiceName);

// The choice is stored while the shop covers the turntable and must not show for three frames.
// Closing the shop then has to read it, swap the ball and unhide the spinner within a single
// frame.
TEST(Turntable, ABallChosenInTheShopShowsWhenTheShopCloses) {
    BallRig rig;
    rig.r.Frames(1);
    rig.shop->SetActive(true);
    rig.r.Frames(1);
    EXPECT_FALSE(rig.spinner->activeSelf()) << "hidden under the shop";
    rig.Own(5);
    rig.Choose(5);
    rig.r.Frames(3);
    EXPECT_EQ(rig.table->shown(), 0) << "the choice is read on return, not while the shop is open";
    rig.shop->SetActive(false);
    rig.r.Frames(1);
    EXPECT_TRUE(rig.spinner->activeSelf());
    EXPECT_EQ(rig.table->shown(), 5);
    EXPECT_EQ(rig.Shown(), std::vector<std::string>{"Ball5"}) << "the old ball is gone";
    EXPECT_EQ(rig.Lines("turntable: ball 5"), 1);
}

TEST(Turntable, ReturningWithTheSameChoiceKeepsTheBallAndSaysNothing) {
    BallRig rig;
    rig.Own(2);
    rig.Choose(2);
    rig.r.Frames(1);
    // Keeps the address of the ball's transform: comparing it after three returns shows that the
    // same object stayed, where a name would also match a rebuilt copy.
    const Transform* ball = rig.spinner->transform().children().front();
    for (int i = 0; i < 3; ++i) {
        rig.shop->SetActive(true);
        rig.r.Frames(1);
        rig.shop->SetActive(false);
        rig.r.Frames(1);
    }
    EXPECT_EQ(rig.spinner->transform().children().front(), ball);
    EXPECT_EQ(rig.Lines("turntable: ball 2"), 1);
}

// Each return reads the store again and finds the same bad 42, yet the log must hold one line and
// not four.
TEST(Turntable, ADamagedChoiceIsNamedOnceNotAtEveryReturn) {
    BallRig rig;
    rig.Choose(42);
    rig.r.Frames(1);
    for (int i = 0; i < 3; ++i) {
        rig.shop->SetActive(true);
        rig.r.Frames(1);
        rig.shop->SetActive(false);
        rig.r.Frames(1);
    }
    EXPECT_EQ(rig.Lines("turntable: stored ballSelected 42 is not an owned ball; ball 0 is shown"), 1);
}

// Here the shop is open before the turntable's first frame, so the spinner must be hidden from the
// start and not only when a closed shop opens.
TEST(Turntable, AMenuOpenedOnTheShopShowsTheBallOnlyWhenItCloses) {
    BallRig rig;
    rig.shop->SetActive(true);
    rig.r.Frames(1);
    EXPECT_FALSE(rig.spinner->activeSelf());
    rig.shop->SetActive(false);
    rig.r.Frames(1);
    EXPECT_TRUE(rig.spinner->activeSelf());
    EXPECT_EQ(rig.Shown(), std::vector<std::string>{"Ball0"});
}

// The rig has templates for balls 0 and 1 only. Ball 3 passes as an owned ball but has nothing to
// build from, so this fallback has an error line of its own, apart from the one for a bad choice.
TEST(Turntable, AnOwnedBallWithNoModelShowsBallZeroWithAnErrorLine) {
    BallRig rig(2);
    rig.Own(3);
    rig.Choose(3);
    rig.r.Frames(1);
    EXPECT_EQ(rig.table->shown(), 0);
    EXPECT_EQ(rig.Lines("turntable: no model for ball 3; ball 0 is shown"), 1);
}

// Even the fallback, ball 0, has no template here. The spinner stays empty, and the error is
// written once over two frames.
TEST(Turntable, NoModelsAtAllIsAnErrorLineNotACrash) {
    BallRig rig(0);
    rig.r.Frames(2);
    EXPECT_TRUE(rig.Shown().empty());
    EXPECT_EQ(rig.Lines("turntable: no ball models to show"), 1);
}
