// A glass pane in a real window under Xvfb: drawn after the opaque boxes and mixed over them,
// so the red box behind it shows through, tinted. The pane comes first in the scene, so a
// renderer that drew it in scene order and wrote its depth would hide the box. Below them, a
// floor with a checkered texture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/WindowShot.h"

namespace {

using rc::test::Rgb;
using rc::test::WindowShot;

WindowShot TakeGlass(const rc::test::TempDir& dir) {
    std::string args = "--content " ROLLCOURSE_TEST_FIXTURES "/glass --scene Level1 --frames 10 --window 540x960 --data-dir ";
    args.append(rc::test::Quote(dir.path()));
    return rc::test::TakeWindowShot(args, dir.path() / "glass.png", true);
}

using GlassWindow = rc::test::SharedWindowShot<TakeGlass, true>;

// Camera at (0, 0, -10) looking along +z, 60 degrees high, 540x960: the pane (4 x 4 at z 0)
// covers x 103..437 and y 313..647; the box behind it (2 x 2, front face at z 4) x and y
// 421..539 of the centre; the box beside it (x 4) from x 448 on, clear of the pane.
constexpr int kCentreX = 270, kCentreY = 480;
constexpr int kBesideX = 495;
constexpr int kPaneOverSkyY = 350, kSkyX = 50;  // the same height left of the pane

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST_F(GlassWindow, TheBoxBehindShowsThroughThePane) {
    const Rgb through = shot().at(kCentreX, kCentreY);
    EXPECT_GT(through.r, through.g + 40) << through.r << " " << through.g << " " << through.b;
    EXPECT_GT(through.r, through.b + 30) << through.r << " " << through.g << " " << through.b;
}

TEST_F(GlassWindow, ThePaneTintsWhatLiesBehindIt) {
    const Rgb through = shot().at(kCentreX, kCentreY);
    const Rgb bare = shot().at(kBesideX, kCentreY);
    ASSERT_GT(bare.r, 150) << "the box beside the pane is red: " << bare.r << " " << bare.g << " " << bare.b;
    EXPECT_GT(through.b, bare.b + 40) << "through " << through.r << " " << through.g << " " << through.b << ", bare " << bare.r << " " << bare.g
                                      << " " << bare.b;
    const Rgb paneOverSky = shot().at(kCentreX, kPaneOverSkyY);
    const Rgb sky = shot().at(kSkyX, kPaneOverSkyY);
    EXPECT_GT(Distance(paneOverSky, sky), 40) << "the pane over the sky is drawn";
}

// The floor's texture is drawn: both of its squares' shades are there, as a plain floor's
// lighting alone would not give.
TEST_F(GlassWindow, TheFloorShowsItsCheckeredTexture) {
    auto light = [](Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; };
    auto dark = [](Rgb c) { return c.r < 100 && c.g < 100 && c.b < 100; };
    EXPECT_GT(shot().Count(0, 700, 540, 960, light), 5000);
    EXPECT_GT(shot().Count(0, 700, 540, 960, dark), 5000);
}

} // namespace
