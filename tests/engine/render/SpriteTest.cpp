/*
 * Follows sprites from a PNG on disk, with an optional JSON sidecar, to the vertices painted for
 * them. The loading tests write small files into a temporary directory, read them through
 * Sprite::FromFile or Resources, and compare the fields or the error text. The painting tests put
 * Image components on a canvas and run a frame, which must come first because the UI elements and
 * the renderer's draw list are taken from it. They then pass both to UiPainter::Paint and check
 * positions, texture coordinates and draw ranges.
 */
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

// A phone-sized canvas over the content folder at content, drawn by a renderer that counts.
struct SpriteUi {
    // The input service has to exist before its screen size is set, and the size is in place
    // before the canvas is created. Sprite names resolve under the content folder's resources
    // directory.
    explicit SpriteUi(const std::filesystem::path& content) : engine(test::CapturingConfig(log, content)) {
        InstallInput(engine);
        InstallUi(engine);
        InstallRenderSettings(engine);
        engine.Service<Input>()->screenSize = {1080, 1920};
        renderer = &engine.AddService(std::make_unique<NullRenderer>());
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Declared before engine on purpose: members are built in this order and engine's initialiser
    // uses log. Destruction runs in reverse, so log also outlives engine.
    Log log;
    Engine engine;
    // Points at the service handed over to engine through a unique_ptr, so it must not be deleted
    // here or used after engine is gone.
    NullRenderer* renderer = nullptr;
    GameObject* canvas = nullptr;
};

// Writes a picture, loads it back by name, and expects the same bytes in the same order. A flipped
// image or swapped channels would show, because the four texels all differ.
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
    // The resource path leaves out both the resources folder and the extension: "Sprites/Dot"
    // finds resources/Sprites/Dot.png under the root.
    auto sprite = resources.Load<Sprite>("Sprites/Dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->rgba, pixels);
    EXPECT_EQ(resources.Load<Sprite>("Sprites/Dot"), sprite);  // cached
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The bytes are a std::string and not a C string because file contents may hold zero bytes, as the
// truncated PNG does.
struct BadSpriteCase {
    const char* name;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& os, const BadSpriteCase& c) { return os << c.name; }

class SpriteBadFile : public ::testing::TestWithParam<BadSpriteCase> {};

// A file that exists but does not decode gives a null sprite and an error that starts with the
// file's path.
TEST_P(SpriteBadFile, IsNullWithTheFileInTheReason) {
    test::TempDir dir;
    dir.Write("Bad.png", GetParam().bytes);
    std::string error;
    EXPECT_FALSE(Sprite::FromFile(dir.path() / "Bad.png", error));
    // rfind from position 0 can match only at the start, so 0 means "begins with". The decoder's
    // own reason, after the bracket, is left open so that its wording may change.
    EXPECT_EQ(error.rfind((dir.path() / "Bad.png").string() + ": not a readable image (", 0), 0u) << error;
}

// The explicit length of 16 keeps the zero bytes, where a plain literal would stop at the first
// one. It covers the 8-byte PNG signature, a 4-byte chunk length and the IHDR tag, with none of
// the header's data.
const BadSpriteCase kBadSprites[] = {
    {"Empty", ""},
    {"NotAnImage", "hello, this is text"},
    {"TruncatedPng", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
};
INSTANTIATE_TEST_SUITE_P(Files, SpriteBadFile, ::testing::ValuesIn(kBadSprites),
                         [](const auto& info) { return std::string(info.param.name); });

// With no file to decode, the wording of the error is not fixed here, just that there is one.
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
    // Two frames, so that a loader which reported the failure again on each frame would give two
    // error lines and fail the count.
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
    // The draw list lets the painter look up each image's sprite, and ranges receives the runs of
    // vertices that share one.
    UiPainter::Paint(world.ui->elements(), world.ui->screenSize(), {}, font, {540, 960}, out, &renderer.drawList(), &ranges);
    // One quad is two triangles of three vertices each, with no index buffer, hence 6.
    ASSERT_EQ(out.size(), 6u);
    // A plain rectangle samples the font atlas at its solid spot, so all its corners share one
    // coordinate and it can be drawn together with text.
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
    SpriteUi ui(dir.path());
    Engine& engine = ui.engine;
    NullRenderer& renderer = *ui.renderer;
    GameObject* canvas = ui.canvas;
    // Makes an image 100 units square along the bottom edge, its left side at x0. An empty sprite
    // name gives a plain rectangle.
    auto image = [&](const char* name, float x0, const char* sprite) {
        GameObject* go = engine.CreateObject(name, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on the same corner the offsets are plain distances from it, so the
        // rectangle does not depend on the canvas size.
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
    // A quarter of the 100-wide image is 25, so the quad should run from x 200 to 225 and show the
    // picture's u from 0 to 0.25.
    coin->fillAmount = 0.25f;
    image("Front", 400, "");
    // The frame loads the sprite and fills the draw list. Before it, SpriteOf would have nothing
    // to return for the coin.
    test::Frames(engine, 1);
    EXPECT_EQ(ui.log.Count(LogLevel::Error), 0);
    const Sprite* sprite = renderer.drawList().SpriteOf(*coin);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rgba, (std::vector<uint8_t>{255, 255, 0, 255}));

    FontAtlas font;
    ASSERT_TRUE(font.Load(test::ContentFontFile(), error)) << error;
    std::vector<TextVertex> out;
    std::vector<UiDrawRange> ranges;
    // The window is the size of the layout here, so layout units and window pixels are the same.
    UiPainter::Paint(engine.Service<UiSystem>()->elements(), {1080, 1920}, {}, font, {1080, 1920}, out, &renderer.drawList(), &ranges);
    // Three quads of 6 vertices. The sprite in the middle splits the two plain rectangles, so they
    // cannot share a range even though both use the font atlas.
    ASSERT_EQ(out.size(), 18u);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].sprite, nullptr);
    EXPECT_EQ(ranges[1].sprite, sprite);
    EXPECT_EQ(ranges[2].sprite, nullptr);
    // The ranges must follow on from each other without gaps or overlap, starting at 0, 6 and 12.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ranges[i].first, 6 * i);
        EXPECT_EQ(ranges[i].count, 6u);
    }
    // The limits start beyond any real position, so the first vertex replaces them.
    float uMax = 0, left = 1e9f, right = -1e9f;
    // Vertices 6 to 11 are the coin's quad, the second one painted.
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

// A sidecar beside the picture gives the border sliced drawing keeps, and its drawn scale.
TEST(SpriteSidecar, GivesTheBorderAndScale) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "Frame.png", 8, 4, std::vector<uint8_t>(8 * 4 * 4, 255), error)) << error;
    // Loaded before the sidecar is written, to show the defaults: no border and a scale of 1.
    auto plain = Sprite::FromFile(dir.path() / "Frame.png", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->border, Vec4(0));
    EXPECT_EQ(plain->pixelsPerUnit, 1);
    // The border reads left, bottom, right, top. Left and right add up to 3 + 5 = 8, the full
    // width of the picture, which is still allowed.
    dir.Write("Frame.json", R"({"kind": "sprite", "border": [3, 1, 5, 2.5], "pixelsPerUnit": 2})");
    // FromFile reads from disk again, unlike a cached load through Resources, so the new sidecar
    // takes effect.
    auto sliced = Sprite::FromFile(dir.path() / "Frame.png", error);
    ASSERT_TRUE(sliced) << error;
    EXPECT_EQ(sliced->border, Vec4(3, 1, 5, 2.5f));
    EXPECT_EQ(sliced->pixelsPerUnit, 2);
}

