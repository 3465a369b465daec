// Particles in a real window under Xvfb: each quad is a soft round dot, and one deep in the fog
// fades with it instead of lighting up its whole square in the fog's colour. The camera is at
// (0, 0, -10) looking along +z, 60 degrees high, 540x960; behind everything a dark backdrop at
// z 21, fogged (the fog runs from 5 to 40 m).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/WindowShot.h"

namespace {

using rc::test::Rgb;
using rc::test::WindowShot;

WindowShot TakeParticles(const rc::test::TempDir& dir) {
    std::string args = "--content " ROLLCOURSE_TEST_FIXTURES "/particles --scene Level1 --frames 5 --window 540x960 --data-dir ";
    args.append(rc::test::Quote(dir.path()));
    return rc::test::TakeWindowShot(args, dir.path() / "particles.png", true);
}

using ParticleWindow = rc::test::SharedWindowShot<TakeParticles, true>;

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A white particle 3 m wide at (-2.5, 0, 0): its middle at x 62, its quad reaching 125 pixels out.
// Most of the way to the quad's corner the backdrop shows, as it does at the same height
// beside it.
TEST_F(ParticleWindow, AParticleIsARoundDotNotASquare) {
    const Rgb middle = shot().at(62, 480);
    EXPECT_GE(std::min({middle.r, middle.g, middle.b}), 235) << middle.r << " " << middle.g << " " << middle.b;
    const Rgb nearCorner = shot().at(62 + 106, 480 - 106), backdrop = shot().at(270, 480 - 106);
    EXPECT_LE(Distance(nearCorner, backdrop), 6) << nearCorner.r << " " << nearCorner.g << " " << nearCorner.b << " against " << backdrop.r
                                                 << " " << backdrop.g << " " << backdrop.b;
}

// An additive particle 6 m wide at (6, 0, 20), 30 m away, most of the way into the fog: its
// middle at x 436, its quad 83 pixels out. Where the dot does not reach, the fog adds nothing.
TEST_F(ParticleWindow, AFoggedParticleAddsNoFogWhereItDoesNotReach) {
    const Rgb nearCorner = shot().at(436 - 70, 480 - 70), backdrop = shot().at(270, 480 - 70);
    EXPECT_LE(Distance(nearCorner, backdrop), 6) << nearCorner.r << " " << nearCorner.g << " " << nearCorner.b << " against " << backdrop.r
                                                 << " " << backdrop.g << " " << backdrop.b;
    // Its middle still shows, dimmed by the fog.
    EXPECT_GT(Distance(shot().at(436, 480), backdrop), 30);
}

} // namespace
