// The renderer's side of the UI layer: laid-out images and texts are painted where the layout
// put them; texts outside any canvas fall back to the stack at the top left.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace rc {
namespace {

class UiLayoutPaint : public ::testing::Test {
protected:
    UiLayoutPaint() {
        renderer = &world.engine.AddService(std::make_unique<NullRenderer>());
        GameObject* canvas = world.MakeCanvas();
        world.ImageAt("Panel", canvas, test::Box(100, 200, 400, 600))->GetComponent<Image>()->color = Color(1, 0, 0, 1);
        auto* title = world.Element("Title", canvas, test::Box(0, 1700, 1080, 1900))->AddComponent<Text>();
        title->text = "HELLO";
        title->alignment = TextAlignment::MiddleCenter;
        world.engine.CreateObject("Loose")->AddComponent<Text>()->text = "Loose";
    }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font.Load(test::ContentFontFile(), error)) << error;
    }

    test::UiWorld world;
    NullRenderer* renderer = nullptr;
    FontAtlas font;
};

TEST_F(UiLayoutPaint, AllOfTheUiIsOneDrawAndOnlyLooseTextsStack) {
    world.Frame();
    const RenderStats& s = renderer->lastFrame();
    EXPECT_EQ(s.labels, 2);
    EXPECT_EQ(s.uiImages, 1);
    EXPECT_EQ(s.drawCalls, 1);
    ASSERT_EQ(renderer->drawList().labels().size(), 1u);
    EXPECT_EQ(renderer->drawList().labels()[0].text, "Loose");
}

TEST_F(UiLayoutPaint, ElementsLandAtTheirLayoutRectanglesScaledToTheWindow) {
    world.Frame();
    std::vector<TextVertex> out;
    UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), renderer->drawList().labels(), font, {540, 960}, out);
    ASSERT_EQ(out.size(), 6u + 5 * 6 + 5 * 6);  // the panel, HELLO, Loose

    // Layout pixels (origin bottom left) halved onto the window (origin top left).
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (size_t i = 0; i < 6; ++i) {
        left = std::min(left, out[i].position.x);
        right = std::max(right, out[i].position.x);
        top = std::min(top, out[i].position.y);
        bottom = std::max(bottom, out[i].position.y);
        EXPECT_EQ(out[i].color, Color(1, 0, 0, 1));
    }
    EXPECT_FLOAT_EQ(left, 50);
    EXPECT_FLOAT_EQ(right, 200);
    EXPECT_FLOAT_EQ(top, 660);
    EXPECT_FLOAT_EQ(bottom, 860);

    // HELLO is centred in its strip: the strip's centre is x 270, y (1920 - 1800) / 2.
    Vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = 6; i < 36; ++i) {
        lo = glm::min(lo, out[i].position);
        hi = glm::max(hi, out[i].position);
    }
    EXPECT_NEAR((lo.x + hi.x) / 2, 270, 4);
    EXPECT_NEAR((lo.y + hi.y) / 2, 60, 8);

    // Loose stacks at the top left margin.
    for (size_t i = 36; i < out.size(); ++i) EXPECT_GE(out[i].position.x, UiPainter::kMargin * 0.5f - 2);
    EXPECT_LT(out[36].position.x, 60);
}

