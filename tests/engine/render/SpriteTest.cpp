#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/UiPainter.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

TEST(SpriteLoader, ReadsAPngByResourcePathTopRowFirst) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources/Sprites");
    // 2 x 2: red, green on top; blue, half-transparent white below.
    const std::vector<uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "resources/Sprites/Dot.png", 2, 2, pixels, error)) << error;

    Log log;
    log.SetCapture(true);
    Resources resources(log, dir.path());
    Sprite::RegisterLoader(resources);
    auto sprite = resources.Load<Sprite>("Sprites/Dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->rgba, pixels);
    EXPECT_EQ(resources.Load<Sprite>("Sprites/Dot"), sprite);  // cached
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct BadSpriteCase {
    const char* name;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& os, const BadSpriteCase& c) { return os << c.name; }

class SpriteBadFile : public ::testing::TestWithParam<BadSpriteCase> {};

TEST_P(SpriteBadFile, IsNullWithTheFileInTheReason) {
    test::TempDir dir;
    dir.Write("Bad.png", GetParam().bytes);
    std::string error;
    EXPECT_FALSE(Sprite::FromFile(dir.path() / "Bad.png", error));
    EXPECT_EQ(error.rfind((dir.path() / "Bad.png").string() + ": not a readable image (", 0), 0u) << error;
}

const BadSpriteCase kBadSprites[] = {
    {"Empty", ""},
    {"NotAnImage", "hello, this is text"},
    {"TruncatedPng", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
};
INSTANTIATE_TEST_SUITE_P(Files, SpriteBadFile, ::testing::ValuesIn(kBadSprites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteBadFile, MissingFileIsNull) {
    std::string error;
    EXPECT_FALSE(Sprite::FromFile("/nonexistent/Nope.png", error));
    EXPECT_FALSE(error.empty());
}

// An image whose sprite cannot be loaded says so once and paints as the plain rectangle.
TEST(SpriteInUi, MissingSpriteIsOneErrorLineAndAPlainRectangle) {
    test::UiWorld world;
    InstallRenderSettings(world.engine);
    auto& renderer = world.engine.AddService(std::make_unique<NullRenderer>());
    GameObject* canvas = world.MakeCanvas();
    auto* image = world.ImageAt("Coin", canvas, test::Box(100, 200, 400, 600))->GetComponent<Image>();
    image->sprite = "Sprites/Nope";
    image->color = Color(1, 0, 0, 1);
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(world.log.Contains("Image on 'Coin': sprite 'Sprites/Nope': no resource at 'Sprites/Nope'; drawing a plain rectangle"));
    EXPECT_EQ(renderer.drawList().SpriteOf(*image), nullptr);

    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(test::ContentFontFile(), error)) << error;
    std::vector<TextVertex> out;
    std::vector<UiDrawRange> ranges;
    UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), {}, font, {540, 960}, out, &renderer.drawList(), &ranges);
    ASSERT_EQ(out.size(), 6u);
    for (const TextVertex& v : out) EXPECT_EQ(v.uv, font.solidUv());
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].sprite, nullptr);
    EXPECT_EQ(ranges[0].first, 0u);
    EXPECT_EQ(ranges[0].count, 6u);
}

// Between plain rectangles, a shown sprite is its own run of vertices: the whole picture
// across the image, cut at the fill, tinted by the image's colour.
TEST(SpriteInUi, ShownSpriteIsItsOwnRangeTintedAndCropped) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources/Sprites");
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "resources/Sprites/Coin.png", 1, 1, std::vector<uint8_t>{255, 255, 0, 255}, error)) << error;
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    InstallInput(engine);
    InstallUi(engine);
    InstallRenderSettings(engine);
    engine.Service<Input>()->screenSize = {1080, 1920};
    auto& renderer = engine.AddService(std::make_unique<NullRenderer>());
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto image = [&](const char* name, float x0, const char* sprite) {
        GameObject* go = engine.CreateObject(name, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->offsetMin = {x0, 0};
        rt->offsetMax = {x0 + 100, 100};
        auto* img = go->AddComponent<Image>();
        img->sprite = sprite;
        return img;
    };
    image("Back", 0, "");
    Image* coin = image("Coin", 200, "Sprites/Coin");
    coin->color = Color(1, 1, 1, 0.5f);
    coin->fillAmount = 0.25f;
    image("Front", 400, "");
    test::Frames(engine, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const Sprite* sprite = renderer.drawList().SpriteOf(*coin);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rgba, (std::vector<uint8_t>{255, 255, 0, 255}));

    FontAtlas font;
    ASSERT_TRUE(font.Load(test::ContentFontFile(), error)) << error;
    std::vector<TextVertex> out;
    std::vector<UiDrawRange> ranges;
    UiPainter::Paint(engine.Service<UiSystem>()->elements(), {1080, 1920}, {}, font, {1080, 1920}, out, &renderer.drawList(), &ranges);
    ASSERT_EQ(out.size(), 18u);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].sprite, nullptr);
    EXPECT_EQ(ranges[1].sprite, sprite);
    EXPECT_EQ(ranges[2].sprite, nullptr);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ranges[i].first, 6 * i);
        EXPECT_EQ(ranges[i].count, 6u);
    }
    float uMax = 0, left = 1e9f, right = -1e9f;
    for (size_t i = 6; i < 12; ++i) {
        EXPECT_EQ(out[i].color, Color(1, 1, 1, 0.5f));
        uMax = std::max(uMax, out[i].uv.x);
        left = std::min(left, out[i].position.x);
        right = std::max(right, out[i].position.x);
    }
    EXPECT_FLOAT_EQ(uMax, 0.25f);
    EXPECT_FLOAT_EQ(left, 200);
    EXPECT_FLOAT_EQ(right, 225);
}

} // namespace
} // namespace rc