// One faulty sidecar and the exact message it must give.
struct BadSidecarCase {
    const char* name;
    const char* text;
    const char* error;  // after "<sidecar>: "
};

class SpriteBadSidecar : public testing::TestWithParam<BadSidecarCase> {};

// A wrong sidecar fails the sprite (drawn as a plain rectangle, one error line) and names the
// sidecar and where in it.
TEST_P(SpriteBadSidecar, FailsTheSpriteNamingTheSidecarAndPath) {
    test::TempDir dir;
    std::string error;
    // The size matters to the two cases with too large a border: 5 + 4 = 9 exceeds the width of 8,
    // and 3 + 2 = 5 exceeds the height of 4.
    ASSERT_TRUE(PngWriter::Write(dir.path() / "Frame.png", 8, 4, std::vector<uint8_t>(8 * 4 * 4, 255), error)) << error;
    dir.Write("Frame.json", GetParam().text);
    EXPECT_FALSE(Sprite::FromFile(dir.path() / "Frame.png", error));
    const std::string prefix = (dir.path() / "Frame.json").string() + ": ";
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    // substr throws when its start lies past the end. The min turns an error shorter than the
    // prefix into an empty string, which fails the comparison instead.
    EXPECT_EQ(error.substr(std::min(error.size(), prefix.size())), GetParam().error);
}

