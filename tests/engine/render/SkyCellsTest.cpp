// The sky is drawn only in the cells that nothing opaque hides, and per pixel only where its
// colour bends sharply. A cell hidden in error leaves a hole of clear colour in the picture;
// a cell kept in error only costs time. So the cases hold the outline's edges and the bodies
// that must never hide anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/render/SkyCells.h"

namespace rc {
namespace {

constexpr int kWidth = 540, kHeight = 960;

SkyCells Fitted() {
    SkyCells cells;
    cells.Fit(kWidth, kHeight);
    cells.Clear();
    return cells;
}

int CountCovered(const SkyCells& cells) {
    int covered = 0;
    for (int row = 0; row < cells.rows(); ++row)
        for (int column = 0; column < cells.columns(); ++column) covered += cells.covered(column, row) ? 1 : 0;
    return covered;
}

TEST(SkyCellsTest, GridSpansTheViewToItsEdges) {
    const SkyCells cells = Fitted();
    EXPECT_EQ(cells.cellPixels(), 32);
    EXPECT_EQ(cells.columns(), 17);  // the last one 28 pixels wide
    EXPECT_EQ(cells.rows(), 30);
    const auto points = cells.points();
    ASSERT_EQ(points.size(), size_t{18 * 31});
    EXPECT_EQ(points.front(), Vec2(-1, -1));
    EXPECT_EQ(points.back(), Vec2(1, 1));
    EXPECT_FLOAT_EQ(points[16].x, 512.f / kWidth * 2 - 1);
    EXPECT_EQ(points[17], Vec2(1, -1));

    // A large screen keeps about 30 rows, so a cell spans the same angle of the view.
    SkyCells large;
    large.Fit(2160, 3840);
    EXPECT_EQ(large.rows(), 30);
    EXPECT_EQ(large.cellPixels(), 128);
}

// Clip space is the screen here (w = 1): x and y -0.5..0.5 is pixels 135..405 by 240..720.
// With the one-pixel margin, columns 5 to 11 and rows 8 to 21 lie wholly inside.
TEST(SkyCellsTest, BoxHidesTheCellsWhollyInsideItsOutline) {
    SkyCells cells = Fitted();
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), Mat4(1));
    EXPECT_EQ(CountCovered(cells), 7 * 14);
    EXPECT_TRUE(cells.covered(5, 8));
    EXPECT_TRUE(cells.covered(11, 21));
    EXPECT_FALSE(cells.covered(4, 8)) << "pixels 128..160 reach past the outline's left edge at 135";
    EXPECT_FALSE(cells.covered(12, 21)) << "pixels 384..416 reach past its right edge at 405";
    EXPECT_FALSE(cells.covered(5, 22));
}

// A box turned 45 degrees on the screen: its bounds are a square, its outline a diamond. The
// cells in the square's corners must still show the sky.
TEST(SkyCellsTest, TurnedBoxHidesOnlyWhatItsOutlineCovers) {
    SkyCells cells = Fitted();
    const Mat4 toClip = glm::scale(Mat4(1), Vec3(1, float(kWidth) / kHeight, 1)) * glm::rotate(Mat4(1), glm::radians(45.f), Vec3(0, 0, 1)) *
                        glm::scale(Mat4(1), Vec3(1.2f, 1.2f, 1));
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), toClip);
    EXPECT_TRUE(cells.covered(8, 15)) << "the centre";
    // The diamond's corners lie at the view's edges left and right (x +-0.85) and 229 pixels
    // above and below the centre; the square's corners are empty.
    EXPECT_FALSE(cells.covered(2, 10));
    EXPECT_FALSE(cells.covered(14, 20));
    EXPECT_GT(CountCovered(cells), 40);
    EXPECT_LT(CountCovered(cells), 120);
}

struct ClippedCase {
    const char* name;
    Mat4 toClip;
};

std::ostream& operator<<(std::ostream& os, const ClippedCase& c) { return os << c.name; }

class SkyCellsClipped : public ::testing::TestWithParam<ClippedCase> {};

// Part of the body is clipped away, so its outline is not its corners' hull, or it has no
// outline at all: it hides nothing.
TEST_P(SkyCellsClipped, HidesNothing) {
    SkyCells cells = Fitted();
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), GetParam().toClip);
    EXPECT_EQ(CountCovered(cells), 0);
}

Mat4 Perspective() { return glm::perspectiveLH_NO(glm::radians(60.f), float(kWidth) / kHeight, 0.3f, 100.f); }

// A scale gone infinite (a body whose transform blew up) must not reach the cells' arithmetic.
Mat4 Infinite() {
    Mat4 m(1);
    m[0][0] = std::numeric_limits<float>::infinity();
    return m;
}

