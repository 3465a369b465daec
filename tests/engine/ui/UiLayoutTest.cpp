/*
 * Pins down layout and hit testing: where an element ends up in screen pixels for a given screen,
 * canvas scale and chain of placements, and which object a point then meets. Apart from the pure
 * scale table, the tests build a small tree, run a Frame so that the layout pass happens, and then
 * ask UiSystem for rectangles or hits. Sizes are in reference pixels, on a 1080x1920 screen with
 * the origin at the lower left, and the canvas scale turns them into screen pixels.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "tests/engine/ui/UiTestWorld.h"

using namespace rc;
using test::Box;
using test::Placement;

namespace {

struct RectCase {
    const char* name;
    Vec2 screen;
    float match;
    Placement panel;    // under the canvas
    Placement element;  // under the panel
    Rect expected;      // the element, screen pixels
};

// A placement lists the lower and upper anchors, the offsets from them, the pivot, the scale and a
// displacement. Anchors are fractions of the parent. kTopRight200x100 pins both anchors to the
// upper right corner and reaches back 200 and 100, so on the reference screen it starts at 1080 -
// 200 = 880 and 1920 - 100 = 1820.
const Placement kFill{};
const Placement kCentred100{{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}};
const Placement kMargins20{{0, 0}, {1, 1}, {20, 20}, {-20, -20}};
const Placement kTopRight200x100{{1, 1}, {1, 1}, {-200, -100}, {0, 0}};
const Placement kHalfScaledPanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -200}, {200, 200}, {0.5f, 0.5f}, {0.5f, 0.5f}};
const Placement kLowerLeftQuarter{{0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
const Placement kDoubledFromCorner{{0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0}, {2, 2}};
const Placement kInverted{{0, 0}, {0, 0}, {300, 300}, {200, 200}};
const Placement kShiftedPanel{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {100, -50}};
const Placement kShiftedAndDoubled{{0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0}, {2, 2}, {10, 20}};

// The blend of the two ratios is geometric: at 2160x960 the width asks for 2 and the height for
// 0.5, and a match of 0.5 gives 1, where a plain average would give 1.25. A displacement is not
// multiplied by the element's own scale: 100 + 10 gives 110 for kShiftedAndDoubled, which is
// scaled by 2. Inverted offsets give an empty rectangle at the lower offset, not a flipped one.
const RectCase kRects[] = {
    {"CentredAtReference", {1080, 1920}, 0, kFill, kCentred100, {490, 910, 100, 100}},
    {"CentredAtHalf", {540, 960}, 0, kFill, kCentred100, {245, 455, 50, 50}},
    {"StretchedAtReference", {1080, 1920}, 0, kFill, kMargins20, {20, 20, 1040, 1880}},
    {"StretchedAtHalf", {540, 960}, 0, kFill, kMargins20, {10, 10, 520, 940}},
    {"CornerAtReference", {1080, 1920}, 0, kFill, kTopRight200x100, {880, 1820, 200, 100}},
    {"CornerAtTwoThirds", {720, 1280}, 0, kFill, kTopRight200x100, {586.6667f, 1213.3333f, 133.3333f, 66.6667f}},
    {"LandscapeMatchWidth", {1920, 1080}, 0, kFill, kCentred100, {871.1111f, 451.1111f, 177.7778f, 177.7778f}},
    {"LandscapeMatchHeight", {1920, 1080}, 1, kFill, kCentred100, {931.875f, 511.875f, 56.25f, 56.25f}},
    {"BlendCancelsOut", {2160, 960}, 0.5f, kFill, kCentred100, {1030, 430, 100, 100}},
    {"StretchInLandscapeByHeight", {1920, 1080}, 1, kFill, kMargins20, {11.25f, 11.25f, 1897.5f, 1057.5f}},
    {"ChildOfScaledPanel", {1080, 1920}, 0, kHalfScaledPanel, kLowerLeftQuarter, {440, 860, 100, 100}},
    {"ChildOfScaledPanelAtHalf", {540, 960}, 0, kHalfScaledPanel, kLowerLeftQuarter, {220, 430, 50, 50}},
    {"ScaledAboutItsPivot", {1080, 1920}, 0, kFill, kDoubledFromCorner, {100, 100, 200, 200}},
    {"InvertedOffsetsAreEmpty", {1080, 1920}, 0, kFill, kInverted, {300, 300, 0, 0}},
    {"ChildOfDisplacedPanel", {1080, 1920}, 0, kShiftedPanel, kCentred100, {590, 860, 100, 100}},
    {"ChildOfDisplacedPanelAtHalf", {540, 960}, 0, kShiftedPanel, kCentred100, {295, 430, 50, 50}},
    {"DisplacedThenScaledAboutItsPivot", {1080, 1920}, 0, kFill, kShiftedAndDoubled, {110, 120, 200, 200}},
    {"PanelCornerThenCentred", {1080, 1920}, 0, kTopRight200x100, kCentred100, {930, 1820, 100, 100}},
};

} // namespace

class UiRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(UiRects, ScreenRectOfTheElement) {
    const RectCase& c = GetParam();
    test::UiWorld w(c.screen);
    GameObject* canvas = w.MakeCanvas(c.match);
    GameObject* panel = w.Element("Panel", canvas, c.panel);
    GameObject* element = w.Element("Element", panel, c.element);
    w.Frame();
    auto r = w.ui->ScreenRect(*element);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r->y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r->width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r->height, c.expected.height, 1e-3f);
    EXPECT_EQ(w.ui->ScreenRect(*canvas), (Rect{0, 0, c.screen.x, c.screen.y})) << "a canvas covers the screen";
}

INSTANTIATE_TEST_SUITE_P(Ui, UiRects, ::testing::ValuesIn(kRects), [](const auto& info) { return std::string(info.param.name); });

namespace {

// Reference pixels; the test runs each point at 1080x1920 and at 540x960.
struct HitCase {
    const char* name;
    Vec2 point;
    const char* expected;  // "" for none
};

// The points belong to the tree built in the test below. Right, at 300..700, is made after Left,
// at 100..500, so it wins where they overlap. RightChild is placed relative to Right and covers
// 350..450 on the canvas.
const HitCase kHits[] = {
    {"OnlyLeft", {200, 200}, "Left"},
    {"OverlapGoesToTheLaterSibling", {320, 320}, "Right"},
    {"SharedEdgeBelongsToTheRightOne", {500, 450}, "Right"},
    {"ChildOverItsParent", {400, 400}, "RightChild"},
    {"ParentAroundItsChild", {600, 600}, "Right"},
    {"NothingThere", {50, 50}, ""},
    {"BackgroundIsNoRaycastTarget", {540, 1400}, ""},
    {"TextIsNoRaycastTarget", {100, 1100}, ""},
    {"ImageWithRaycastOff", {900, 200}, ""},
    {"ControlWithoutImage", {900, 1600}, "ButtonOnly"},
    {"ChildOfInactivePanel", {900, 900}, ""},
    {"HigherCanvasOnTop", {540, 1850}, "Banner"},
};

} // namespace

class UiHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(UiHits, TopmostRaycastTarget) {
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(540, 960)}) {
        test::UiWorld w(screen);
        // The overlay canvas is made first: its sorting order, not its age, puts it on top.
        GameObject* overlay = w.MakeCanvas(0, "Overlay");
        overlay->GetComponent<Canvas>()->sortingOrder = 5;
        w.ImageAt("Banner", overlay, Box(0, 1800, 1080, 1920));
        GameObject* canvas = w.MakeCanvas();
        // TopStrip also covers y 1850 and belongs to the canvas made later, so the Banner case
        // fails if the age of the canvases decides.
        w.ImageAt("TopStrip", canvas, Box(0, 1780, 1080, 1920));
        w.ImageAt("Background", canvas, test::Placement{}, false);
        w.ImageAt("Left", canvas, Box(100, 100, 500, 500));
        GameObject* right = w.ImageAt("Right", canvas, Box(300, 300, 700, 700));
        w.ImageAt("RightChild", right, Box(50, 50, 150, 150));
        w.Element("Label", canvas, Box(0, 1000, 200, 1200))->AddComponent<Text>()->text = "Coins";
        w.ImageAt("NoRay", canvas, Box(800, 100, 1000, 300), false);
        w.Element("ButtonOnly", canvas, Box(800, 1500, 1000, 1700))->AddComponent<Button>();
        GameObject* hiddenPanel = w.Element("HiddenPanel", canvas, test::Placement{});
        w.ImageAt("Inner", hiddenPanel, Box(800, 800, 1000, 1000));
        hiddenPanel->SetActive(false);
        // Full-screen and the last sibling: if inactive objects were hit, it would cover
        // everything else on this canvas.
        w.ImageAt("HiddenCover", canvas, test::Placement{})->SetActive(false);
        w.Frame();
        // Both screens have the reference shape, so one factor, 1 or 0.5, serves x and y.
        GameObject* hit = w.ui->HitTest(GetParam().point * (screen.x / 1080));
        EXPECT_EQ(hit ? hit->name : "", GetParam().expected) << "screen " << screen.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Ui, UiHits, ::testing::ValuesIn(kHits), [](const auto& info) { return std::string(info.param.name); });

// hiddenItem ends up as the last item of the third panel, which stays hidden until the end. The
// shown panel counts 51 elements, itself and its 50 items, plus 1 for the canvas. A hidden object
// has no rectangle until a layout pass has met it active.
TEST(UiLayout, HiddenPanelsAreNotLaidOutUntilShown) {
    test::UiWorld w;
    GameObject* canvas = w.MakeCanvas();
    std::vector<GameObject*> panels;
    GameObject* hiddenItem = nullptr;
    for (int p = 0; p < 3; ++p) {
        GameObject* panel = w.Element("Panel", canvas, test::Placement{});
        for (int i = 0; i < 50; ++i) hiddenItem = w.ImageAt("Item", panel, Box(0, 0, 10, 10));
        if (p > 0) panel->SetActive(false);
        panels.push_back(panel);
    }
    w.Frame();
    EXPECT_EQ(w.ui->elements().size(), 1u + 51u) << "the canvas and the one shown panel";
    EXPECT_FALSE(w.ui->ScreenRect(*hiddenItem).has_value());
    panels[2]->SetActive(true);
    w.Frame();
    EXPECT_EQ(w.ui->ScreenRect(*hiddenItem), (Rect{0, 0, 10, 10}));
}

TEST(UiLayout, ChangesOfAFrameAreLaidOutForItsDrawing) {
    test::UiWorld w;
    GameObject* canvas = w.MakeCanvas();
    GameObject* box = w.Element("Box", canvas, Box(0, 0, 10, 10));
    w.Frame();
    box->GetComponent<RectTransform>()->SetSizeDelta({30, 40});
    w.Frame();
    // The centre of 0..10 is 5; taking off half of 30 and half of 40 gives -10 and -15.
    EXPECT_EQ(w.ui->ScreenRect(*box), (Rect{-10, -15, 30, 40})) << "resized about the centre pivot";
    box->GetComponent<RectTransform>()->SetAnchoredPosition({100, 200});
    w.input->screenSize = {540, 960};
    w.Frame();
    // The pivot goes to 100, 200, so the box starts at 85, 180 in reference pixels; the new screen
    // size, taken up in the same frame, halves it all.
    EXPECT_EQ(w.ui->ScreenRect(*box), (Rect{42.5f, 90, 15, 20}));
}

TEST(UiLayout, DestroyedCanvasAndElementsLeaveTheLayout) {
    test::UiWorld w;
    GameObject* canvas = w.MakeCanvas();
    GameObject* box = w.ImageAt("Box", canvas, Box(0, 0, 100, 100));
    w.Frame();
    ASSERT_EQ(w.ui->HitTest({50, 50}), box);
    w.engine.Destroy(box);
    // No frame has run since the layout, so HitTest has to notice by itself that the object is
    // gone.
    EXPECT_EQ(w.ui->HitTest({50, 50}), nullptr) << "not even before the next pass";
    w.engine.Destroy(canvas);
    w.Frame(2);
    EXPECT_TRUE(w.ui->elements().empty());
}

TEST(UiLayout, CanvasBuiltBeforeTheServiceIsPickedUp) {
    Log log;
    // Goes without UiWorld, since the canvas must exist before InstallUi runs and the engine must
    // have no Input.
    Engine engine(test::CapturingConfig(log));
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    InstallUi(engine);
    test::Frames(engine, 1);
    EXPECT_EQ(engine.Service<UiSystem>()->ScreenRect(*canvas), (Rect{0, 0, 1080, 1920})) << "no Input: the reference screen";
}

TEST(UiLayout, TweenedTransformMovesWhatIsDrawnAndHit) {
    test::UiWorld w;
    InstallTweens(w.engine);
    GameObject* coin = w.ImageAt("Coin", w.MakeCanvas(), Box(0, 0, 100, 100));
    // The 30 frames cover the half second of the tween. The target is a displacement added to the
    // anchored place, so the lower left corner goes from 0, 0 to 500, 1000 although the pivot is
    // the centre.
    w.engine.Service<TweenSystem>()->MoveLocal(coin->transform(), {500, 1000, 0}, 0.5f, Ease::OutQuad);
    w.Frame(30);
    EXPECT_EQ(w.ui->ScreenRect(*coin), (Rect{500, 1000, 100, 100}));
    EXPECT_EQ(w.ui->HitTest({550, 1050}), coin);
    EXPECT_EQ(w.ui->HitTest({50, 50}), nullptr);
}

TEST(UiLayout, LocalPositionAtPutsThePivotOnTheScreenPixel) {
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(540, 960)}) {
        test::UiWorld w(screen);
        Placement halfPanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -200}, {200, 200}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}};
        GameObject* panel = w.Element("Panel", w.MakeCanvas(), halfPanel);
        // The pivot is the coin's lower left corner, so the x and y of its rectangle are the
        // pivot's place on the screen.
        GameObject* coin = w.ImageAt("Coin", panel, Placement{{0, 0}, {0, 0}, {0, 0}, {60, 60}, {0, 0}});
        w.Frame();
        // The answer undoes the canvas scale and the panel's shift and scale. On the reference
        // screen the panel starts at 470, 900 and one of its units is 0.5 pixels, so the position
        // is (300 - 470) / 0.5 = -340 and (700 - 900) / 0.5 = -400.
        auto at = w.ui->LocalPositionAt(*coin, {300, 700});
        ASSERT_TRUE(at.has_value());
        coin->transform().SetLocalPosition(*at);
        w.Frame();
        ASSERT_TRUE(w.ui->ScreenRect(*coin).has_value());
        EXPECT_NEAR(w.ui->ScreenRect(*coin)->x, 300, 1e-3f) << "screen " << screen.x;
        EXPECT_NEAR(w.ui->ScreenRect(*coin)->y, 700, 1e-3f);
        EXPECT_FALSE(w.ui->LocalPositionAt(w.recorder->gameObject(), {0, 0}).has_value());
    }
}

struct CanvasScaleCase {
    const char* name;
    Vec2 screen;
    bool expand;
    float scale;
    // PrintToStringParamName turns this output into the test's name, so each name must be unique
    // and hold just letters, digits or underscores.
    friend void PrintTo(const CanvasScaleCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasScale : public ::testing::TestWithParam<CanvasScaleCase> {};

// Matched by width, a landscape screen leaves the 1080x1920 layout a third of its height, and
// its top and bottom rows run into each other; expanded, the layout keeps its height and
// widens instead.
TEST_P(CanvasScale, ByTheWidthOrSoTheWholeReferenceFits) {
    const CanvasScaleCase& c = GetParam();
    Canvas canvas;
    // Expanded, the scale is the smaller of the two ratios: for the tablet 1536 / 1080 is about
    // 1.42 and 2048 / 1920 about 1.07, so the height decides.
    canvas.expand = c.expand;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         testing::Values(CanvasScaleCase{"ReferenceByWidth", {1080, 1920}, false, 1},
                                         CanvasScaleCase{"ReferenceExpanded", {1080, 1920}, true, 1},
                                         CanvasScaleCase{"TallPhoneExpandedByWidth", {1080, 2400}, true, 1},
                                         CanvasScaleCase{"HalfSizeExpanded", {540, 960}, true, 0.5f},
                                         CanvasScaleCase{"LandscapeByWidth", {1080, 607.5f}, false, 1},
                                         CanvasScaleCase{"LandscapeExpandedByHeight", {1080, 607.5f}, true, 607.5f / 1920},
                                         CanvasScaleCase{"TabletExpandedByHeight", {1536, 2048}, true, 2048.f / 1920}),
                         testing::PrintToStringParamName());

TEST(UiLayout, AnExpandedCanvasKeepsATopBarApartOnALandscapeScreen) {
    test::UiWorld w({1080, 607.5f});
    GameObject* canvas = w.MakeCanvas();
    canvas->GetComponent<Canvas>()->expand = true;
    // At scale 1 the coins would end at x 420 and the ribbon would start at 540 - 215 = 325, on
    // top of them. Expanded, the scale is 607.5 / 1920, about 0.316, so the coins end near 133 and
    // the ribbon runs from about 472 to 608.
    test::Placement left{{0, 1}, {0, 1}, {20, -140}, {420, -20}};
    test::Placement right{{1, 1}, {1, 1}, {-170, -170}, {-20, -20}};
    test::Placement middle{{0.5f, 1}, {0.5f, 1}, {-215, -150}, {215, 0}};
    GameObject* coins = w.Element("Coins", canvas, left);
    GameObject* pause = w.Element("Pause", canvas, right);
    GameObject* level = w.Element("Level", canvas, middle);
    w.Frame();
    const Rect a = *w.ui->ScreenRect(*coins), b = *w.ui->ScreenRect(*level), c = *w.ui->ScreenRect(*pause);
    EXPECT_LT(a.x + a.width, b.x) << "the coins clear the level ribbon";
    EXPECT_LT(b.x + b.width, c.x) << "the ribbon clears the pause button";
    EXPECT_NEAR(c.y + c.height, 607.5f - 20 * 607.5f / 1920, 1e-2f) << "at the top, scaled by the height";
}
