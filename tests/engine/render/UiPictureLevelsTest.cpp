// A UI quad's mip level, chosen on the CPU as GL's nearest-level filter would choose it per
// pixel, and the draw ranges split where a picture's quads need different levels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/UiPictureLevels.h"

namespace rc {
namespace {

// A picture's six vertices over a rectangle of window pixels, its whole atlas area on it,
// turned by `degrees` about the rectangle's centre (a tween's rotation).
std::array<TextVertex, 6> Quad(Vec2 origin, Vec2 size, float degrees = 0, Vec2 uv0 = Vec2(0), Vec2 uv1 = Vec2(1)) {
    const Vec2 centre = origin + size * 0.5f;
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    auto corner = [&](Vec2 at, Vec2 uv) {
        const Vec2 d = at - centre;
        return TextVertex{centre + Vec2(d.x * c - d.y * s, d.x * s + d.y * c), uv, Color(1, 1, 1, 1)};
    };
    const TextVertex a = corner(origin, uv0), b = corner(origin + Vec2(size.x, 0), Vec2(uv1.x, uv0.y));
    const TextVertex d = corner(origin + size, uv1), e = corner(origin + Vec2(0, size.y), Vec2(uv0.x, uv1.y));
    return {a, b, d, a, d, e};
}

struct LevelCase {
    const char* name;
    Vec2 size;  // of the quad, in window pixels
    float degrees;
    int expected;  // for a 128x128 picture
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << c.name; }

const LevelCase kLevels[] = {
    {"AtItsSize", {128, 128}, 0, 0},
    {"Enlarged", {300, 300}, 0, 0},
    {"Halved", {64, 64}, 0, 1},
    // The nearest-level filter moves up a level once a pixel covers 2^0.5 texels.
    {"JustOverHalfwayToHalf", {90, 90}, 0, 1},
    {"JustUnderHalfwayToHalf", {91, 91}, 0, 0},
    {"AnIconAt40Pixels", {40, 40}, 0, 2},
    {"ShrunkPastItsLastLevel", {0.25f, 0.25f}, 0, 7},
    // A stretched nine-slice edge: wide on the screen, squeezed across; the squeezed way counts.
    {"StretchedOneWaySqueezedTheOther", {1000, 32}, 0, 2},
    {"TurnedAQuarter", {64, 64}, 90, 1},
    {"TurnedAtAnAngle", {40, 40}, 30, 2},
};

class UiPictureLevelOf : public ::testing::TestWithParam<LevelCase> {};

TEST_P(UiPictureLevelOf, PicksTheNearestLevelForTheQuadsScale) {
    const LevelCase& c = GetParam();
    const auto quad = Quad(Vec2(10, 20), c.size, c.degrees);
    EXPECT_EQ(UiPictureLevels::LevelOf(quad, 128, 128, UiPictureLevels::LastLevel(128, 128)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Quads, UiPictureLevelOf, ::testing::ValuesIn(kLevels), [](const auto& info) { return std::string(info.param.name); });

TEST(UiPictureLevels, AQuadShowingPartOfAnAtlasIsMeasuredByThatPart) {
    // A nine-slice corner: a quarter of a 256-texel picture's width, 32 pixels on the screen.
    const auto corner = Quad(Vec2(0), Vec2(32, 32), 0, Vec2(0), Vec2(0.25f, 0.25f));
    EXPECT_EQ(UiPictureLevels::LevelOf(corner, 256, 256, 8), 1);
    // Mirrored atlas coordinates change nothing.
    const auto mirrored = Quad(Vec2(0), Vec2(32, 32), 0, Vec2(0.25f, 0.25f), Vec2(0));
    EXPECT_EQ(UiPictureLevels::LevelOf(mirrored, 256, 256, 8), 1);
}

TEST(UiPictureLevels, ADegenerateQuadIsDrawnFromTheFirstLevel) {
    const auto flat = Quad(Vec2(5), Vec2(0, 0));
    EXPECT_EQ(UiPictureLevels::LevelOf(flat, 128, 128, 7), 0);
    EXPECT_EQ(UiPictureLevels::LevelOf(std::span<const TextVertex>(flat).first(2), 128, 128, 7), 0);
    EXPECT_EQ(UiPictureLevels::LevelOf(Quad(Vec2(0), Vec2(8, 8)), 128, 128, 0), 0);
}

TEST(UiPictureLevels, LastLevelIsTheChainsOneTexel) {
    EXPECT_EQ(UiPictureLevels::LastLevel(1, 1), 0);
    EXPECT_EQ(UiPictureLevels::LastLevel(2, 1), 1);
    EXPECT_EQ(UiPictureLevels::LastLevel(128, 128), 7);
    EXPECT_EQ(UiPictureLevels::LastLevel(144, 256), 8);
    EXPECT_EQ(UiPictureLevels::LastLevel(300, 10), 8);
}

class UiPictureLevelSplit : public ::testing::Test {
protected:
    UiPictureLevelSplit() {
        icon.width = icon.height = 128;
        panel.width = panel.height = 64;
    }
    void Add(const std::array<TextVertex, 6>& quad) { vertices.insert(vertices.end(), quad.begin(), quad.end()); }
    Sprite icon, panel;
    FontAtlas font;  // not loaded: a 1024x512 atlas, which is all the levels need
    std::vector<TextVertex> vertices;
    std::vector<UiDrawRange> out;
};

TEST_F(UiPictureLevelSplit, APicturesQuadsAreSplitWhereTheirLevelsDifferAndJoinedWhereTheyMatch) {
    Add(Quad(Vec2(0), Vec2(128, 128)));   // level 0
    Add(Quad(Vec2(200), Vec2(120, 120)));  // level 0
    Add(Quad(Vec2(400), Vec2(40, 40)));    // level 2
    Add(Quad(Vec2(500), Vec2(128, 128)));  // level 0 again: after the level 2 one, so a run of its own
    const std::vector<UiDrawRange> ranges{{0, 24, &icon, nullptr}};
    UiPictureLevels::Split(vertices, ranges, font, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].first, 0u);
    EXPECT_EQ(out[0].count, 12u);
    EXPECT_EQ(out[0].level, 0);
    EXPECT_EQ(out[1].first, 12u);
    EXPECT_EQ(out[1].count, 6u);
    EXPECT_EQ(out[1].level, 2);
    EXPECT_EQ(out[2].first, 18u);
    EXPECT_EQ(out[2].level, 0);
    for (const UiDrawRange& r : out) EXPECT_EQ(r.sprite, &icon);
}

TEST_F(UiPictureLevelSplit, TextAndOtherPicturesKeepTheirOwnRangesInOrder) {
    Add(Quad(Vec2(0), Vec2(64, 64)));   // the icon at level 1
    Add(Quad(Vec2(0), Vec2(64, 64), 0, Vec2(0), Vec2(1 / 16.f, 1 / 8.f)));  // a glyph at its baked size
    Add(Quad(Vec2(0), Vec2(64, 64)));   // the panel at level 0
    const std::vector<UiDrawRange> ranges{{0, 6, &icon, nullptr}, {6, 6, nullptr, nullptr}, {12, 6, &panel, nullptr}};
    UiPictureLevels::Split(vertices, ranges, font, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].level, 1);
    EXPECT_EQ(out[1].sprite, nullptr);
    EXPECT_EQ(out[1].first, 6u);
    EXPECT_EQ(out[1].count, 6u);
    EXPECT_EQ(out[2].sprite, &panel);
    EXPECT_EQ(out[2].level, 0);
}

TEST_F(UiPictureLevelSplit, TextIsReadALevelSharperAndSpacesAndSolidBlocksJoinTheirRun) {
    const Vec2 glyphUv(1 / 16.f, 1 / 8.f);  // 64 of the atlas's 1024x512 texels
    Add(Quad(Vec2(0), Vec2(32, 32), 0, Vec2(0), glyphUv));     // 2 texels a pixel, read a level sharper: 0
    Add(Quad(Vec2(40), Vec2(16, 16), 0, Vec2(0), glyphUv));    // 4 texels a pixel: 1
    Add(Quad(Vec2(60), Vec2(0, 16), 0, Vec2(0), glyphUv));     // a space: no area
    Add(Quad(Vec2(60), Vec2(50, 8), 0, Vec2(0.5f), Vec2(0.5f)));  // a solid block: one point of the atlas
    Add(Quad(Vec2(80), Vec2(16, 16), 0, Vec2(0), glyphUv));    // 1
    Add(Quad(Vec2(80), Vec2(2, 2), 0, Vec2(0), glyphUv));      // 32 texels a pixel: past the atlas's last level
    const std::vector<UiDrawRange> ranges{{0, 36, nullptr, nullptr}};
    UiPictureLevels::Split(vertices, ranges, font, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].level, 0);
    EXPECT_EQ(out[0].count, 6u);
    EXPECT_EQ(out[1].level, 1);
    EXPECT_EQ(out[1].count, 24u);
    EXPECT_EQ(out[2].level, FontAtlas::kMipLevels);
}

TEST_F(UiPictureLevelSplit, ARangePastTheVerticesIsPassedOnUntouched) {
    Add(Quad(Vec2(0), Vec2(64, 64)));
    const std::vector<UiDrawRange> ranges{{0, 12, &icon, nullptr}, {0, 0, &panel, nullptr}};
    UiPictureLevels::Split(vertices, ranges, font, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].count, 12u);
    EXPECT_EQ(out[0].level, 0);
    EXPECT_EQ(out[1].count, 0u);
}

} // namespace
} // namespace rc
