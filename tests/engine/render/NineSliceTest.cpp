#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/render/NineSlice.h"

namespace rc {
namespace {

// Boxes are left, top, width, height; borders left, bottom, right, top.
struct SliceCase {
    const char* name;
    Vec4 box;
    Vec4 border;
    Vec4 uvBorder;
    size_t parts;
    std::array<float, 4> columns;  // x edges, left to right (repeats where a column is empty)
    std::array<float, 4> rows;     // y edges, top to bottom
};

class NineSliceSplit : public testing::TestWithParam<SliceCase> {};

TEST_P(NineSliceSplit, CornersKeepTheirSizeAndThePartsTileTheBox) {
    const SliceCase& c = GetParam();
    std::array<SliceQuad, 9> parts;
    const size_t n = NineSlice::Split(c.box, c.border, c.uvBorder, parts);
    ASSERT_EQ(n, c.parts);
    std::set<float> xs, ys;
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const SliceQuad& q = parts[i];
        EXPECT_GT(q.p1.x, q.p0.x) << i;
        EXPECT_GT(q.p1.y, q.p0.y) << i;
        EXPECT_GE(q.uv1.x, q.uv0.x) << i;
        EXPECT_GE(q.uv1.y, q.uv0.y) << i;
        for (float u : {q.uv0.x, q.uv0.y, q.uv1.x, q.uv1.y}) {
            EXPECT_GE(u, 0);
            EXPECT_LE(u, 1);
        }
        xs.insert({q.p0.x, q.p1.x});
        ys.insert({q.p0.y, q.p1.y});
        area += (q.p1.x - q.p0.x) * (q.p1.y - q.p0.y);
    }
    if (n == 0) return;
    EXPECT_NEAR(area, c.box.z * c.box.w, 1e-3f);
    for (float x : c.columns) EXPECT_EQ(xs.count(x), 1u) << "column edge " << x;
    for (float y : c.rows) EXPECT_EQ(ys.count(y), 1u) << "row edge " << y;
    // The first part is the top left corner and shows the sprite's top left corner.
    EXPECT_EQ(parts[0].p0, Vec2(c.box.x, c.box.y));
    EXPECT_EQ(parts[0].uv0, Vec2(0, 0));
    EXPECT_EQ(parts[n - 1].p1, Vec2(c.box.x + c.box.z, c.box.y + c.box.w));
    EXPECT_EQ(parts[n - 1].uv1, Vec2(1, 1));
}

const SliceCase kSlices[] = {
    {"Wide", {10, 20, 400, 200}, {40, 50, 30, 20}, {0.25f, 0.5f, 0.25f, 0.25f}, 9, {10, 50, 380, 410}, {20, 40, 170, 220}},
    {"BorderSized", {0, 0, 70, 70}, {40, 30, 30, 40}, {0.25f, 0.25f, 0.25f, 0.25f}, 4, {0, 40, 40, 70}, {0, 40, 40, 70}},
    // Narrower than left + right: both shrink in proportion, the middle column goes.
    {"NarrowerThanBorders", {0, 0, 40, 200}, {60, 20, 20, 20}, {0.25f, 0.25f, 0.25f, 0.25f}, 6, {0, 30, 30, 40}, {0, 20, 180, 200}},
    {"SmallerBothWays", {5, 5, 20, 10}, {40, 40, 40, 40}, {0.3f, 0.3f, 0.3f, 0.3f}, 4, {5, 15, 15, 25}, {5, 10, 10, 15}},
    {"NoLeftBorder", {0, 0, 100, 100}, {0, 10, 10, 10}, {0, 0.1f, 0.1f, 0.1f}, 6, {0, 0, 90, 100}, {0, 10, 90, 100}},
    {"NoBorderIsOneQuad", {0, 0, 100, 50}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1, {0, 0, 100, 100}, {0, 0, 50, 50}},
    {"NegativeBorderIsNone", {0, 0, 100, 50}, {-10, 0, 0, 0}, {-0.5f, 0, 0, 0}, 1, {0, 0, 100, 100}, {0, 0, 50, 50}},
    {"EmptyBox", {0, 0, 0, 50}, {10, 10, 10, 10}, {0.1f, 0.1f, 0.1f, 0.1f}, 0, {}, {}},
    {"NegativeBox", {0, 0, -20, 50}, {10, 10, 10, 10}, {0.1f, 0.1f, 0.1f, 0.1f}, 0, {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Boxes, NineSliceSplit, testing::ValuesIn(kSlices), [](const auto& info) { return std::string(info.param.name); });

// The sprite's borders meet in the middle when they are too wide: the uv edges never cross.
TEST(NineSliceSplit, UvBordersWiderThanTheSpriteMeetInTheMiddle) {
    std::array<SliceQuad, 9> parts;
    const size_t n = NineSlice::Split({0, 0, 300, 300}, {20, 20, 20, 20}, {0.75f, 0.75f, 0.75f, 0.75f}, parts);
    ASSERT_EQ(n, 9u);
    EXPECT_FLOAT_EQ(parts[0].uv1.x, 0.5f);
    EXPECT_FLOAT_EQ(parts[8].uv0.x, 0.5f);
    EXPECT_FLOAT_EQ(parts[4].uv0.x, parts[4].uv1.x);  // the middle shows a line of the sprite
}

} // namespace
} // namespace rc
