// The simulated ads in a real window under Xvfb (Mesa's software GL): the placeholder
// interstitial, the small banner, the medium rectangle and the consent form, checked by pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/WindowShot.h"

namespace rc {
namespace {

using test::Rgb;
using Shot = test::WindowShot;

// The fixture's scenes each put one thing on screen through AdPreview; no latency in its profiles.
Shot Take(const std::string& scene, const std::string& profile) {
    // A fresh folder serves as the data directory and receives the screenshot, so state saved by
    // one run cannot reach the next.
    test::TempDir dir;
    std::string args = "--content " ROLLCOURSE_TEST_FIXTURES "/ads --ad-profile ";
    // The scene is quoted because a name such as "Main Menu" has a space, which would otherwise
    // split it into two arguments. The profile is passed as it is, so its name must not contain
    // spaces.
    args.append(profile).append(" --scene ").append(test::Quote(scene)).append(" --frames 20 --window 540x960 --data-dir ");
    args.append(test::Quote(dir.path()));
    return test::TakeWindowShot(args, dir.path() / "ad.png");
}

// The placeholder's colours (engine/ads/AdOverlay.cpp).
bool MarkYellow(Rgb c) { return c.r > 230 && c.g > 180 && c.g < 230 && c.b < 60; }
// Allows each channel to differ by less than 12 from (26, 31, 51), which leaves room for small
// rendering differences.
bool Backdrop(Rgb c) { return std::abs(c.r - 26) < 12 && std::abs(c.g - 31) < 12 && std::abs(c.b - 51) < 12; }
// An off-white: the upper limit on blue keeps out pure white, whose blue is 255.
bool Card(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 215 && c.b < 245; }
// Means any dark pixel. The backdrop's (26, 31, 51) passes too, so a count says something about
// text where the ground behind it is light.
bool Ink(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 100; }
// Compares channels with each other, so a bright but neutral pixel such as (200, 200, 200) fails
// although its green is above 140.
bool ConsentGreen(Rgb c) { return c.g > 140 && c.g > c.r + 60 && c.g > c.b + 40; }
bool DeclineGrey(Rgb c) { return std::abs(c.r - c.g) < 10 && c.r > 120 && c.r < 160 && c.b > c.r; }

struct ShotCase {
    const char* name;
    const char* scene;
    const char* profile;
    std::function<void(const Shot&)> check;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class AdWindow : public ::testing::TestWithParam<ShotCase> {};

TEST_P(AdWindow, ShowsThePlaceholderWhereItBelongs) {
    Shot shot = Take(GetParam().scene, GetParam().profile);
    // Comes before the other checks, so that a run with a reason to skip is reported as skipped
    // and not as a failure.
    if (!shot.skipReason.empty()) GTEST_SKIP() << shot.skipReason;
    ASSERT_TRUE(shot.failure.empty()) << shot.failure;
    // The rectangles in the table are pixel positions in a 540x960 window, so the checks mean
    // nothing at another size.
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    EXPECT_EQ(shot.output.find("error:"), std::string::npos) << shot.output;
    GetParam().check(shot);
}

const ShotCase kShots[] = {
    {"InterstitialCoversTheScreenAndTheBanner", "Level1", "preview",
     [](const Shot& s) {
         // Count takes left, top, right, bottom and a colour test. This strip is 540 by 130, 70200
         // pixels, of which more than 63180 must match.
         EXPECT_GT(s.Count(0, 120, 540, 250, Backdrop), 540 * 130 * 9 / 10) << "the backdrop fills the screen";
         EXPECT_GT(s.Count(25, 15, 185, 70, MarkYellow), 4000) << "the yellow Test ad mark at the top left";
         EXPECT_GT(s.Count(25, 15, 185, 70, Ink), 150) << "its label";
         EXPECT_GT(s.Count(50, 280, 490, 680, Card), 120000) << "the card in the middle";
         EXPECT_GT(s.Count(150, 300, 390, 370, Ink), 1000) << "its big Test ad title";
         // The same strip in which the small banner case expects yellow, so a banner drawn over
         // the ad would be counted here.
         EXPECT_EQ(s.Count(30, 890, 510, 955, MarkYellow), 0) << "the banner under the full-screen ad is covered";
     }},
    {"SmallBannerAtTheBottomCentre", "Startup", "preview",
     [](const Shot& s) {
         // The 480 px banner is centred from x 30 to 510. The rectangle stays 5 px inside that,
         // and 80 percent is enough because the label covers part of the yellow.
         EXPECT_GT(s.Count(35, 890, 505, 958, MarkYellow), 470 * 68 * 8 / 10) << "960x150 reference pixels: 480x75 here";
         EXPECT_GT(s.Count(150, 900, 390, 940, Ink), 300) << "its Test ad label";
         EXPECT_EQ(s.Count(0, 890, 25, 960, MarkYellow), 0) << "centred, with room at the sides";
         EXPECT_EQ(s.Count(0, 0, 540, 870, MarkYellow), 0) << "nothing above it";
     }},
    {"MediumRectangleAtTheBottomLeft", "Main Menu", "preview",
     [](const Shot& s) {
         // The box spans x 0 to 450 and y 585 to 960; counting 5 px inside it avoids the edges.
         EXPECT_GT(s.Count(5, 590, 445, 955, MarkYellow), 440 * 365 * 8 / 10) << "900x750 reference pixels: 450x375 here";
         EXPECT_EQ(s.Count(460, 590, 540, 960, MarkYellow), 0) << "the right side stays clear";
     }},
    {"ConsentFormWithItsTwoAnswers", "Startup", "form",
     [](const Shot& s) {
         // Each answer's rectangle is 180 by 70, 12600 pixels, so 10000 leaves room for the
         // lettering.
         EXPECT_GT(s.Count(70, 565, 250, 635, ConsentGreen), 10000) << "Consent";
         EXPECT_GT(s.Count(290, 565, 470, 635, DeclineGrey), 10000) << "Do not consent";
         EXPECT_EQ(s.Count(0, 850, 540, 960, MarkYellow), 0) << "no banner before consent";
     }},
};
INSTANTIATE_TEST_SUITE_P(Fixture, AdWindow, ::testing::ValuesIn(kShots), [](const auto& i) { return std::string(i.param.name); });

} // namespace
} // namespace rc