// Each message opens with the path of the value at fault, with list positions counted from 0, so
// /border/1 is the bottom side. The side of 1e300 is valid JSON but too large for a float, and is
// refused like a negative one.
const BadSidecarCase kBadSidecars[] = {
    {"NotAnObject", "[1, 2]", "/: a sprite file must be one JSON object"},
    {"WrongKind", R"({"kind": "material"})", "/kind: expected \"sprite\""},
    {"NoKind", R"({"border": [1, 1, 1, 1]})", "/kind: expected \"sprite\""},
    {"UnknownField", R"({"kind": "sprite", "borders": [1, 1, 1, 1]})", "/borders: unknown field"},
    {"ThreeSides", R"({"kind": "sprite", "border": [1, 1, 1]})", "/border: expected 4 numbers: left, bottom, right, top"},
    {"NotAList", R"({"kind": "sprite", "border": 4})", "/border: expected 4 numbers: left, bottom, right, top"},
    {"NegativeSide", R"({"kind": "sprite", "border": [1, -1, 1, 1]})", "/border/1: expected a number of at least 0"},
    {"TextSide", R"({"kind": "sprite", "border": [1, 1, "2", 1]})", "/border/2: expected a number of at least 0"},
    {"HugeSide", R"({"kind": "sprite", "border": [1, 1, 1, 1e300]})", "/border/3: expected a number of at least 0"},
    {"WiderThanThePicture", R"({"kind": "sprite", "border": [5, 0, 4, 0]})", "/border: left and right (9 pixels) exceed the width of 8"},
    {"TallerThanThePicture", R"({"kind": "sprite", "border": [0, 3, 0, 2]})", "/border: bottom and top (5 pixels) exceed the height of 4"},
    {"ZeroScale", R"({"kind": "sprite", "pixelsPerUnit": 0})", "/pixelsPerUnit: expected a number above 0"},
    {"NegativeScale", R"({"kind": "sprite", "pixelsPerUnit": -2})", "/pixelsPerUnit: expected a number above 0"},
};
INSTANTIATE_TEST_SUITE_P(Files, SpriteBadSidecar, testing::ValuesIn(kBadSidecars), [](const auto& info) { return std::string(info.param.name); });

// The text after the path comes from the JSON parser, so just the sidecar's name at the start is
// checked.
TEST(SpriteBadSidecar, UnparsableJsonNamesTheSidecar) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "Frame.png", 2, 2, std::vector<uint8_t>(16, 255), error)) << error;
    dir.Write("Frame.json", "{\"kind\": ");
    EXPECT_FALSE(Sprite::FromFile(dir.path() / "Frame.png", error));
    EXPECT_EQ(error.rfind((dir.path() / "Frame.json").string() + ": ", 0), 0u) << error;
}

// A sliced image is nine quads of its sprite in the sprite's one range (no draw call more),
// corners at the border's size on the window: sprite pixels / pixels per unit, times the
// canvas scale, times the window's scale.
struct SlicedPaintCase {
    const char* name;
    // Left, bottom, right, top. All zeros mean that the sprite's own border is used.
    Vec4 imageBorder;
    // Zero leaves the scale to the sprite.
    float imagePixelsPerUnit;
    float expectedCorner;  // window pixels of the left and top borders
};

class SlicedImagePaint : public testing::TestWithParam<SlicedPaintCase> {};

