#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/effects/CoinAnimationNew.h"
#include "tests/game/effects/DestroyProbe.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

struct HopCase {
    const char* name;
    float startY;
    bool chanposAtStart;
    double frameSeconds;
    int riseFrames;  // frames that raise the coin by 0.09
    int fallFrames;  // frames that lower it by 0.1
};

// Heights after each frame while the coin lives, and what its probe saw at the end.
struct HopRun {
    std::vector<float> heights;
    test::DestroyRecord record;
};

HopRun RunHop(const HopCase& c) {
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* coin = e.CreateObject("Coin");
    coin->transform().SetPosition({4, c.startY, -2});
    coin->AddComponent<game::CoinAnimationNew>()->_chanpos = c.chanposAtStart;
    HopRun run;
    test::DestroyProbe::On(*coin, run.record);
    Ref<GameObject> ref = coin;
    for (int i = 0; i < 200 && ref; ++i) {
        e.Frame(c.frameSeconds);
        if (ref) run.heights.push_back(ref->transform().position().y);
    }
    return run;
}

} // namespace

class CoinAnimationNewHop : public ::testing::TestWithParam<HopCase> {};

// Counts from the float arithmetic of the steps: from 1, 23 rises of 0.09 pass 3 (3.07), and
// from 3, 21 falls of 0.1 pass 1 (0.9); from 0 the 20th fall already lands a hair below 0.
TEST_P(CoinAnimationNewHop, RisesThenFallsByFramesThenGoes) {
    const HopCase& c = GetParam();
    HopRun run = RunHop(c);
    ASSERT_EQ(run.record.destroys, 1);
    EXPECT_EQ(static_cast<int>(run.heights.size()), c.riseFrames + c.fallFrames) << "frames the coin lived";
    float top = c.chanposAtStart ? c.startY : c.startY + 2;
    float bottom = top - 2;
    if (c.riseFrames > 0) {
        float peak = run.heights[c.riseFrames - 1];
        EXPECT_GT(peak, top) << "climbs past the top";
        EXPECT_LE(peak, top + 0.09f) << "by less than one step";
        EXPECT_FLOAT_EQ(run.heights[0], c.startY + 0.09f);
        // Put back exactly on top before the first fall step.
        EXPECT_EQ(run.heights[c.riseFrames], top - 0.1f);
    } else {
        EXPECT_EQ(run.heights[0], c.startY - 0.1f) << "no rise: the first frame falls";
    }
    float lowest = *std::min_element(run.heights.begin(), run.heights.end());
    EXPECT_LT(lowest, bottom);
    EXPECT_GE(lowest, bottom - 0.1f);
    EXPECT_EQ(run.record.lastPosition, Vec3(4, bottom, -2)) << "destroyed exactly at the bottom";
}

INSTANTIATE_TEST_SUITE_P(Effects, CoinAnimationNewHop,
                         ::testing::Values(HopCase{"FromOne", 1, false, 1.0 / 60, 23, 21},
                                           HopCase{"FromOneAt30Hz", 1, false, 1.0 / 30, 23, 21},
                                           HopCase{"FromZero", 0, false, 1.0 / 60, 23, 20},
                                           HopCase{"ChanposSetSkipsTheRise", 3, true, 1.0 / 60, 0, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoinAnimationNew, ChanposTellsRisingFromFalling) {
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* coin = e.CreateObject("Coin");
    auto* hop = coin->AddComponent<game::CoinAnimationNew>();
    test::Frames(e, 10);
    EXPECT_FALSE(hop->_chanpos) << "rising";
    test::Frames(e, 20);
    EXPECT_TRUE(hop->_chanpos) << "falling";
}
