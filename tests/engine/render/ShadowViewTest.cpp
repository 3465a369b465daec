// The sun's box for the shadow map: it holds the camera's near view, it keeps its texel grid
// fixed to the world as the camera moves (no crawling edges), and bad input still gives a box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ShadowView.h"

namespace rc {
namespace {

// Fits the sun's box to a camera and checks it by sending known world points through its matrix.
// LensAt builds the camera, turned first and then moved, so that it stays at the given position.
// MapPoint gives a point's place in the box from -1 to 1, and TexelOf turns that into texels for
// comparing two fits. The later tests cut a part out of a fitted box, turn clip ranges into
// texels, and feed in unusable suns, sizes and distances.
ShadowView::Lens LensAt(Vec3 position, Vec3 eulerDegrees, float aspect = 540.f / 960.f) {
    ShadowView::Lens lens;
    lens.cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(QuatFromEulerDegrees(eulerDegrees));
    lens.aspect = aspect;
    return lens;
}

// A point is inside the box when each of the three results lies between -1 and 1.
Vec3 MapPoint(const ShadowView& v, Vec3 world) {
    Vec4 clip = v.viewProj * Vec4(world, 1);
    return Vec3(clip) / clip.w;
}

struct Slice {
    const char* name;
    Vec3 position, euler;
    float aspect, distance;
    Vec3 sun;
};

std::ostream& operator<<(std::ostream& os, const Slice& s) { return os << s.name; }
// Texels as "x,y wxh", so a failure says which.
std::string Str(const ShadowView::Texels& t) {
    return std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.width) + "x" + std::to_string(t.height);
}

class ShadowViewSlice : public ::testing::TestWithParam<Slice> {};

TEST_P(ShadowViewSlice, HoldsEveryCornerOfTheNearView) {
    const Slice& p = GetParam();
    ShadowView::Lens lens = LensAt(p.position, p.euler, p.aspect);
    const ShadowView v = ShadowView::Fit(lens, p.sun, p.distance, 1024);
    // Half the view's height and width at depth 1; multiplied by a depth they give the corner
    // offsets there.
    const float ty = std::tan(lens.fieldOfView * kDegToRad * 0.5f), tx = ty * p.aspect;
    // Two depths with four corners each are enough: the view between them and the sun's box are
    // both convex, so a box that holds the corners holds what lies between.
    for (float depth : {lens.nearClip, p.distance})
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) {
                const Vec3 corner = Vec3(lens.cameraToWorld * Vec4(sx * tx * depth, sy * ty * depth, depth, 1));
                const Vec3 m = MapPoint(v, corner);
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_LE(std::abs(m[axis]), 1.0001f) << "corner at depth " << depth << ", axis " << axis << ": " << m[axis];
            }
    // A caster well towards the sun from the view still lands in the map's depth range.
    const Vec3 upSun = v.centre - glm::normalize(p.sun) * (v.radius + 40);
    EXPECT_GE(MapPoint(v, upSun).z, -1.f);
    EXPECT_NEAR(v.texelSize, 2 * v.radius / 1024, 1e-5f);
}

// The rows vary the view's shape, heading and reach as well as the sun. In the last one the sun
// runs along the y axis, where a light view built with y as its up vector would have no sideways
// direction.
const Slice kSlices[] = {
    {"PortraitBehindTheBall", {0, 5, -7.5f}, {25, 0, 0}, 540.f / 960.f, 50, {-0.3f, -1, 0.4f}},
    {"LandscapeLookingAcross", {20, 3, 40}, {10, 90, 0}, 16.f / 9.f, 40, {0.5f, -0.6f, 0.2f}},
    {"LowEveningSun", {0, 2, 0}, {5, 180, 0}, 1, 60, {1, -0.15f, 0}},
    {"SunStraightDown", {3, 8, -2}, {45, 30, 0}, 0.75f, 30, {0, -1, 0}},
};
INSTANTIATE_TEST_SUITE_P(Views, ShadowViewSlice, ::testing::ValuesIn(kSlices), [](const auto& info) { return std::string(info.param.name); });

