#include <gtest/gtest.h>

#include "tests/game/play/BallRig.h"

using namespace rc;

// Pausing hides the level, which stops the hop of a coin just caught; the pause must take such
// coins away, or they hang in the air for the rest of the run. The pause control does it in the
// scene content (the shipped scenario pause-after-coin); the back key pauses in code.
namespace {

struct PauseCase {
    const char* name;
    int framesAfterCatch;  // of the half-second hop, at 60 frames a second
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

void PressBack(test::BallRig& r) {
    r.input().KeyDown(Key::Back);
    r.Frames(1);
    r.input().KeyUp(Key::Back);
    r.Frames(1);
}

} // namespace

class PauseDuringCoinHop : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseDuringCoinHop, TheBackKeyLeavesNoCoinInTheAir) {
    test::BallRig r({"COIN"});
    r.panel->PauseMenu = r.e.CreateObject("PauseMenu", &r.panel->gameObject().transform());
    r.panel->PauseMenu->SetActive(false);
    GameObject* level = r.e.CreateObject("Environment");
    r.pc->position = level;
    GameObject* coin = r.AddCoin({0, 0, 4}, level);
    Ref<GameObject> ref = coin;
    r.Settle();
    r.rb->SetVelocity({0, 0, 6});
    while (r.pc->TotalCoins == 0 && r.e.time().frameCount < 200) r.Frames(1);
    ASSERT_EQ(r.pc->TotalCoins, 30) << "the ball never caught the coin";
    r.Frames(GetParam().framesAfterCatch);
    ASSERT_TRUE(ref) << "the hop is still under way when the game pauses";

    PressBack(r);
    ASSERT_TRUE(r.panel->_paused);
    r.Frames(60);
    PressBack(r);
    ASSERT_FALSE(r.panel->_paused);
    ASSERT_TRUE(level->activeInHierarchy());
    r.Frames(60);
    EXPECT_FALSE(ref) << "a coin hangs at height " << ref->transform().position().y;
    EXPECT_EQ(r.pc->TotalCoins, 30) << "the coin was counted once, at the catch";
}

INSTANTIATE_TEST_SUITE_P(Play, PauseDuringCoinHop,
                         ::testing::Values(PauseCase{"AtOnce", 0}, PauseCase{"MidHop", 15}, PauseCase{"JustBeforeItEnds", 27}),
                         [](const auto& info) { return std::string(info.param.name); });
