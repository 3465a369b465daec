/*
 * Checks the vertices that UiPainter::Paint builds from text labels: how many there are, where
 * they lie, and which colours and atlas coordinates they carry. The fixture loads a font before
 * each test, and its helper paints a list of labels into a fresh vector. A drawn glyph gives six
 * vertices, in reading order, so the tests find it by index. The last test stands outside the
 * fixture because it needs an atlas whose loading fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/render/GlRenderer.h"
#include "engine/render/UiPainter.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

class UiPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so an unusable font is
        // reported here with its reason.
        ASSERT_TRUE(font.Load(test::ContentFontFile(), error)) << error;
    }
    std::vector<TextVertex> Paint(std::vector<LabelItem> labels, Vec2 screen = {1080, 1920}) {
        std::vector<TextVertex> out;
        UiPainter::Paint(labels, font, screen, out);
        return out;
    }
    static float MinY(std::span<const TextVertex> v) {
        float m = 1e9f;
        for (const auto& t : v) m = std::min(m, t.position.y);
        return m;
    }
    static float MaxY(std::span<const TextVertex> v) {
        float m = -1e9f;
        for (const auto& t : v) m = std::max(m, t.position.y);
        return m;
    }
    FontAtlas font;
};

TEST_F(UiPainterTest, LabelsStackDownFromTheTopLeft) {
    auto v = Paint({{"AB", Color(1, 0, 0, 1), 48}, {"C", Color(0, 1, 0, 1), 48}});
    ASSERT_EQ(v.size(), 18u);  // six corners a glyph
    // A and B take vertices 0 to 11 and C takes 12 to 17; the size asserted above keeps these
    // spans inside the vector.
    std::span<const TextVertex> first(v.data(), 12), second(v.data() + 12, 6);
    EXPECT_GE(MinY(first), UiPainter::kMargin - 1);
    EXPECT_GT(MinY(second), MaxY(first) - 5);  // the next line, not on top of the first
    for (const auto& t : v) EXPECT_GE(t.position.x, UiPainter::kMargin - 2);
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(v[12].color, Color(0, 1, 0, 1));
    EXPECT_LT(v[0].position.x, v[6].position.x);  // B is right of A
}

TEST_F(UiPainterTest, HalfTheReferenceScreenHalvesEveryPosition) {
    auto full = Paint({{"Level: 1", Color(1), 64}});
    auto half = Paint({{"Level: 1", Color(1), 64}}, {540, 960});
    ASSERT_EQ(full.size(), half.size());
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_NEAR(half[i].position.x, full[i].position.x * 0.5f, 1e-3f);
        EXPECT_NEAR(half[i].position.y, full[i].position.y * 0.5f, 1e-3f);
        EXPECT_EQ(half[i].uv, full[i].uv);
    }
}

TEST_F(UiPainterTest, SpacesAndLineBreaksDrawNothingButMoveThePen) {
    auto v = Paint({{"A B\nC", Color(1), 48}});
    ASSERT_EQ(v.size(), 18u);
    std::span<const TextVertex> a(v.data(), 6), b(v.data() + 6, 6), c(v.data() + 12, 6);
    EXPECT_GT(b[0].position.x, a[1].position.x + 5);  // the space between A and B
    EXPECT_GT(MinY(c), MaxY(a) - 5);                  // C on the next line
    // A and C start from the same pen position; the tolerance leaves room for the blank each
    // letter has on its left.
    EXPECT_NEAR(c[0].position.x, a[0].position.x, 6);
}

TEST_F(UiPainterTest, CharactersOutsideTheAtlasDrawAsQuestionMarks) {
    auto odd = Paint({{"\x01", Color(1), 48}});
    auto question = Paint({{"?", Color(1), 48}});
    ASSERT_EQ(odd.size(), 6u);
    EXPECT_EQ(odd[0].uv, question[0].uv);
}

TEST(FontAtlasLoad, MissingOrBrokenFontsAreRefusedAndDrawNothing) {
    test::TempDir dir;
    dir.Write("bad.ttf", "not a font at all");
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load(dir.path() / "missing.ttf", error));
    EXPECT_EQ(error, "cannot read font " + (dir.path() / "missing.ttf").string() + ": cannot be read: " + std::strerror(ENOENT));
    EXPECT_FALSE(font.Load(dir.path(), error));
    EXPECT_EQ(error, "cannot read font " + dir.path().string() + ": not a regular file");
    EXPECT_FALSE(font.Load(dir.path() / "bad.ttf", error));
    // rfind from position 0 tests only the start of the message, so whatever follows the path may
    // vary.
    EXPECT_EQ(error.rfind("not a TrueType font: " + (dir.path() / "bad.ttf").string(), 0), 0u) << error;
    EXPECT_FALSE(font.loaded());
    // Starts with one vertex, so the empty result at the end shows that Paint clears old contents
    // even with nothing to draw.
    std::vector<TextVertex> out{TextVertex{}};
    std::vector<LabelItem> labels{{"hello", Color(1), 48}};
    UiPainter::Paint(labels, font, {1080, 1920}, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace rc
