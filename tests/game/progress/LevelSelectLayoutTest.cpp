// The shipped level select laid out headless at the window shapes a desktop player opens:
// whatever the shape, the pages show inside their card only (resting, turned and mid-swipe),
// and the arrows cannot be pressed where there is no page to turn to.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/progress/PageSwiper.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/GameEngine.h"
#include "tests/support/WindowShapes.h"

namespace {

using namespace rc;

constexpr const char* kCard = "Canvas/Levels/Card";
constexpr float kSlack = 0.5f;  // screen pixels of rounding

using test::WindowShape;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

class LevelSelectLayout : public ::testing::TestWithParam<WindowShape> {
protected:
    test::GameEngine game;
    Engine& e = *game.engine;
    UiSystem* ui = nullptr;
    game::PageSwiper* swiper = nullptr;
    Vec2 screen = GetParam().screen;

    void SetUp() override {
        ASSERT_TRUE(e.scenes().LoadNow("Main Menu")) << game.FirstLine();
        e.Service<Input>()->screenSize = screen;
        e.FindPath("Canvas/Levels")->SetActive(true);
        test::Frames(e, 180);  // past the start-up touch blocker; the card has grown into place
        ui = e.Service<UiSystem>();
        GameObject* area = e.FindPath(std::string(kCard) + "/SwipeArea");
        ASSERT_NE(area, nullptr);
        swiper = area->GetComponent<game::PageSwiper>();
        ASSERT_NE(swiper, nullptr);
        ASSERT_GE(swiper->totalPages, 2);
    }
    Rect Card() const { return *ui->ScreenRect(*e.FindPath(kCard)); }
    // The page ("Page2") an element lies on, or "" for one on no page.
    std::string PageOf(size_t index) const {
        const auto elements = ui->elements();
        for (int i = static_cast<int>(index); i >= 0; i = elements[static_cast<size_t>(i)].parent) {
            const std::string& name = elements[static_cast<size_t>(i)].object->name;
            if (name.rfind("Page", 0) == 0 && name != "Pages") return name;
        }
        return "";
    }
    // What of an element shows on the screen: its rectangle cut to the screen and its masks.
    Rect Shown(const UiElement& el) const {
        Rect r = el.drawRect.Intersection(Rect{0, 0, screen.x, screen.y});
        return el.clipped ? r.Intersection(el.drawClip) : r;
    }
    // Every element on a page shows inside the card, whole if it is on page `whole` and not at
    // all if it is on another page (0: any part of any page may show, inside the card).
    void ExpectPages(int whole, const char* when) const {
        const Rect card = Card();
        const auto elements = ui->elements();
        int seen = 0;
        for (size_t i = 0; i < elements.size(); ++i) {
            const std::string page = PageOf(i);
            if (page.empty() || page == elements[i].object->name) continue;
            const Rect shown = Shown(elements[i]);
            const std::string what = page + "/" + elements[i].object->name + " " + when;
            ++seen;
            EXPECT_TRUE(shown.empty() || Inside(shown, card)) << what << " shows outside the card";
            if (whole == 0) continue;
            const bool current = page == "Page" + std::to_string(whole);
            if (current) {
                EXPECT_EQ(shown, elements[i].drawRect) << what << " is cut";
            } else {
                EXPECT_TRUE(shown.empty()) << what << " shows on page " << whole;
            }
        }
        EXPECT_GT(seen, 8) << "the tiles were laid out";
    }
    // Taps on page `whole`'s tiles reach them; taps where another page's tiles lie do not.
    void ExpectTaps(int whole) const {
        const auto elements = ui->elements();
        const Rect shown{0, 0, screen.x, screen.y};
        for (size_t i = 0; i < elements.size(); ++i) {
            const std::string& name = elements[i].object->name;
            if (name.rfind("Level", 0) != 0 || PageOf(i).empty()) continue;
            const Vec2 middle = elements[i].rect.center();
            if (!shown.Contains(middle)) continue;
            GameObject* hit = ui->HitTest(middle);
            const bool onTile = hit == elements[i].object.get() || (hit && hit->transform().parent() == &elements[i].object->transform());
            EXPECT_EQ(onTile, PageOf(i) == "Page" + std::to_string(whole)) << PageOf(i) << "/" << name;
        }
    }
    bool Pressable(const char* arrow) const {
        return e.FindPath(std::string(kCard) + "/" + arrow)->GetComponent<Button>()->interactable;
    }
};

TEST_P(LevelSelectLayout, TheFirstPageAloneShowsAndOnlyTheNextArrowPresses) {
    ExpectPages(1, "on page 1");
    ExpectTaps(1);
    EXPECT_FALSE(Pressable("Previous")) << "nothing before the first page";
    EXPECT_TRUE(Pressable("Next"));
}

TEST_P(LevelSelectLayout, MidSwipeThePagesShowOnlyInsideTheCard) {
    const float width = GetParam().screen.x;
    for (float share : {0.25f, 0.5f, 0.75f}) {
        swiper->DragTo(width * 0.9f, width * (0.9f - share));
        ui->Layout(e);
        ExpectPages(0, ("a swipe of " + std::to_string(share) + " of the width").c_str());
    }
}

TEST_P(LevelSelectLayout, TheLastPageTurnedToShowsAloneAndOnlyThePreviousArrowPresses) {
    for (int p = 1; p < swiper->totalPages; ++p) swiper->NextPage();
    test::Frames(e, 60);  // past the glide
    ExpectPages(swiper->totalPages, "on the last page");
    ExpectTaps(swiper->totalPages);
    EXPECT_TRUE(Pressable("Previous"));
    EXPECT_FALSE(Pressable("Next")) << "nothing after the last page";
    swiper->PreviousPage();
    test::Frames(e, 60);
    EXPECT_TRUE(Pressable("Next"));
}

// A window turned on its side (or resized) while a later page shows: that page stays in the
// card, whole, and the next turn lands on a page too.
TEST_P(LevelSelectLayout, ATurnedToPageStaysInPlaceWhenTheWindowChangesShape) {
    swiper->NextPage();
    test::Frames(e, 60);
    screen = {GetParam().screen.y, GetParam().screen.x * 1.25f};
    e.Service<Input>()->screenSize = screen;
    test::Frames(e, 2);
    ExpectPages(2, "after the window changed shape");
    ExpectTaps(2);
    swiper->PreviousPage();
    test::Frames(e, 60);
    ExpectPages(1, "turned back after the change");
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelSelectLayout, ::testing::ValuesIn(test::kWindowShapes), test::WindowShapeName);

} // namespace