// Paints one sliced panel into a window of half the layout's size, then measures its first quad
// against the expected corner.
TEST_P(SlicedImagePaint, IsNineQuadsInOneRangeWithCornersAtTheBorderSize) {
    const SlicedPaintCase& c = GetParam();
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources/Sprites");
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "resources/Sprites/Frame.png", 100, 50, std::vector<uint8_t>(100 * 50 * 4, 200), error)) << error;
    // Left 40 and top 10 are the two sides measured below. All four sides differ, so a mix-up in
    // their order changes the corner's size.
    dir.Write("resources/Sprites/Frame.json", R"({"kind": "sprite", "border": [40, 20, 20, 10]})");
    SpriteUi ui(dir.path());
    Engine& engine = ui.engine;
    NullRenderer& renderer = *ui.renderer;
    GameObject* canvas = ui.canvas;
    GameObject* go = engine.CreateObject("Panel", &canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->offsetMin = {100, 100};
    // The panel is 600 by 400 units, well above the borders' sum, so the corners need not shrink
    // to fit.
    rt->offsetMax = {700, 500};
    auto* image = go->AddComponent<Image>();
    image->sprite = "Sprites/Frame";
    image->border = c.imageBorder;
    image->pixelsPerUnit = c.imagePixelsPerUnit;
    test::Frames(engine, 1);
    EXPECT_EQ(ui.log.Count(LogLevel::Error), 0);
    const Sprite* sprite = renderer.drawList().SpriteOf(*image);
    ASSERT_NE(sprite, nullptr);

    FontAtlas font;
    ASSERT_TRUE(font.Load(test::ContentFontFile(), error)) << error;
    std::vector<TextVertex> out;
    std::vector<UiDrawRange> ranges;
    // The window is half the reference size: every reference pixel is half a window pixel.
    UiPainter::Paint(engine.Service<UiSystem>()->elements(), {1080, 1920}, {}, font, {540, 960}, out, &renderer.drawList(), &ranges);
    // Nine quads of 6 vertices, all in a single range.
    ASSERT_EQ(out.size(), 54u);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].sprite, sprite);
    EXPECT_EQ(ranges[0].count, 54u);
    // The first quad is the top left corner: from the image's top left, border wide and high.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (size_t i = 0; i < 6; ++i) {
        left = std::min(left, out[i].position.x);
        right = std::max(right, out[i].position.x);
        top = std::min(top, out[i].position.y);
        bottom = std::max(bottom, out[i].position.y);
    }
    EXPECT_FLOAT_EQ(left, 50);
    // Layout y runs up from the bottom and window y down from the top. The panel's top at 500 is
    // halved to 250 above the window's lower edge, which is 710 from its top.
    EXPECT_FLOAT_EQ(top, 960 - 250);
    EXPECT_FLOAT_EQ(right - left, c.expectedCorner);
    EXPECT_FLOAT_EQ(bottom - top, c.expectedCorner / 4);  // the top border is a quarter of the left in every row
}

