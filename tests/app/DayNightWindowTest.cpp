// The level in a real window at noon and at nine in the evening (real-time lighting, the
// player's default): the night is much darker, but the track stays readable.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/WindowShot.h"

namespace {

using rc::test::Rgb;
using rc::test::WindowShot;

WindowShot TakeLevelAt(const rc::test::TempDir& dir, const std::string& time) {
    // One seed: the level and its sky are drawn at random, and only the hour may differ.
    std::string args = "--scene Level1 --seed 1 --frames 20 --window 540x960 --clock 2026-12-24T" + time + " --data-dir ";
    args.append(rc::test::Quote(dir.path()));
    return rc::test::TakeWindowShot(args, dir.path() / "shot.png", true);
}

// Mean brightness (0 to 255) of a box.
double Brightness(const WindowShot& shot, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = shot.at(x, y);
            sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(DayNightWindow, TheNightIsDarkerAndTheTrackStaysReadable) {
    rc::test::TempDir noonDir, eveningDir;
    WindowShot noon = TakeLevelAt(noonDir, "12:00:00");
    if (!noon.skipReason.empty()) GTEST_SKIP() << noon.skipReason;
    ASSERT_TRUE(noon.failure.empty()) << noon.failure;
    WindowShot evening = TakeLevelAt(eveningDir, "21:00:00");
    ASSERT_TRUE(evening.failure.empty()) << evening.failure;
    ASSERT_EQ(noon.width, 540);
    ASSERT_EQ(evening.width, 540);
    EXPECT_NE(noon.output.find("info: gameplayDayNightModes: real-time mode at 12:00: day look, sky exposure 1"), std::string::npos);
    EXPECT_NE(evening.output.find("info: gameplayDayNightModes: real-time mode at 21:00: night look, sky exposure 0.22"), std::string::npos);

    const double dayAll = Brightness(noon, 0, 0, 540, 960), nightAll = Brightness(evening, 0, 0, 540, 960);
    EXPECT_LT(nightAll, dayAll * 0.6) << "day " << dayAll << ", night " << nightAll;
    // The track ahead of the ball, in the lower middle of the screen.
    const double dayTrack = Brightness(noon, 150, 600, 390, 900), nightTrack = Brightness(evening, 150, 600, 390, 900);
    EXPECT_LT(nightTrack, dayTrack * 0.7) << "day " << dayTrack << ", night " << nightTrack;
    EXPECT_GT(nightTrack, 45) << "a moonlit track, not a black one";
    // Beside the course at the top: the sky and the ground beyond, darker and bluer by night.
    const double daySky = Brightness(noon, 0, 120, 540, 180), nightSky = Brightness(evening, 0, 120, 540, 180);
    EXPECT_LT(nightSky, daySky * 0.5) << "day " << daySky << ", night " << nightSky;
}

} // namespace