INSTANTIATE_TEST_SUITE_P(Bodies, SkyCellsClipped,
                         ::testing::Values(ClippedCase{"ReachingBehindTheEye", Perspective() * glm::scale(Mat4(1), Vec3(4, 4, 10))},
                                           ClippedCase{"ReachingPastTheFarPlane",
                                                       Perspective() * glm::translate(Mat4(1), Vec3(0, 0, 100)) * glm::scale(Mat4(1), Vec3(80, 80, 20))},
                                           ClippedCase{"ThroughTheNearPlane", glm::scale(Mat4(1), Vec3(1, 1, 3))},
                                           ClippedCase{"InfinitelyWide", Infinite()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkyCellsTest, FlatOrTinyBodiesHideNothing) {
    SkyCells cells = Fitted();
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), glm::scale(Mat4(1), Vec3(1, 0, 1)));  // seen edge-on
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), glm::scale(Mat4(1), Vec3(0.05f)));
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Sphere), Mat4(1));  // no corners: curved
    EXPECT_EQ(CountCovered(cells), 0);
}

TEST(SkyCellsTest, RampHidesLessThanItsBox) {
    // Seen from the side (along x), the ramp's outline is a triangle, half of the box's square.
    const Mat4 side = glm::rotate(Mat4(1), glm::radians(90.f), Vec3(0, 1, 0));
    SkyCells box = Fitted(), ramp = Fitted();
    box.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), side);
    ramp.Cover(MeshFactory::HullCorners(PrimitiveMesh::Ramp), side);
    EXPECT_GT(CountCovered(ramp), 0);
    EXPECT_LT(CountCovered(ramp), CountCovered(box) * 0.6);
}

// A level view: the horizon across the middle, the sun 10 degrees up straight ahead.
class SkyCellsRefine : public ::testing::Test {
protected:
    SkyCells cells = Fitted();
    const Mat4 skyFromNdc = glm::inverse(Perspective());
    const Vec3 toSun = Vec3(0, std::sin(glm::radians(10.f)), std::cos(glm::radians(10.f)));
    const float reach = std::cos(glm::radians(11.f));
};

TEST_F(SkyCellsRefine, MarksTheHorizonAndTheSunFine) {
    cells.Refine(skyFromNdc, std::span(&toSun, 1), reach);
    EXPECT_TRUE(cells.fine(0, 14)) << "the row just below the horizon";
    EXPECT_TRUE(cells.fine(16, 15)) << "the row just above it, at the edge";
    EXPECT_FALSE(cells.fine(0, 17));
    EXPECT_FALSE(cells.fine(0, 12));
    // The sun shows 146 pixels above the centre, at row 19.
    EXPECT_TRUE(cells.fine(8, 19));
    EXPECT_TRUE(cells.fine(8, 23)) << "its glow, 7 degrees above it";
    EXPECT_FALSE(cells.fine(8, 28)) << "17 degrees above it";
    EXPECT_FALSE(cells.fine(1, 20)) << "14 degrees to its side";
}

TEST_F(SkyCellsRefine, HiddenCellsStayHiddenAndTheTrianglesShowTheRest) {
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), Mat4(1));
    cells.Refine(skyFromNdc, std::span(&toSun, 1), reach);
    EXPECT_TRUE(cells.covered(8, 15)) << "a hidden cell on the horizon is not drawn, fine or not";

    std::vector<uint32_t> indices{99, 99};
    const size_t smooth = cells.Triangles(indices);
    const size_t shown = size_t(cells.columns() * cells.rows() - 7 * 14);
    ASSERT_EQ(indices.size(), shown * 6);
    ASSERT_LE(smooth, indices.size());
    EXPECT_EQ(smooth % 6, 0u);
    EXPECT_LT(*std::max_element(indices.begin(), indices.end()), cells.points().size());
    // Each cell once: no two triangles pairs alike.
    std::set<std::array<uint32_t, 6>> distinct;
    for (size_t i = 0; i < indices.size(); i += 6)
        distinct.insert({indices[i], indices[i + 1], indices[i + 2], indices[i + 3], indices[i + 4], indices[i + 5]});
    EXPECT_EQ(distinct.size(), shown);
}

TEST_F(SkyCellsRefine, ClearShowsEveryCellAgain) {
    cells.Cover(MeshFactory::HullCorners(PrimitiveMesh::Box), Mat4(1));
    cells.Refine(skyFromNdc, std::span(&toSun, 1), reach);
    cells.Clear();
    std::vector<uint32_t> indices;
    EXPECT_EQ(cells.Triangles(indices), size_t(cells.columns() * cells.rows() * 6));
}

} // namespace
} // namespace rc