// The left border gives the corner: 40 / 1 * 0.5 = 20, then 40 / 2 * 0.5 = 10, and 16 * 0.5 = 8
// for the image's own border. Each top border is a quarter of its left one, 10 to 40 and 4 to 16,
// as the height check relies on.
const SlicedPaintCase kSlicedPaints[] = {
    {"SpriteBorder", {0, 0, 0, 0}, 0, 20},
    {"SpriteBorderAtTwoPixelsPerUnit", {0, 0, 0, 0}, 2, 10},
    {"ImageBorderOverridesTheSprite", {16, 2, 2, 4}, 0, 8},
};
INSTANTIATE_TEST_SUITE_P(Borders, SlicedImagePaint, testing::ValuesIn(kSlicedPaints), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rc

namespace rc {
namespace {

// A picture that is mostly see-through is painted only where it shows (plus the filter's
// margin): a full-screen sky of clouds along its top is not blended over the whole screen.
struct VisibleCase {
    const char* name;
    int x0, y0, x1, y1;  // the opaque block, one past its right and bottom; empty: none
    // Left, top, right and bottom in texels, with rows counted from the top and the last two one
    // past the end.
    Vec4 expected;
};

std::ostream& operator<<(std::ostream& os, const VisibleCase& c) { return os << c.name; }

// The corner texel catches a bound that stops one short at the right or bottom. A picture with no
// alpha at all must give the zero rectangle, not limits left at their starting values.
const VisibleCase kVisible[] = {
    {"ABlockInTheMiddle", 40, 10, 60, 20, {40, 10, 60, 20}},
    {"TheWholePicture", 0, 0, 100, 50, {0, 0, 100, 50}},
    {"OneCornerTexel", 99, 49, 100, 50, {99, 49, 100, 50}},
    {"NothingShows", 0, 0, 0, 0, Vec4(0)},
};

class SpriteVisibleRect : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(SpriteVisibleRect, BoundsTheTexelsWithAlpha) {
    const VisibleCase& c = GetParam();
    // The colour bytes stay at 200 throughout, so a texel outside the block is hidden by its alpha
    // alone.
    std::vector<uint8_t> rgba(100 * 50 * 4, 200);
    // Texel (x, y) starts at byte (y * 100 + x) * 4, and its alpha is the fourth byte, hence the +
    // 3.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) rgba[(static_cast<size_t>(y) * 100 + static_cast<size_t>(x)) * 4 + 3] = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1 ? 255 : 0;
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "Sky.png", 100, 50, rgba, error)) << error;
    auto sprite = Sprite::FromFile(dir.path() / "Sky.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->visible, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, SpriteVisibleRect, ::testing::ValuesIn(kVisible), [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteInUi, OnlyTheVisiblePartOfAPictureIsPainted) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources/Sprites");
    // 108 x 192 texels, seen only in rows 20 to 39 (a band of clouds along the top).
    std::vector<uint8_t> rgba(108 * 192 * 4, 0);
    // Counts texels, not bytes: 108 to a row, so the loop runs from the start of row 20 to the end
    // of row 39.
    for (size_t i = 20 * 108; i < 40 * 108; ++i) rgba[i * 4 + 3] = 255;
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "resources/Sprites/Clouds.png", 108, 192, rgba, error)) << error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "resources/Sprites/Clear.png", 4, 4, std::vector<uint8_t>(64, 0), error)) << error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "resources/Sprites/Full.png", 1, 1, std::vector<uint8_t>(4, 255), error)) << error;
    SpriteUi ui(dir.path());
    Engine& engine = ui.engine;
    NullRenderer& renderer = *ui.renderer;
    GameObject* canvas = ui.canvas;
    // Images are painted in the order they are created, which puts Full in vertices 0 to 5 and
    // Clouds in 6 to 11.
    for (const char* name : {"Full", "Clouds", "Clear"}) {
        GameObject* go = engine.CreateObject(name, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};  // all three over the whole screen
        go->AddComponent<Image>()->sprite = std::string("Sprites/") + name;
    }
    test::Frames(engine, 1);
    EXPECT_EQ(ui.log.Count(LogLevel::Error), 0);

    FontAtlas font;
    ASSERT_TRUE(font.Load(test::ContentFontFile(), error)) << error;
    std::vector<TextVertex> out;
    std::vector<UiDrawRange> ranges;
    UiPainter::Paint(engine.Service<UiSystem>()->elements(), {1080, 1920}, {}, font, {1080, 1920}, out, &renderer.drawList(), &ranges);
    ASSERT_EQ(out.size(), 12u);  // the full picture's quad, the clouds' one; the clear picture paints nothing
    // Measures the quad that starts at vertex first: its window rectangle, and the span of the
    // texture's v it shows.
    auto bounds = [&](size_t first) {
        Vec4 b(1e9f, 1e9f, -1e9f, -1e9f);  // left, top, right, bottom
        Vec2 v(1, 0);                      // the texture's rows, top and bottom
        for (size_t i = first; i < first + 6; ++i) {
            b = Vec4(std::min(b.x, out[i].position.x), std::min(b.y, out[i].position.y), std::max(b.z, out[i].position.x), std::max(b.w, out[i].position.y));
            v = Vec2(std::min(v.x, out[i].uv.y), std::max(v.y, out[i].uv.y));
        }
        return std::pair{b, v};
    };
    const auto [full, fullV] = bounds(0);
    const auto [clouds, cloudsV] = bounds(6);
    // Rows 18 to 41 of 192: the band and two texels of margin, each where it lies in the picture.
    EXPECT_FLOAT_EQ(cloudsV.x, 18.f / 192);
    // The visible rows end at 40, one past the last, and two texels of margin make 42. At the top,
    // 20 - 2 = 18.
    EXPECT_FLOAT_EQ(cloudsV.y, 42.f / 192);
    const float height = full.w - full.y;
    // The full picture covers the same screen, so its quad is the yardstick. On a height of 1920
    // the clouds run from 180 to 420.
    EXPECT_NEAR(clouds.y, full.y + height * 18 / 192, 1e-3f);
    EXPECT_NEAR(clouds.w, full.y + height * 42 / 192, 1e-3f);
    // The band spans the picture's whole width, so nothing is trimmed at the sides, and the margin
    // must not push the quad past the picture's edges.
    EXPECT_FLOAT_EQ(clouds.x, full.x);
    EXPECT_FLOAT_EQ(clouds.z, full.z);
}

} // namespace
} // namespace rc