// Where a fixed world point falls on the map, in texels: as the camera moves, that may change
// only by whole texels, or every edge would crawl.
Vec2 TexelOf(const ShadowView& v, Vec3 world, int size) { return (Vec2(MapPoint(v, world)) * 0.5f + 0.5f) * static_cast<float>(size); }

// The signed distance to the nearest whole number: 2.99 gives -0.01 and not 0.99, so near misses
// on either side come out close to 0.
float Fraction(float texels) { return texels - std::round(texels); }

struct Move {
    const char* name;
    Vec3 by;
    Vec3 turn;  // degrees
};

std::ostream& operator<<(std::ostream& os, const Move& m) { return os << m.name; }

class ShadowViewMove : public ::testing::TestWithParam<Move> {};

TEST_P(ShadowViewMove, KeepsTheTexelGridOnTheWorld) {
    constexpr int kSize = 1024;
    const Vec3 sun(-0.3f, -1, 0.4f);
    const Vec3 start(0, 5, -7.5f), euler(25, 0, 0);
    // The two fits share sun, distance and map size and differ only in the lens, so any difference
    // comes from the camera's move.
    const ShadowView before = ShadowView::Fit(LensAt(start, euler), sun, 40, kSize);
    const ShadowView after = ShadowView::Fit(LensAt(start + GetParam().by, euler + GetParam().turn), sun, 40, kSize);
    // A box of another size would have texels of another size, and the two grids could not line
    // up.
    EXPECT_FLOAT_EQ(after.radius, before.radius) << "the box keeps its size";
    // Several points far apart, because a grid that was turned or stretched might still match at a
    // single one.
    for (Vec3 world : {Vec3(0, 0, 0), Vec3(1.3f, 0.5f, 7.9f), Vec3(-4.2f, 0, 20.1f)}) {
        const Vec2 a = TexelOf(before, world, kSize), b = TexelOf(after, world, kSize);
        // A shift of 17.01 texels passes and one of 17.3 fails.
        EXPECT_NEAR(Fraction(a.x - b.x), 0, 0.02f) << world.x << " " << world.y << " " << world.z;
        EXPECT_NEAR(Fraction(a.y - b.y), 0, 0.02f) << world.x << " " << world.y << " " << world.z;
    }
}

// Turning is tried as well as moving, since a new heading must change neither the box's size nor
// its grid. The last row goes over 143 m, where an error that grows with distance would show.
const Move kMoves[] = {
    {"RollsForwardABit", {0, 0, 0.137f}, {0, 0, 0}},
    {"SlidesSideways", {0.71f, 0, 0}, {0, 0, 0}},
    {"DropsOnAJump", {0, -0.33f, 0.05f}, {0, 0, 0}},
    {"TurnsOnACurve", {0.2f, 0, 0.4f}, {0, 7.5f, 0}},
    {"FarDownTheCourse", {3.3f, -2, 143.21f}, {2, -3, 0}},
};
INSTANTIATE_TEST_SUITE_P(Moves, ShadowViewMove, ::testing::ValuesIn(kMoves), [](const auto& info) { return std::string(info.param.name); });

// A map of part of the face holds the same texels: each world point inside the part lies at
// the same place within its texel, offset by the part's corner, so no shadow edge moves.
TEST(ShadowViewCrop, APartOfTheFaceKeepsEveryPointInItsTexel) {
    constexpr int kSize = 1024;
    const ShadowView whole = ShadowView::Fit(LensAt({0.4f, 5, -7.5f}, {25, 0, 0}), Vec3(-0.3f, -1, 0.4f), 40, kSize);
    const ShadowView::Texels part{237, 278, 640, 768};
    const ShadowView cropped = whole.Cropped(part);
    EXPECT_EQ(Str(cropped.drawn), Str(part));
    EXPECT_EQ(Str(whole.drawn), Str({0, 0, kSize, kSize}));
    // A part holds fewer texels, not finer ones.
    EXPECT_FLOAT_EQ(cropped.texelSize, whole.texelSize);
    for (Vec3 world : {Vec3(0, -0.5f, 3), Vec3(1.3f, 0.5f, 7.9f), Vec3(-2.2f, 0, 20.1f), Vec3(2, -0.5f, -1)}) {
        const Vec2 inWhole = TexelOf(whole, world, kSize);
        const Vec3 m = MapPoint(cropped, world);
        // The cropped map's -1 to 1 spans only the part, so it is scaled by the part's width and
        // height and not by kSize. A point at x 300.25 on the face belongs at 300.25 - 237 = 63.25
        // here.
        const Vec2 inPart = (Vec2(m) * 0.5f + 0.5f) * Vec2(part.width, part.height);
        // Guards the choice of points: one outside the part would prove nothing about the texels
        // drawn.
        ASSERT_TRUE(inWhole.x > part.x && inWhole.x < part.x + part.width && inWhole.y > part.y && inWhole.y < part.y + part.height);
        EXPECT_NEAR(inPart.x, inWhole.x - static_cast<float>(part.x), 0.01f);
        EXPECT_NEAR(inPart.y, inWhole.y - static_cast<float>(part.y), 0.01f);
        EXPECT_FLOAT_EQ(m.z, MapPoint(whole, world).z) << "depth is the face's";
    }
}

