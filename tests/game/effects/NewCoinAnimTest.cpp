/*
 * Follows a UI coin through its whole flight: a short burst to a nearby point, a pause, then a
 * glide along a curve to the target, where it is destroyed. The tests step fixed 60 Hz frames and
 * look at the position in each stage. Because the coin is gone at the end, its last position comes
 * from a DestroyProbe record held outside it.
 */
#include <gtest/gtest.h>

#include "game/effects/NewCoinAnim.h"
#include "tests/game/effects/DestroyProbe.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

struct GlideCase {
    const char* name;
    float animTime;
    AnimationCurve curve;
    // Must be at least 10, because the test has already run 10 frames by then and steps only the
    // difference.
    int aliveAfterFrames;  // still flying then
    int goneByFrames;
};

// The start has a z of 5, so a burst point at z = 0 shows that depth is not carried over from the
// start.
const Vec3 kStart{100, 200, 5};
const Vec3 kEnd{500, 900, 0};

} // namespace

class NewCoinAnimFlight : public ::testing::TestWithParam<GlideCase> {};

// Burst about 0.1 s, pause 0.1 s, glide animTime: at 60 Hz roughly 12 + animTime * 60 frames.
TEST_P(NewCoinAnimFlight, BurstsNearbyPausesThenEndsAtTheTargetAndGoes) {
    const GlideCase& c = GetParam();
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* coin = e.CreateObject("UiCoin");
    coin->transform().SetPosition(kStart);
    auto* anim = coin->AddComponent<game::NewCoinAnim>();
    test::DestroyRecord record;
    test::DestroyProbe::On(*coin, record);
    Ref<GameObject> ref = coin;
    e.Frame(1.0 / 60);
    anim->StartAnimation(c.animTime, kStart, kEnd, c.curve);
    EXPECT_EQ(coin->transform().position(), kStart) << "the burst starts from initialPos";

    test::Frames(e, 9);  // inside the pause
    ASSERT_TRUE(ref);
    Vec3 dispersed = ref->transform().position();
    EXPECT_EQ(dispersed.z, 0) << "the burst point lies in the z = 0 plane";
    EXPECT_LE(std::abs(dispersed.x - kStart.x), 40.f);
    EXPECT_LE(std::abs(dispersed.y - kStart.y), 40.f);
    // Frames 9 and 10 both fall between the end of the burst, near frame 6, and the start of the
    // glide, near frame 12, so the coin must not move.
    test::Frames(e, 1);
    EXPECT_EQ(ref->transform().position(), dispersed) << "still pausing";

    test::Frames(e, c.aliveAfterFrames - 10);
    ASSERT_TRUE(ref) << "still gliding";
    test::Frames(e, c.goneByFrames - c.aliveAfterFrames);
    EXPECT_FALSE(ref);
    EXPECT_EQ(record.destroys, 1);
    EXPECT_EQ(record.lastPosition, kEnd) << "placed exactly on finalPos";
}

// A glide of 0.5 s ends near frame 12 + 30 = 42, so the coin is checked alive at 38 and gone by
// 48.
INSTANTIATE_TEST_SUITE_P(Effects, NewCoinAnimFlight,
                         ::testing::Values(GlideCase{"Linear", 0.5f, AnimationCurve::Linear(0, 0, 1, 1), 38, 48},
                                           GlideCase{"ZeroGlideTime", 0, AnimationCurve::Linear(0, 0, 1, 1), 12, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewCoinAnim, GlideWeightIsClampedSoTheCoinNeverPassesTheTarget) {
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* coin = e.CreateObject("UiCoin");
    auto* anim = coin->AddComponent<game::NewCoinAnim>();
    Ref<GameObject> ref = coin;
    e.Frame(1.0 / 60);
    // The curve peaks at 1.6 half way, which unclamped would carry the coin to y = 1600, well past
    // the target at 1000.
    anim->StartAnimation(0.5f, Vec3(0), Vec3(0, 1000, 0), AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.6f, 0, 0}, {1, 1, 0, 0}}));
    float highest = 0;
    for (int i = 0; i < 60 && ref; ++i) {
        e.Frame(1.0 / 60);
        if (ref) highest = std::max(highest, ref->transform().position().y);
    }
    EXPECT_FALSE(ref);
    EXPECT_LE(highest, 1000.f);
    EXPECT_EQ(highest, 1000.f) << "the overshooting middle of the curve holds the coin on the target";
}