// Spaces at a line's end are not part of what is centred or set to the right: "WATCH \n 1000"
// centres each word as "WATCH\n 1000" would. Spaces before a word still move it.
TEST_F(UiLayoutPaint, SpacesAtALinesEndDoNotMoveItOffItsPlace) {
    Text* title = world.engine.Find("Title")->GetComponent<Text>();
    auto paint = [&](const std::string& text, TextAlignment alignment) {
        title->text = text;
        title->alignment = alignment;
        world.Frame();
        std::vector<TextVertex> out;
        UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), {}, font, {540, 960}, out);
        return out;
    };
    for (TextAlignment alignment : {TextAlignment::MiddleCenter, TextAlignment::MiddleRight, TextAlignment::MiddleLeft}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        const auto bare = paint("WATCH\n1000", alignment);
        const auto spaced = paint("WATCH   \n1000 ", alignment);
        ASSERT_EQ(spaced.size(), bare.size());
        for (size_t i = 0; i < bare.size(); ++i) EXPECT_NEAR(spaced[i].position.x, bare[i].position.x, 1e-3f) << i;
    }
    const auto bare = paint("1000", TextAlignment::MiddleLeft);
    const auto indented = paint("  1000", TextAlignment::MiddleLeft);
    ASSERT_EQ(indented.size(), bare.size());
    EXPECT_GT(indented[6].position.x, bare[6].position.x + 5);  // after the panel's quad
}

// A group (a panel mid-transition) scales what it draws, text sizes too, and fades its colours.
TEST_F(UiLayoutPaint, AGroupScalesItsTextAndFadesItsColours) {
    auto glyphBox = [&](std::span<const TextVertex> v) {
        Vec2 lo(1e9f), hi(-1e9f);
        for (const TextVertex& t : v) lo = glm::min(lo, t.position), hi = glm::max(hi, t.position);
        return hi - lo;
    };
    auto paint = [&] {
        world.Frame();
        std::vector<TextVertex> out;
        UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), {}, font, {540, 960}, out);
        return out;
    };
    const std::vector<TextVertex> plain = paint();
    auto* group = world.engine.Find("Title")->AddComponent<UiGroup>();
    group->scale = 0.5f;
    group->alpha = 0.25f;
    const std::vector<TextVertex> scaled = paint();
    ASSERT_EQ(plain.size(), 6u + 5 * 6);
    ASSERT_EQ(scaled.size(), plain.size());
    const Vec2 full = glyphBox({plain.data() + 6, 30}), half = glyphBox({scaled.data() + 6, 30});
    EXPECT_NEAR(half.x, full.x / 2, 1);
    EXPECT_NEAR(half.y, full.y / 2, 1);
    EXPECT_FLOAT_EQ(scaled[6].color.w, plain[6].color.w * 0.25f);
    EXPECT_EQ(scaled[0].color, plain[0].color) << "the panel outside the group is as it was";
}

// Neighbouring images of one sprite (a row of round buttons) are one draw, not one each.
TEST_F(UiLayoutPaint, NeighbouringImagesOfOneSpriteShareADraw) {
    InstallRenderSettings(world.engine);  // the sprite loader
    GameObject* canvas = world.engine.Find("Canvas");
    for (int i = 0; i < 3; ++i)
        world.ImageAt("Round", canvas, test::Box(100.f + 200 * i, 1000, 250.f + 200 * i, 1150))->GetComponent<Image>()->sprite = "Sprites/ButtonRound";
    world.Frame();
    std::vector<TextVertex> out;
    std::vector<UiDrawRange> ranges;
    UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), {}, font, {540, 960}, out, &renderer->drawList(), &ranges);
    int spriteDraws = 0;
    for (const UiDrawRange& r : ranges) spriteDraws += r.sprite != nullptr;
    EXPECT_EQ(spriteDraws, 1);
    EXPECT_EQ(ranges.size(), 2u) << "the panel and HELLO first, then the three buttons";
}

TEST_F(UiLayoutPaint, HiddenPanelsAreNotPainted) {
    world.engine.Find("Panel")->SetActive(false);
    world.Frame();
    EXPECT_EQ(renderer->lastFrame().uiImages, 0);
    std::vector<TextVertex> out;
    UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), renderer->drawList().labels(), font, {540, 960}, out);
    EXPECT_EQ(out.size(), 5u * 6 + 5 * 6);
}

