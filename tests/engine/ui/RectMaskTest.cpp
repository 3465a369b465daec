// A RectMask cuts what lies under it to its rectangle, for touches (here) and for drawing
// (tests/engine/render/UiLayoutPaintTest.cpp): a row of tiles sliding in a card.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui/UiTestWorld.h"

using namespace rc;
using test::Box;

namespace {

// A backdrop over the whole screen, a card at x 100..600 masking its tiles, and a tile that
// hangs out of the card's right side (screen x 500..900, y 300..500).
struct MaskedRow {
    test::UiWorld w;
    GameObject* backdrop = nullptr;
    GameObject* card = nullptr;
    GameObject* tile = nullptr;
    MaskedRow() {
        GameObject* canvas = w.MakeCanvas();
        backdrop = w.ImageAt("Backdrop", canvas, Box(0, 0, 1080, 1920));
        card = w.Element("Card", canvas, Box(100, 100, 600, 600));
        card->AddComponent<RectMask>();
        tile = w.ImageAt("Tile", card, Box(400, 200, 800, 400));
        w.Frame();
    }
    const UiElement& Of(const GameObject* go) const {
        for (const UiElement& e : w.ui->elements())
            if (e.object.get() == go) return e;
        static const UiElement none;
        ADD_FAILURE() << "not laid out";
        return none;
    }
};

struct MaskHit {
    const char* name;
    Vec2 pixel;
    const char* hit;  // the object's name
};

const MaskHit kMaskHits[] = {
    {"TileInsideTheCard", {550, 350}, "Tile"},
    {"TileOutsideTheCard", {650, 350}, "Backdrop"},
    {"CardBesideTheTile", {300, 350}, "Backdrop"},
    {"OnTheCardsRightEdge", {600, 350}, "Backdrop"},  // rectangles are half open
    {"JustInsideTheRightEdge", {599.5f, 350}, "Tile"},
};

class RectMaskHits : public ::testing::TestWithParam<MaskHit> {};

TEST_P(RectMaskHits, TouchesMeetOnlyThePartInsideTheMask) {
    MaskedRow r;
    GameObject* hit = r.w.ui->HitTest(GetParam().pixel);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Ui, RectMaskHits, ::testing::ValuesIn(kMaskHits), [](const auto& info) { return std::string(info.param.name); });

TEST(RectMask, ItsSubtreeCarriesItsRectangleAndTheRestNone) {
    MaskedRow r;
    EXPECT_FALSE(r.Of(r.backdrop).clipped);
    const UiElement& tile = r.Of(r.tile);
    EXPECT_TRUE(tile.clipped);
    EXPECT_EQ(tile.rect, (Rect{500, 300, 400, 200})) << "the layout itself is not cut";
    EXPECT_EQ(tile.clip, (Rect{100, 100, 500, 500}));
    EXPECT_EQ(tile.drawClip, tile.clip);
}

// A mask inside a mask cuts to what both cover; a tile wholly outside is cut to nothing.
TEST(RectMask, NestedMasksCutToTheirOverlap) {
    MaskedRow r;
    GameObject* inner = r.w.Element("Inner", r.card, Box(300, -50, 700, 250));  // screen 400..800, 50..350
    inner->AddComponent<RectMask>();
    GameObject* deep = r.w.ImageAt("Deep", inner, Box(0, 0, 400, 300));
    GameObject* away = r.w.ImageAt("Away", r.card, Box(600, 0, 700, 100));  // screen 700..800: right of the card
    r.w.Frame();
    EXPECT_EQ(r.Of(deep).clip, (Rect{400, 100, 200, 250}));
    EXPECT_TRUE(r.Of(away).clip.Intersection(r.Of(away).rect).empty());
    EXPECT_EQ(r.w.ui->HitTest({650, 150}), r.backdrop) << "outside the outer mask";
    EXPECT_EQ(r.w.ui->HitTest({500, 150}), deep);
}

// A card growing in (a group's drawn scale) cuts what it draws to its drawn size, while
// touches keep to the laid-out one, as for every other element.
TEST(RectMask, TheDrawnCutFollowsTheDrawnCard) {
    MaskedRow r;
    r.card->AddComponent<UiGroup>()->scale = 0.5f;
    r.w.Frame();
    const UiElement& tile = r.Of(r.tile);
    EXPECT_EQ(tile.clip, (Rect{100, 100, 500, 500}));
    EXPECT_EQ(tile.drawClip, (Rect{225, 225, 250, 250}));
}

} // namespace
