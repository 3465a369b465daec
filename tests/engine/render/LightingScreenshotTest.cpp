// The sun's shadow and the distance fog as a real window draws them (Mesa's software GL under
// Xvfb): a ball above a long track, looked at from behind as the game's camera does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathTypes.h"
#include "tests/support/WindowShot.h"

namespace rc {
namespace {

using test::Rgb;
using test::WindowShot;

constexpr int kWidth = 540, kHeight = 960;

// The fixture's Level1 after five frames in a 540x960 window.
WindowShot TakeFixture(const std::string& fixture, const test::TempDir& dir) {
    std::string args = "--content " ROLLCOURSE_TEST_FIXTURES "/" + fixture + " --scene Level1 --frames 5 --window 540x960 --data-dir ";
    args.append(test::Quote(dir.path()));
    return test::TakeWindowShot(args, dir.path() / (fixture + ".png"), true);
}

WindowShot TakeLighting(const test::TempDir& dir) { return TakeFixture("lighting", dir); }
WindowShot TakeLamp(const test::TempDir& dir) { return TakeFixture("lamp", dir); }

// A fixture's window, seen through the fixtures' camera.
template <WindowShot (*Take)(const test::TempDir&)>
class FixtureScreenshot : public test::SharedWindowShot<Take, true> {
protected:
    using Shared = test::SharedWindowShot<Take, true>;
    // Where a world point shows in the window (top left origin), through the fixture's camera:
    // at (0, 3, -6), pitched 15 degrees down, 60 degrees high.
    static glm::ivec2 Pixel(Vec3 world) {
        const Mat4 cameraToWorld = glm::translate(Mat4(1), Vec3(0, 3, -6)) * glm::mat4_cast(QuatFromEulerDegrees(Vec3(15, 0, 0)));
        const Mat4 viewProj = glm::perspectiveLH_NO(60 * kDegToRad, float(kWidth) / kHeight, 0.3f, 1000.f) * glm::inverse(cameraToWorld);
        const Vec4 clip = viewProj * Vec4(world, 1);
        const Vec2 ndc = Vec2(clip) / clip.w;
        return {int(std::lround((ndc.x * 0.5f + 0.5f) * kWidth)), int(std::lround((0.5f - ndc.y * 0.5f) * kHeight))};
    }
    // The mean brightness of a 9x9 patch around a pixel.
    static double Brightness(glm::ivec2 at) {
        double sum = 0;
        for (int y = at.y - 4; y <= at.y + 4; ++y)
            for (int x = at.x - 4; x <= at.x + 4; ++x) {
                Rgb c = Shared::shot().at(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum / (81 * 3);
    }
};

class LightingScreenshot : public FixtureScreenshot<TakeLighting> {
protected:
    static Vec3 Mean(glm::ivec2 at) {
        Vec3 sum(0);
        for (int y = at.y - 2; y <= at.y + 2; ++y)
            for (int x = at.x - 2; x <= at.x + 2; ++x) {
                Rgb c = shot().at(x, y);
                sum += Vec3(c.r, c.g, c.b);
            }
        return sum / 25.f;
    }
};

// The track's top is at y = -0.5; the ball floats 2 m above it at (0, 1.5, 4). The sun's light
// travels along (-0.3, -1, 0.4), so the ball's shadow falls around (-0.6, -0.5, 4.8).
TEST_F(LightingScreenshot, TheBallCastsADarkPatchOnTheTrackUnderIt) {
    const glm::ivec2 under = Pixel(Vec3(-0.6f, -0.5f, 4.8f));
    const glm::ivec2 beside = Pixel(Vec3(1.8f, -0.5f, 4.8f));
    const glm::ivec2 ball = Pixel(Vec3(0, 1.5f, 4));
    ASSERT_GT(under.y - ball.y, 100) << "the shadow lies clear of the ball on the screen";
    const double shade = Brightness(under), sun = Brightness(beside);
    EXPECT_LT(shade, sun * 0.75) << "under the ball " << shade << ", beside it " << sun;
    // Nothing else shades the track: the same distance out on the other side is as bright.
    EXPECT_NEAR(Brightness(Pixel(Vec3(-3, -0.5f, 4.8f))), sun, sun * 0.05);
}

// A ball resting on the track at (1.2, 0, 0) shades it right up to where they touch: a ball on
// the ground is what the player sees most, and a gap of light there would float it. Just in
// front of the contact, on the shadow's side, the sun's ray passes a few centimetres through
// the ball's underside.
TEST_F(LightingScreenshot, ARestingBallShadesTheTrackUpToItsContact) {
    const auto brightness = [](Vec3 world) {
        const Vec3 c = Mean(Pixel(world));
        return (c.x + c.y + c.z) / 3;
    };
    const float sun = brightness(Vec3(0.2f, -0.5f, -0.2f));
    for (const Vec3 nearContact : {Vec3(1.2f, -0.5f, -0.2f), Vec3(1.3f, -0.5f, -0.15f), Vec3(1.4f, -0.5f, -0.1f)})
        EXPECT_LT(brightness(nearContact), sun * 0.6f) << nearContact.x << " " << nearContact.z << ": the sun's side is " << sun;
}

// A white box at (-1.5, 0, 0.5) in the full sun: its top takes more light than white, which is
// eased towards white rather than clipped, so it stays a shade below it; its front face,
// turned from the sun, stays as lit.
TEST_F(LightingScreenshot, AWhiteBoxInTheSunIsEasedNotClipped) {
    const Vec3 top = Mean(Pixel(Vec3(-1.5f, 0.5f, 0.5f)));
    for (const float channel : {top.x, top.y, top.z}) {
        EXPECT_LT(channel, 250.f) << top.x << " " << top.y << " " << top.z;
        EXPECT_GT(channel, 215.f) << top.x << " " << top.y << " " << top.z;
    }
    const Vec3 front = Mean(Pixel(Vec3(-1.5f, 0, 0)));
    EXPECT_GT(top.x - front.x, 25.f) << "the top " << top.x << ", the front " << front.x;
}

// The fixture's sky meets the horizon at (0.5, 0.7, 1) with exposure 1: the fog's colour.
TEST_F(LightingScreenshot, FarTrackIsCloserToTheSkyColourThanNearTrack) {
    const Vec3 fog = Vec3(0.5f, 0.7f, 1.f) * 255.f;
    const Vec3 nearTrack = Mean(Pixel(Vec3(1.5f, -0.5f, 10)));
    const Vec3 farTrack = Mean(Pixel(Vec3(0, -0.5f, 160)));
    const float nearGap = glm::length(nearTrack - fog), farGap = glm::length(farTrack - fog);
    EXPECT_LT(farGap, nearGap * 0.35f) << "near " << nearTrack.x << " " << nearTrack.y << " " << nearTrack.z << ", far " << farTrack.x
                                      << " " << farTrack.y << " " << farTrack.z;
    // Past the fog's end the track is the sky's colour: no seam where it meets the horizon.
    const Vec3 farthest = Mean(Pixel(Vec3(0, -0.5f, 280)));
    EXPECT_LT(glm::length(farthest - fog), 12.f) << farthest.x << " " << farthest.y << " " << farthest.z;
}

WindowShot TakeSunset(const test::TempDir& dir) { return TakeFixture("sunset", dir); }

// The eye 2 m above a long track, looking level along -z at the sun 10 degrees up: the sky's
// colour is worked out at every pixel near the sun and the horizon, and elsewhere blended from
// the corners of cells two degrees wide, which must not show.
class SunsetScreenshot : public test::SharedWindowShot<TakeSunset, true> {
protected:
    static constexpr int kSunX = kWidth / 2, kHorizonY = kHeight / 2;
    // tan(10 degrees) over tan(30 degrees) of the half height above the middle.
    static int SunY() { return int(std::lround(kHorizonY * (1 - std::tan(10 * kDegToRad) / std::tan(30 * kDegToRad)))); }
    static int Sum(Rgb c) { return c.r + c.g + c.b; }
};

TEST_F(SunsetScreenshot, SunDiscShowsWhereTheSunIs) {
    const Rgb disc = shot().at(kSunX, SunY());
    EXPECT_GE(std::min({disc.r, disc.g, disc.b}), 240) << int(disc.r) << " " << int(disc.g) << " " << int(disc.b);
    // Ten degrees to its side the sky has its own colour again, glow aside.
    const Rgb aside = shot().at(kSunX + 160, SunY());
    EXPECT_GT(Sum(disc) - Sum(aside), 150) << int(aside.r) << " " << int(aside.g) << " " << int(aside.b);
}

TEST_F(SunsetScreenshot, SkyChangesSmoothlyAcrossItsCells) {
    int largest = 0;
    glm::ivec2 where(0);
    for (int y = 0; y + 1 < kHorizonY - 12; ++y)
        for (int x = 0; x + 1 < kWidth; ++x) {
            if (glm::length(Vec2(x - kSunX, y - SunY())) < 40) continue;  // the disc's rim
            const Rgb c = shot().at(x, y), right = shot().at(x + 1, y), below = shot().at(x, y + 1);
            for (const Rgb& n : {right, below}) {
                const int step = std::max({std::abs(c.r - n.r), std::abs(c.g - n.g), std::abs(c.b - n.b)});
                if (step > largest) {
                    largest = step;
                    where = {x, y};
                }
            }
        }
    EXPECT_LE(largest, 3) << "a step of " << largest << " at " << where.x << ", " << where.y;
}

// At night a lamp 1.5 m over the track at (2, 1, 4), reaching 4 m: the track under it is lit
// warm, the same spot on the other side is not, and past its reach the two sides match again.
using LampScreenshot = FixtureScreenshot<TakeLamp>;

TEST_F(LampScreenshot, ALampLightsThePoolUnderItAndNothingPastItsReach) {
    const double under = Brightness(Pixel(Vec3(2, -0.5f, 4))), across = Brightness(Pixel(Vec3(-2, -0.5f, 4)));
    EXPECT_GT(under, across + 40) << "under the lamp " << under << ", across the track " << across;
    const Rgb pool = shot().at(Pixel(Vec3(2, -0.5f, 4)).x, Pixel(Vec3(2, -0.5f, 4)).y);
    EXPECT_GT(pool.r, pool.b) << "the lamp's light is warm";
    const double farNear = Brightness(Pixel(Vec3(2, -0.5f, 12))), farAcross = Brightness(Pixel(Vec3(-2, -0.5f, 12)));
    EXPECT_NEAR(farNear, farAcross, 2) << "past the lamp's reach";
}

} // namespace
} // namespace rc