TEST(ShadowViewCrop, CoveringWidensByTheMarginAndStaysOnTheFace) {
    // With 1000 texels a clip value c falls at (c * 0.5 + 0.5) * 1000, which keeps the expected
    // numbers easy to check by hand.
    const ShadowView v = ShadowView::Fit(LensAt({0, 5, -7.5f}, {25, 0, 0}), Vec3(0, -1, 0), 40, 1000);
    struct Case {
        const char* name;
        Vec2 lo, hi;
        ShadowView::Texels expected;
    };
    // InTheMiddle: x -0.125 to 0.125 is texel 437.5 to 562.5; the margin of 3 gives 434.5 to
    // 565.5, rounded outwards to 434 and 566, so the width is 132. PastTheEdges stops at 0 and
    // 1000, and its right side is 750 + 3 = 753. A single point still gets the margin on both
    // sides, 497 to 503. Reversed or NaN limits give an empty part.
    const Case cases[] = {
        {"InTheMiddle", {-0.125f, 0.25f}, {0.125f, 0.375f}, {434, 622, 132, 69}},
        {"PastTheEdges", {-3, -1.5f}, {0.5f, 9}, {0, 0, 753, 1000}},
        {"APoint", {0, 0}, {0, 0}, {497, 497, 6, 6}},
        {"Reversed", {0.5f, 0}, {-0.5f, 0.1f}, {}},
        {"NotANumber", {NAN, 0}, {0.5f, 0.1f}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(v.Covering(c.lo, c.hi, 3)), Str(c.expected)) << c.name;
}

TEST(ShadowViewInput, AZeroOrBrokenSunGivesLightFromAbove) {
    // None of these can be normalised to a usable direction. The second has a good y of -1, yet
    // one NaN is enough to have the whole vector replaced.
    for (Vec3 sun : {Vec3(0), Vec3(NAN, -1, 0), Vec3(INFINITY, 0, 0)}) {
        const ShadowView v = ShadowView::Fit(LensAt({0, 5, -7.5f}, {25, 0, 0}), sun, 50, 1024);
        const ShadowView down = ShadowView::Fit(LensAt({0, 5, -7.5f}, {25, 0, 0}), Vec3(0, -1, 0), 50, 1024);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                // Checked before the comparison, because two infinite entries would count as
                // equal.
                ASSERT_TRUE(std::isfinite(v.viewProj[c][r]));
                EXPECT_FLOAT_EQ(v.viewProj[c][r], down.viewProj[c][r]);
            }
    }
}

TEST(ShadowViewInput, AMapOfNoTexelsOrADistanceBeforeTheLensStillGivesAFiniteBox) {
    // The distance of -5 lies behind the camera, and a size of 0 would make 2 * radius / size
    // infinite, so both need a substitute inside Fit.
    const ShadowView v = ShadowView::Fit(LensAt({0, 5, -7.5f}, {25, 0, 0}), Vec3(0, -1, 0), -5, 0);
    EXPECT_GT(v.radius, 0);
    EXPECT_TRUE(std::isfinite(v.texelSize));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(v.viewProj[c][r]));
}

} // namespace
} // namespace rc
