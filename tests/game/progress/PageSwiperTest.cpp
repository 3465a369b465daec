/*
 * Checks how a row of pages follows a drag, turns or glides back on release, and keeps its dots
 * and arrow buttons in step with the current page. Pages builds the whole arrangement in code and
 * starts it with one frame. The tests then call the swiper's drag and arrow methods directly, and
 * one sends real pointer input through the engine. Page, dots and arrows change within the call,
 * while the row's position needs frames to reach its resting place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/progress/PageSwiper.h"
#include "tests/support/GameEngine.h"

using namespace rc;
using game::PageSwiper;

namespace {

// A swipe area on a 1080-pixel-wide headless screen (one pixel per canvas unit) with a row of
// pages that starts at x = 100, so the resting place is not the origin.
struct Pages {
    test::GameEngine g;
    Engine& e = *g.engine;
    PageSwiper* swiper = nullptr;
    Transform* row = nullptr;
    std::vector<GameObject*> dots;
    Button* previous = nullptr;  // the arrow controls
    Button* next = nullptr;

    explicit Pages(int total, int current = 1, float easing = 0.5f) {
        GameObject* canvas = e.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* area = e.CreateObject("SwipeArea", &canvas->transform());
        auto* rt = area->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->offsetMin = rt->offsetMax = {0, 0};
        area->AddComponent<DragHandler>();
        // Switched off while the swiper is added and filled in, so that it starts with its row,
        // page, dots and arrows already set once the area is switched on again below.
        area->SetActive(false);
        swiper = area->AddComponent<PageSwiper>();
        row = &e.CreateObject("Pages", &area->transform())->transform();
        row->SetLocalPosition({100, 20, 0});
        swiper->pageContainer = row;
        swiper->totalPages = total;
        swiper->currentPage = current;
        swiper->easing = easing;
        for (int p = 0; p < total; ++p) {
            dots.push_back(e.CreateObject("Dot" + std::to_string(p + 1), &canvas->transform()));
            swiper->sliderPanelDots.emplace_back(dots.back());
        }
        // Off the canvas: a control with no rectangle of its own would cover the swipe area.
        previous = e.CreateObject("Previous")->AddComponent<Button>();
        next = e.CreateObject("Next")->AddComponent<Button>();
        swiper->previousButton = &previous->gameObject();
        swiper->nextButton = &next->gameObject();
        area->SetActive(true);
        e.Frame(1.0 / 60);
    }
    // Gives the number of the one visible dot, counted from 1 like currentPage. No visible dot
    // gives -1 and more than one gives -2, which a third dot leaves as it is, so comparing with a
    // page number also proves that the other dots are hidden.
    int DotShown() const {
        int shown = -1;
        for (size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) + 1 : -2;
        return shown;
    }
    float X() const { return row->localPosition().x; }
};

struct SwipeCase {
    const char* name;
    int total;
    int page;
    float pressX;
    float liftX;
    int pageAfter;
    float restX;  // where the row comes to rest
};

class PageSwipes : public ::testing::TestWithParam<SwipeCase> {};

// For a press at 800 and a lift at 584 the finger went 216 left: the row is dragged from 100 to
// -116, the page turns, and the row rests at 100 - 1080 = -980. Cases starting on page 2 or 3 also
// begin at x = 100, because the row's place at start belongs to the starting page.
TEST_P(PageSwipes, TurnOrGlideBack) {
    const SwipeCase& c = GetParam();
    Pages p(c.total, c.page);
    p.swiper->DragTo(c.pressX, c.liftX);
    EXPECT_FLOAT_EQ(p.X(), 100 - (c.pressX - c.liftX)) << "the row follows the finger";
    p.swiper->DragEnded(c.pressX, c.liftX);
    EXPECT_EQ(p.swiper->currentPage, c.pageAfter);
    EXPECT_EQ(p.DotShown(), c.pageAfter);
    EXPECT_FLOAT_EQ(p.swiper->panelLocation.x, c.restX);
    test::Frames(p.e, 40);  // past the 0.5 s glide
    EXPECT_FLOAT_EQ(p.X(), c.restX);
    EXPECT_FLOAT_EQ(p.row->localPosition().y, 20) << "only x moves";
}

// 20 % of 1080 pixels is 216.
INSTANTIATE_TEST_SUITE_P(
    Threshold, PageSwipes,
    ::testing::Values(SwipeCase{"LeftBelowThresholdGlidesBack", 3, 1, 800, 585, 1, 100},
                      SwipeCase{"LeftAtThresholdTurns", 3, 1, 800, 584, 2, 100 - 1080},
                      SwipeCase{"LeftAboveThresholdTurns", 3, 1, 900, 100, 2, 100 - 1080},
                      SwipeCase{"RightBelowThresholdGlidesBack", 3, 2, 300, 515, 2, 100},
                      SwipeCase{"RightAtThresholdTurns", 3, 2, 300, 516, 1, 100 + 1080},
                      SwipeCase{"RightAboveThresholdTurns", 3, 3, 100, 1000, 2, 100 + 1080},
                      SwipeCase{"LeftOnTheLastPageStays", 3, 3, 1000, 100, 3, 100},
                      SwipeCase{"RightOnTheFirstPageStays", 3, 1, 100, 1000, 1, 100},
                      SwipeCase{"OnePageNeverTurns", 1, 1, 1000, 0, 1, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageSwiper, StartShowsOnlyTheCurrentPagesDotAndRestsWhereTheRowIs) {
    Pages p(4, 3);
    EXPECT_EQ(p.DotShown(), 3);
    EXPECT_EQ(p.swiper->panelLocation, Vec3(100, 20, 0));
}

TEST(PageSwiper, TheGlideEasesAndLandsExactlyOnTheEnd) {
    Pages p(2, 1, 0.5f);
    p.swiper->DragTo(900, 600);  // 300 to the left
    p.swiper->DragEnded(900, 600);
    // The first step is taken as the glide starts; 14 frames of 1/60 s later it is half over,
    // and 3e^2 - 2e^3 is 0.5 there: half the way.
    test::Frames(p.e, 14);
    // The glide runs from where the finger left the row, -200, to -980, so half way is -590. Three
    // frames later 18 of its 30 steps are done, and the row is near -705.
    const float from = 100 - 300, to = 100 - 1080;
    EXPECT_NEAR(p.X(), from + (to - from) * 0.5f, 1.0f);
    test::Frames(p.e, 3);
    EXPECT_GT(p.X(), to) << "still on its way";
    test::Frames(p.e, 20);
    EXPECT_FLOAT_EQ(p.X(), to);
}

TEST(PageSwiper, NoGlideTimeLandsAtOnce) {
    Pages p(2, 1, 0.f);
    p.swiper->DragEnded(900, 100);
    // No frame has run since the release, so with an easing time of 0 the row must be placed
    // within DragEnded itself.
    EXPECT_FLOAT_EQ(p.X(), 100 - 1080);
}

TEST(PageSwiper, AFingerTakingHoldStopsTheGlide) {
    Pages p(3, 1);
    p.swiper->DragEnded(900, 100);
    test::Frames(p.e, 5);
    p.swiper->OnBeginDrag();
    p.swiper->DragTo(500, 500);
    const float held = p.X();
    // The glide was stopped about 6 steps into its 30. Ten more frames would still fall inside it,
    // so a glide left running would move the row away from the held position.
    test::Frames(p.e, 10);
    EXPECT_FLOAT_EQ(p.X(), held) << "the old glide no longer writes the row";
}

TEST(PageSwiper, ArrowsTurnOnePageAndStopAtTheEnds) {
    Pages p(2, 1);
    p.swiper->PreviousPage();
    EXPECT_EQ(p.swiper->currentPage, 1);
    p.swiper->NextPage();
    // This press comes while the first glide is still running and must be refused: otherwise the
    // page would become 3 or the row would end a second width further left.
    p.swiper->NextPage();
    EXPECT_EQ(p.swiper->currentPage, 2);
    EXPECT_EQ(p.DotShown(), 2);
    test::Frames(p.e, 40);
    EXPECT_FLOAT_EQ(p.X(), 100 - 1080);
    p.swiper->PreviousPage();
    test::Frames(p.e, 40);
    EXPECT_EQ(p.swiper->currentPage, 1);
    EXPECT_FLOAT_EQ(p.X(), 100);
}

TEST(PageSwiper, EaseIsSmoothstepClamped) {
    struct Case {
        float t, e;
    };
    // At 0.25 the curve gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Inputs below 0 and above 1 stay
    // at the ends instead of following the cubic.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{1, 1}, Case{3, 1}})
        EXPECT_FLOAT_EQ(PageSwiper::Ease(c.t), c.e) << c.t;
}

TEST(PageSwiper, ARealSwipeOverTheAreaTurnsThePage) {
    Pages p(2, 1);
    Input& in = *p.e.Service<Input>();
    in.PointerDown(0, {900, 960});
    p.e.Frame(1.0 / 60);
    in.PointerMove(0, {600, 960});
    p.e.Frame(1.0 / 60);
    in.PointerMove(0, {500, 960});
    p.e.Frame(1.0 / 60);
    // The offset is counted from the press at 900, not from the previous move: 900 - 500 = 400.
    // That is past the 216 pixel threshold, so lifting turns the page.
    EXPECT_FLOAT_EQ(p.X(), 100 - 400) << "following the finger";
    in.PointerUp(0);
    test::Frames(p.e, 40);
    EXPECT_EQ(p.swiper->currentPage, 2);
    EXPECT_FLOAT_EQ(p.X(), 100 - 1080);
}

// The arrows look and act disabled where there is no page their way, however the page was
// reached: at start, by an arrow, by a swipe.
struct ArrowCase {
    const char* name;
    int total;
    int page;         // at start
    const char* how;  // then: "next", "previous", "swipeLeft" (to the next page), "swipeRight", "" (nothing)
    int pageAfter;
    // Previous is pressable on pages above 1 and next on pages below the total, so a single page
    // leaves both shut.
    bool previousPressable, nextPressable;
};

class PageArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(PageArrows, PressableOnlyTowardsAPage) {
    const ArrowCase& c = GetParam();
    Pages p(c.total, c.page);
    const std::string how = c.how;
    if (how == "next") p.swiper->NextPage();
    if (how == "previous") p.swiper->PreviousPage();
    if (how == "swipeLeft") p.swiper->DragEnded(900, 300);
    if (how == "swipeRight") p.swiper->DragEnded(300, 900);
    // Fatal, because the arrow states below mean nothing on another page. No frame runs after the
    // action, so the arrows must be updated in the same call.
    ASSERT_EQ(p.swiper->currentPage, c.pageAfter);
    EXPECT_EQ(p.previous->interactable, c.previousPressable);
    EXPECT_EQ(p.next->interactable, c.nextPressable);
}

INSTANTIATE_TEST_SUITE_P(
    PageSwiper, PageArrows,
    ::testing::Values(ArrowCase{"FirstOfTwoAtStart", 2, 1, "", 1, false, true}, ArrowCase{"LastOfTwoAtStart", 2, 2, "", 2, true, false},
                      ArrowCase{"MiddleOfThree", 3, 2, "", 2, true, true}, ArrowCase{"OnePageOnly", 1, 1, "", 1, false, false},
                      ArrowCase{"NextArrowToTheLast", 2, 1, "next", 2, true, false},
                      ArrowCase{"PreviousArrowToTheFirst", 3, 2, "previous", 1, false, true},
                      ArrowCase{"SwipeToTheLast", 2, 1, "swipeLeft", 2, true, false},
                      ArrowCase{"SwipeBackToTheFirst", 3, 2, "swipeRight", 1, false, true},
                      ArrowCase{"SwipePastTheLastKeepsIt", 2, 2, "swipeLeft", 2, true, false}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

} // namespace
