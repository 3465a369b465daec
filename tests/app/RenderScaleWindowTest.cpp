// The rendering configuration's resolution scale in a real window: a small device (2000 MB,
// whose configuration draws the 3D view at 0.75 of the window) sees the same level stretched
// over the whole window, under a HUD as sharp as on a large device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/WindowShot.h"

namespace {

using rc::test::Rgb;
using rc::test::WindowShot;

WindowShot TakeLevelWith(const rc::test::TempDir& dir, int memoryMb) {
    std::string args = "--scene Level1 --seed 1 --frames 10 --window 540x960 --clock 2026-06-21T12:00:00 --memory-mb " +
                       std::to_string(memoryMb) + " --data-dir ";
    args.append(rc::test::Quote(dir.path()));
    return rc::test::TakeWindowShot(args, dir.path() / "shot.png", true);
}

int Luma(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

double Brightness(const WindowShot& shot, int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < shot.width; ++x) sum += Luma(shot.at(x, y));
    return sum / ((y1 - y0) * shot.width);
}

// Neighbours across a hard edge: sharp text has many, stretched text far fewer.
int HardEdges(const WindowShot& shot, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x + 1 < shot.width; ++x) n += std::abs(Luma(shot.at(x, y)) - Luma(shot.at(x + 1, y))) > 40;
    return n;
}

TEST(RenderScaleWindow, ASmallDeviceDrawsTheViewSmallerUnderASharpHud) {
    rc::test::TempDir smallDir, largeDir;
    WindowShot small = TakeLevelWith(smallDir, 2000);
    if (!small.skipReason.empty()) GTEST_SKIP() << small.skipReason;
    ASSERT_TRUE(small.failure.empty()) << small.failure;
    WindowShot large = TakeLevelWith(largeDir, 8000);
    ASSERT_TRUE(large.failure.empty()) << large.failure;
    ASSERT_EQ(small.width, 540);
    ASSERT_EQ(large.width, 540);
    EXPECT_NE(small.output.find("info: renderer: the 3D view is drawn at 405x720 for the 540x960 window"), std::string::npos) << small.output;
    EXPECT_EQ(large.output.find("the 3D view is drawn at"), std::string::npos) << large.output;

    // The view fills the window: every band of it is as bright as at full size (a view left in
    // a corner would leave the rest dark or in one colour).
    for (int band = 0; band < 6; ++band) {
        const int y0 = 120 + band * 140;
        EXPECT_NEAR(Brightness(small, y0, y0 + 140), Brightness(large, y0, y0 + 140), 15) << "band from y " << y0;
    }
    EXPECT_GT(small.Colours(), 40);
    // The HUD at the top is drawn at the window's resolution on both.
    const int smallHud = HardEdges(small, 0, 110), largeHud = HardEdges(large, 0, 110);
    EXPECT_GT(smallHud, largeHud * 0.8) << "small " << smallHud << ", large " << largeHud;
}

} // namespace
