// The renderer's side of the UI layer: laid-out images and texts are painted where the layout
// put them; texts outside any canvas fall back to the stack at the top left.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiPainter.h"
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

} // namespace
} // namespace rc