// A blocker that only swallows touches (an image of alpha 0 over the whole screen) is left
// out of the painting, where it would blend nothing over every pixel, and still takes touches.
TEST_F(UiLayoutPaint, ASeeThroughBlockerIsNotPaintedButStillTakesTouches) {
    GameObject* canvas = world.engine.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject* blocker = world.ImageAt("Blocker", canvas, test::Box(0, 0, 1080, 1920));
    blocker->GetComponent<Image>()->color = Color(0, 0, 0, 0);
    world.Frame();
    std::vector<TextVertex> out;
    UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), renderer->drawList().labels(), font, {540, 960}, out);
    EXPECT_EQ(out.size(), 6u + 5 * 6 + 5 * 6) << "the panel, HELLO and Loose only";
    EXPECT_EQ(world.ui->HitTest({540, 960}), blocker);
}

// Under a mask each quad is cut to the mask's rectangle with its atlas coordinates cut in step
// (the picture does not squeeze), quads wholly outside are left out, and what lies outside any
// mask is painted as before.
TEST_F(UiLayoutPaint, AMaskCutsTheQuadsUnderItAndTheirAtlasCoordinates) {
    InstallRenderSettings(world.engine);  // the sprite loader
    GameObject* canvas = world.engine.Find("Canvas");
    GameObject* card = world.Element("Card", canvas, test::Box(0, 800, 540, 1200));
    // Half of the picture (layout x 440..640) and the middle of the label lie inside the card.
    GameObject* picture = world.ImageAt("Picture", card, test::Box(440, 100, 640, 300));
    picture->GetComponent<Image>()->sprite = "Sprites/Coin";
    auto* label = world.Element("Label", card, test::Box(-300, 0, 840, 100))->AddComponent<Text>();
    label->text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    label->alignment = TextAlignment::MiddleCenter;
    auto paint = [&] {
        world.Frame();
        std::vector<TextVertex> out;
        std::vector<UiDrawRange> ranges;
        UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), {}, font, {1080, 1920}, out, &renderer->drawList(), &ranges);
        return std::pair{out, ranges};
    };
    auto bounds = [](std::span<const TextVertex> v) {
        Vec4 b(1e9f, 1e9f, -1e9f, -1e9f);  // left, top, right, bottom
        for (const TextVertex& t : v) b = Vec4(std::min(b.x, t.position.x), std::min(b.y, t.position.y), std::max(b.z, t.position.x), std::max(b.w, t.position.y));
        return b;
    };
    const auto [whole, wholeRanges] = paint();
    card->AddComponent<RectMask>();
    const auto [cut, cutRanges] = paint();

    // The panel and HELLO come first, outside the card, and are as they were.
    ASSERT_GE(cut.size(), 36u);
    for (size_t i = 0; i < 36; ++i) EXPECT_EQ(cut[i].position, whole[i].position);
    // The picture: its quad after them, cut at the card's right edge (window x 540).
    const TextVertex* a = &whole[36];
    const TextVertex* b = &cut[36];
    EXPECT_FLOAT_EQ(bounds({b, 6}).z, 540);
    EXPECT_FLOAT_EQ(bounds({b, 6}).x, bounds({a, 6}).x);
    const float uAt540 = a[0].uv.x + (a[1].uv.x - a[0].uv.x) * (540 - a[0].position.x) / (a[1].position.x - a[0].position.x);
    EXPECT_NEAR(b[1].uv.x, uAt540, 1e-5f) << "the atlas is cut where the picture is";
    EXPECT_EQ(b[0].uv, a[0].uv);
    // The label: fewer glyphs, none past the card's sides.
    std::span<const TextVertex> glyphs(cut.data() + 42, cut.size() - 42);
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_GE(bounds(glyphs).x, 0);
    EXPECT_LE(bounds(glyphs).z, 540);
    size_t drawn = 0;
    for (const UiDrawRange& r : cutRanges) drawn += r.count;
    EXPECT_EQ(drawn, cut.size()) << "the draw ranges cover the cut vertices";
}

} // namespace
} // namespace rc
