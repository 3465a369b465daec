/*
 * Checks that adding to a stored counter stops at the ends of the int32_t range, first on Prefs
 * alone and then through a played win. The table cases write the old value straight into the
 * KeyValueStore, add through Prefs, and compare both the returned and the stored value. The win
 * test rolls a ball into the finish with level and coins at or near the top.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/common/Prefs.h"
#include "tests/game/play/BallRig.h"

namespace rc {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct AddCase {
    const char* name;
    std::optional<int32_t> stored; // none: the key is absent
    int64_t amount;
    int32_t expected;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class PrefsAddInt : public ::testing::TestWithParam<AddCase> {};

TEST_P(PrefsAddInt, AddsWithinTheIntRangeAndStopsAtItsEnds) {
    const auto& c = GetParam();
    test::GameEngine g;
    auto* store = g.engine->Service<KeyValueStore>();
    // An absent key is left unwritten, so AddInt has to supply the starting 0 itself: nothing
    // stored plus 3 gives 3.
    if (c.stored) store->SetInt("Coins", *c.stored);
    game::Prefs prefs(*g.engine);
    EXPECT_EQ(prefs.AddInt("Coins", c.amount), c.expected);
    EXPECT_EQ(store->GetInt("Coins"), c.expected);
}

const AddCase kAdds[] = {
    {"Plain", 5, 7, 12},
    {"AbsentStartsAtZero", std::nullopt, 3, 3},
    {"OneBelowTheTop", kMax - 1, 1, kMax},
    {"AtTheTopStays", kMax, 1, kMax},
    {"PastTheTop", kMax - 10, 100, kMax},
    {"HugeAmount", 0, std::numeric_limits<int64_t>::max(), kMax},
    {"NegativeAmount", 10, -4, 6},
    {"AtTheBottomStays", kMin, -1, kMin},
    {"HugeNegativeAmount", 0, std::numeric_limits<int64_t>::min(), kMin},
};

INSTANTIATE_TEST_SUITE_P(Counters, PrefsAddInt, ::testing::ValuesIn(kAdds),
                         [](const auto& info) { return std::string(info.param.name); });

// A win at the top of the range used to wrap the level round to -2147483648 (and abort the
// sanitizer build on the signed overflow).
TEST(PrefsCounters, AWinAtTheTopOfTheRangeKeepsLevelAndCoinsThere) {
    test::BallRig r({"FIREWORK", "WIN"});
    auto* store = r.e.Service<KeyValueStore>();
    store->SetInt("level", kMax);
    store->SetInt("Coins", kMax - 10);
    Text* levelText = r.e.CreateObject("LevelNumber", &r.panel->GamePlay->transform())->AddComponent<Text>();
    r.panel->LevelNumber = levelText;
    // The stored coins are 10 below the top, so these 60 would end 50 past it and must stop at
    // 2147483647.
    r.pc->TotalCoins = 60;
    r.AddFinish(5);
    r.Settle();
    r.rb->SetVelocity({0, 0, 8});
    // Steps one frame at a time, up to 120, so the checks run on the first frame that ends with
    // the ball stalled.
    for (int frames = 0; r.touch->playerState != game::PlayerState::Stall && frames < 120; ++frames) r.Frames(1);
    ASSERT_EQ(r.touch->playerState, game::PlayerState::Stall);
    EXPECT_EQ(store->GetInt("level"), kMax);
    EXPECT_EQ(store->GetInt("Coins"), kMax);
    EXPECT_EQ(levelText->text, "Level: 2147483648") << "the shown number is one past the stored one";
    // The coins already stand at the top, so doubling the reward must leave them there.
    r.pc->DoubleTheRewardGamePlay();
    EXPECT_EQ(store->GetInt("Coins"), kMax);
}

} // namespace
} // namespace rc
