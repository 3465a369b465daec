/*
 * Drives the ball shop through a rig that stores values before the shop starts, moves along the
 * row, and then compares three views of one state: the shop's fields, the controls and labels on
 * screen, and the stored keys. Rules that hold across many values are tables with one test body;
 * moves, glides and drags have tests of their own. A ball for sale is owned when the key "Ball"
 * plus its index holds 2, the choice is kept in "ballSelected" and the balance in "Coins". Seeds
 * go through the rig's callback, because the starting ball comes from the store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "game/common/PlayerHolder.h"
#include "tests/game/shop/ShopRig.h"

using rc::GameObject;
using rc::test::ShopRig;

namespace {

void Seed(game::Prefs& p, int coins) { p.SetInt("Coins", coins); }

// One ball with the price its label must show. forSale is separate because a ball that cannot be
// bought still shows a price: Ball7 shows 20000.
struct PriceCase {
    const char* name;
    int index;
    int price;
    bool forSale;
    // gtest finds PrintTo by argument-dependent lookup and prints the name instead of the struct's
    // raw bytes.
    friend void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }
};

// Ball 0 is absent because it is free and owned from the start, so the shared tests do not fit it.
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
const PriceCase kPrices[] = {
    {"Ball1", 1, 4500, true},     {"Ball2", 2, 6000, true},     {"Ball3", 3, 7500, true},     {"Ball4", 4, 9000, true},
    {"Ball5", 5, 11500, true},    {"Ball6", 6, 12000, true},    {"Ball7", 7, 20000, false},   {"Ball8", 8, 30000, true},
    {"Ball9", 9, 40000, true},    {"Ball10", 10, 50000, true},  {"Ball11", 11, 60000, true},  {"Ball12", 12, 70000, false},
    {"Ball13", 13, 80000, false},
};

class ShopPrice : public ::testing::TestWithParam<PriceCase> {};

// The balance equals the price, so a hidden buy control cannot be put down to a lack of coins.
// Play stays hidden in every row, since no ball here is owned yet.
TEST_P(ShopPrice, TheLabelShowsThePriceAndBuyControlsOnlyForBallsForSale) {
    const PriceCase& c = GetParam();
    ShopRig r([&](game::Prefs& p) { Seed(p, c.price); });
    r.GoTo(c.index);
    EXPECT_EQ(r.shop->price, c.price);
    EXPECT_EQ(r.priceText->text, std::to_string(c.price));
    EXPECT_FALSE(ShopRig::Shown(r.play));
    EXPECT_EQ(ShopRig::Shown(r.unlock), c.forSale);
    EXPECT_EQ(ShopRig::Shown(r.purchase), c.forSale);
    EXPECT_EQ(ShopRig::Shown(r.locked), c.forSale);
    EXPECT_EQ(ShopRig::Shown(r.comingSoon), !c.forSale);
}

// A balance equal to the price must count as enough: 4500 coins buy Ball1 and leave 0.
TEST_P(ShopPrice, ExactlyThePriceBuysTheBallAndLeavesNothing) {
    const PriceCase& c = GetParam();
    ShopRig r([&](game::Prefs& p) { Seed(p, c.price); });
    r.GoTo(c.index);
    r.shop->BuyBall();
    // The player could pay here, so the refusal has to come from the ball itself. The shortfall
    // panel stays closed because nothing is short.
    if (!c.forSale) {
        EXPECT_EQ(r.Coins(), c.price) << "a ball not for sale takes no coins";
        EXPECT_FALSE(r.Owns(c.index));
        EXPECT_FALSE(ShopRig::Shown(r.noCoins));
        return;
    }
    EXPECT_EQ(r.Coins(), 0);
    EXPECT_TRUE(r.Owns(c.index));
    // Buying also makes the ball the stored choice, without a press of play.
    EXPECT_EQ(r.prefs.GetInt("ballSelected"), c.index);
    EXPECT_TRUE(ShopRig::Shown(r.play)) << "switches to the play control at once";
    EXPECT_FALSE(ShopRig::Shown(r.unlock));
    EXPECT_FALSE(ShopRig::Shown(r.purchase));
    EXPECT_FALSE(ShopRig::Shown(r.locked));
    EXPECT_EQ(r.coinsText->text, "0");
    r.shop->BuyBall();
    EXPECT_EQ(r.Coins(), 0) << "an owned ball is not charged again";
}

// The other side of the boundary: with 4499 coins Ball1 is refused and the balance stays 4499. Two
// things open, the panel (noCoins) and a message that goes away by itself (noMoreCoins).
TEST_P(ShopPrice, OneCoinShortOpensTheShortfallPanelAndKeepsTheBalance) {
    const PriceCase& c = GetParam();
    ShopRig r([&](game::Prefs& p) { Seed(p, c.price - 1); });
    r.GoTo(c.index);
    r.shop->BuyBall();
    EXPECT_EQ(r.Coins(), c.price - 1);
    EXPECT_FALSE(r.Owns(c.index));
    if (!c.forSale) {
        EXPECT_FALSE(ShopRig::Shown(r.noCoins)) << "no offer of coins for a ball that is not for sale";
        return;
    }
    EXPECT_TRUE(ShopRig::Shown(r.noCoins));
    EXPECT_TRUE(ShopRig::Shown(r.noMoreCoins));
    EXPECT_TRUE(ShopRig::Shown(r.unlock)) << "still not owned";
    rc::test::Frames(r.e, 40);  // 0.67 s: the message is still up
    EXPECT_TRUE(ShopRig::Shown(r.noMoreCoins));
    // 40 + 8 = 48 frames, or 0.8 s at 60 frames a second. The limit of 0.75 s is frame 45, so the
    // two checks lie on either side of it.
    rc::test::Frames(r.e, 8);   // past 0.75 s
    EXPECT_FALSE(ShopRig::Shown(r.noMoreCoins));
}

INSTANTIATE_TEST_SUITE_P(EveryBall, ShopPrice, ::testing::ValuesIn(kPrices), [](const auto& info) { return std::string(info.param.name); });

TEST(Shop, BallZeroIsFreeAndOwnedFromTheFirstStart) {
    ShopRig r;
    EXPECT_TRUE(r.Owns(0));
    EXPECT_EQ(r.shop->x, 0);
    EXPECT_EQ(r.priceText->text, "0");
    EXPECT_TRUE(ShopRig::Shown(r.play));
    EXPECT_FALSE(ShopRig::Shown(r.unlock));
}

TEST(Shop, AnIndexOutsideTheRowKeepsThePriceAndBuysNothing) {
    ShopRig r([](game::Prefs& p) { Seed(p, 100000); });
    r.GoTo(3);
    // 14 is one past the last ball, -1 one before the first, and INT_MAX would overflow on index +
    // 1. The leftover price of ball 3, 7500, is well within the balance, so BuyBall must refuse
    // because of the index and not charge a price that belongs to another ball.
    for (int outside : {14, -1, INT_MAX}) {
        r.shop->x = outside;
        r.shop->Pricing();
        EXPECT_EQ(r.shop->price, 7500) << outside;
        r.shop->BuyBall();
        EXPECT_EQ(r.Coins(), 100000) << outside;
    }
}

TEST(Shop, TheStartGlideEndsOnTheChosenBall) {
    ShopRig r([](game::Prefs& p) {
        // The ownership mark is needed beside the choice: a chosen ball that is not owned falls
        // back to ball 0.
        p.SetInt("Ball4", 2);
        p.SetInt("ballSelected", 4);
    });
    EXPECT_EQ(r.shop->x, 4);
    EXPECT_EQ(r.priceText->text, "9000") << "the chosen ball's price";
    // Slots are 3 units apart and the row is shifted by four of them, so ball 4 rests at z = 0,
    // ball 0 at 12 and ball 13 at -27.
    for (int i = 0; i < game::BallCatalog::kCount; ++i)
        EXPECT_EQ(r.balls[static_cast<size_t>(i)]->transform().localPosition(), rc::Vec3(0, 1, -3.f * static_cast<float>(i) + 12)) << i;
    EXPECT_TRUE(ShopRig::Shown(r.play));
}

// The ball on offer stands out at its own size; every other ball is smaller, so a wide window
// that shows the neighbours whole still shows which one the price belongs to. A move hands the
// size over, and half way between two slots a ball is half way between the two sizes.
TEST(Shop, TheBallOnOfferIsFullSizeAndTheOthersSmaller) {
    ShopRig r({}, 0.25f);
    auto size = [&](int i) { return r.balls[static_cast<size_t>(i)]->transform().localScale().x; };
    EXPECT_FLOAT_EQ(size(0), 1);
    for (int i = 1; i < game::BallCatalog::kCount; ++i) EXPECT_LT(size(i), 0.75f) << i;
    r.shop->rightBtn();
    for (int f = 0; f < 6; ++f) rc::test::Frames(r.e, 1);  // 1.5 of the 3 units
    // Ball 2 gives the resting small size. Ball 0 must lie between that and 1, which rules out a
    // size that jumps at the start of the move.
    EXPECT_GT(size(0), size(2));
    EXPECT_LT(size(0), 1);
    EXPECT_NEAR(size(0), size(1), 0.1f) << "half way over";
    r.Settle();
    EXPECT_FLOAT_EQ(size(1), 1);
    EXPECT_LT(size(0), 0.75f);
}

// Arriving at the coming-soon ball from either side hides every play and buy control.
TEST(Shop, TheComingSoonBallShowsItsOverlayAfterLeftAndRightMoves) {
    ShopRig r([](game::Prefs& p) { Seed(p, 1000000); });
    r.GoTo(7);
    EXPECT_TRUE(ShopRig::Shown(r.comingSoon));
    // Going on to ball 8 and back turns the second arrival into a left move, and the stop at ball
    // 8 shows that the overlay is taken down again.
    r.Right();
    EXPECT_FALSE(ShopRig::Shown(r.comingSoon));
    r.Left();
    EXPECT_EQ(r.shop->x, 7);
    EXPECT_TRUE(ShopRig::Shown(r.comingSoon)) << "after a left move too";
    for (GameObject* go : {r.play, r.unlock, r.purchase, r.locked}) EXPECT_FALSE(ShopRig::Shown(go)) << go->name;
    r.shop->BuyBall();
    EXPECT_EQ(r.Coins(), 1000000) << "cannot be bought from either side";
    EXPECT_FALSE(r.Owns(7));
}

struct BadgeCase {
    const char* name;
    // Names the arrow that is pressed, not the side the row comes from: true starts at ball 7 and
    // presses left, false starts at ball 5 and presses right.
    bool fromLeft;
    bool seen;  // ballSelected6 is stored
    friend void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.name; }
};

class NewBallBadge : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(NewBallBadge, ShowsOnBallSixUnlessTheKeyExists) {
    const BadgeCase& c = GetParam();
    ShopRig r([&](game::Prefs& p) {
        // Even a stored 0 hides the badge: what counts is that the key exists, not its value, so
        // reading the number alone could not decide this.
        if (c.seen) p.SetInt("ballSelected6", 0);
    });
    r.GoTo(c.fromLeft ? 7 : 5);
    EXPECT_FALSE(ShopRig::Shown(r.newBall));
    if (c.fromLeft) r.Left();
    else r.Right();
    // The badge checks below mean nothing on another ball, so a move that went wrong ends the test
    // here.
    ASSERT_EQ(r.shop->x, 6);
    EXPECT_EQ(ShopRig::Shown(r.newBall), !c.seen);
    r.Right();
    EXPECT_FALSE(ShopRig::Shown(r.newBall)) << "only on ball 6";
}

INSTANTIATE_TEST_SUITE_P(Moves, NewBallBadge,
                         ::testing::Values(BadgeCase{"RightNoKey", false, false}, BadgeCase{"LeftNoKey", true, false},
                                           BadgeCase{"RightWithKey", false, true}, BadgeCase{"LeftWithKey", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shop, LeftAndRightArePressableOnlyInsideTheRowAndWhileStill) {
    ShopRig r;
    EXPECT_FALSE(ShopRig::Pressable(r.left)) << "at the first ball";
    EXPECT_TRUE(ShopRig::Pressable(r.right));
    r.shop->rightBtn();
    rc::test::Frames(r.e, 1);
    ASSERT_TRUE(r.shop->isMoving);
    EXPECT_FALSE(ShopRig::Pressable(r.left));
    EXPECT_FALSE(ShopRig::Pressable(r.right));
    for (GameObject* go : {r.play, r.unlock, r.purchase}) EXPECT_FALSE(ShopRig::Shown(go)) << go->name;
    r.shop->rightBtn();  // ignored while moving
    r.Settle();
    // 1 and not 2: the press made during the move is dropped, not queued for later.
    EXPECT_EQ(r.shop->x, 1);
    EXPECT_EQ(r.balls[1]->transform().localPosition(), rc::Vec3(0, 1, 0)) << "the ball is placed exactly at the current place";
    EXPECT_TRUE(ShopRig::Pressable(r.left));
    EXPECT_TRUE(ShopRig::Pressable(r.right));
    r.GoTo(13);
    EXPECT_TRUE(ShopRig::Pressable(r.left));
    EXPECT_FALSE(ShopRig::Pressable(r.right)) << "at the last ball";
}

// The move is cut off after one frame, with ball 1 still on its way. Reopening must not leave the
// shop waiting for that move: it counts as finished, ball 1 is in place, and the next press goes
// on to ball 2.
TEST(Shop, ClosingTheShopDuringAMovePutsTheRowInPlace) {
    ShopRig r;
    r.shop->rightBtn();
    rc::test::Frames(r.e, 1);
    r.root->SetActive(false);
    r.root->SetActive(true);
    rc::test::Frames(r.e, 2);
    EXPECT_FALSE(r.shop->isMoving);
    EXPECT_TRUE(r.shop->touched) << "left and right still take presses";
    EXPECT_EQ(r.balls[1]->transform().localPosition(), rc::Vec3(0, 1, 0));
    r.Right();
    EXPECT_EQ(r.shop->x, 2);
}

TEST(Shop, PlayOnABallNotOwnedKeepsThePreviousChoice) {
    ShopRig r([](game::Prefs& p) {
        p.SetInt("Ball3", 2);
        p.SetInt("ballSelected", 3);
    });
    // The index is shared by the whole program, so it is set to something other than the expected
    // 3; only then does the check show that Play wrote it.
    game::PlayerHolder::playerIndex = 0;
    r.Right();
    ASSERT_EQ(r.shop->x, 4);
    r.shop->Play();
    EXPECT_EQ(r.prefs.GetInt("ballSelected"), 3);
    EXPECT_EQ(game::PlayerHolder::playerIndex, 3);
    // HasKey tells a stored 0 apart from a key that was never written.
    EXPECT_TRUE(r.prefs.HasKey("level"));
    EXPECT_EQ(r.prefs.GetInt("level"), 0);
    r.Left();
    r.Left();
    r.shop->Play();
    EXPECT_EQ(r.prefs.GetInt("ballSelected"), 3) << "ball 2 is not owned either";
    r.Right();
    r.shop->Play();
    EXPECT_EQ(r.prefs.GetInt("ballSelected"), 3) << "an owned ball is chosen";
    game::PlayerHolder::playerIndex = 0;
}

TEST(Shop, TheShopLabelFollowsTheBalance) {
    ShopRig r([](game::Prefs& p) { Seed(p, 5000); });
    EXPECT_EQ(r.coinsText->text, "5000") << "shown from the start";
    r.Right();
    r.shop->BuyBall();
    // 5000 - 4500 for ball 1 leaves 500.
    EXPECT_EQ(r.coinsText->text, "500");
    r.prefs.SetInt("Coins", 1500);  // a grant from the shortfall panel
    // The write above went past the shop, so the label has to follow the stored balance within a
    // frame and not only change on a purchase.
    rc::test::Frames(r.e, 1);
    EXPECT_EQ(r.coinsText->text, "1500");
}

// Stored values a player could not have made: read safely, never a free ball or free coins.
struct BadStoreCase {
    const char* name;
    const char* key;
    int value;
    int coins;
    friend void PrintTo(const BadStoreCase& c, std::ostream* os) { *os << c.name; }
};

// The row holds balls 0 to 13, so -1 and 14 are the nearest values outside it and the two limits
// the farthest. 5 and 12 lie inside: 5 has no ownership mark, and 12 gets one in the test but is
// not for sale.
const BadStoreCase kBadStore[] = {
    {"SelectedBelowTheRow", "ballSelected", -1, 0},
    {"SelectedPastTheRow", "ballSelected", 14, 0},
    {"SelectedHuge", "ballSelected", INT_MAX, 0},
    {"SelectedLowest", "ballSelected", INT_MIN, 0},
    {"SelectedNotOwned", "ballSelected", 5, 0},
    {"SelectedNotForSale", "ballSelected", 12, 0},
};

class ShopBadStore : public ::testing::TestWithParam<BadStoreCase> {};

TEST_P(ShopBadStore, AChosenBallThatIsNotOwnedStartsAndPlaysBallZero) {
    const BadStoreCase& c = GetParam();
    ShopRig r([&](game::Prefs& p) {
        p.SetInt(c.key, c.value);
        p.SetInt("Ball12", 2);  // a stored mark for a ball never sold
    });
    EXPECT_EQ(r.shop->x, 0);
    EXPECT_EQ(r.balls[0]->transform().localPosition(), rc::Vec3(0, 1, 0));
    // 9 is neither the expected 0 nor a value from the table, so the 0 below must come from Play.
    game::PlayerHolder::playerIndex = 9;
    r.shop->Play();
    EXPECT_EQ(game::PlayerHolder::playerIndex, 0);
    EXPECT_EQ(r.Coins(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, ShopBadStore, ::testing::ValuesIn(kBadStore), [](const auto& info) { return std::string(info.param.name); });

struct CoinsCase {
    const char* name;
    int coins;
    bool buys;
    int after;
};

class ShopOddBalance : public ::testing::TestWithParam<CoinsCase> {};

// The rule has to hold at the ends of the int range. INT_MIN - 4500 overflows, and a wrapped
// result would be a large positive number, so a check on the difference could let the lowest
// balance buy a ball.
TEST_P(ShopOddBalance, BuysOnlyWhatTheBalanceCovers) {
    const CoinsCase& c = GetParam();
    ShopRig r([&](game::Prefs& p) { Seed(p, c.coins); });
    r.Right();
    r.shop->BuyBall();
    EXPECT_EQ(r.Owns(1), c.buys);
    EXPECT_EQ(r.Coins(), c.after);
    EXPECT_EQ(ShopRig::Shown(r.noCoins), !c.buys);
}

INSTANTIATE_TEST_SUITE_P(Balances, ShopOddBalance,
                         ::testing::Values(CoinsCase{"Negative", -5, false, -5}, CoinsCase{"Lowest", INT_MIN, false, INT_MIN},
                                           CoinsCase{"Highest", INT_MAX, true, INT_MAX - 4500}),
                         [](const auto& info) { return std::string(info.param.name); });

class ShopOwnershipMark : public ::testing::TestWithParam<int> {};

// Ownership is a test for exactly 2, not for nonzero or at least 2: marks of 3 and INT_MAX leave
// the ball locked, and Play then keeps ball 0 as the choice.
TEST_P(ShopOwnershipMark, OnlyTwoMarksABallOwned) {
    const int mark = GetParam();
    ShopRig r([&](game::Prefs& p) { p.SetInt("Ball2", mark); });
    r.GoTo(2);
    EXPECT_EQ(ShopRig::Shown(r.play), mark == 2);
    EXPECT_EQ(ShopRig::Shown(r.unlock), mark != 2);
    r.shop->Play();
    EXPECT_EQ(r.prefs.GetInt("ballSelected"), mark == 2 ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Marks, ShopOwnershipMark, ::testing::Values(0, 1, 2, 3, -2, INT_MAX));

// The spin needs both pointer motion and a drag that began on the touch area. The first
// OnMouseDrag call has only the motion and leaves the ball unturned; after BeginDrag, with no
// frame in between, the same motion turns it by 4 * 20 = 80 degrees.
TEST(Shop, AVerticalDragOverTheTouchAreaSpinsTheCurrentBall) {
    ShopRig r;
    r.Right();
    GameObject* area = r.Part("TouchArea");
    auto* drag = area->AddComponent<rc::DragHandler>();
    r.shop->touchArea = drag;
    auto* input = r.e.Service<rc::Input>();
    ASSERT_NE(input, nullptr);
    input->PointerDown(0, {500, 900});
    rc::test::Frames(r.e, 1);
    input->PointerMove(0, {500, 940});  // 40 pixels up: "Mouse Y" 4, so 80 degrees at rotSpeed 20
    rc::test::Frames(r.e, 1);
    r.shop->OnMouseDrag();
    EXPECT_EQ(r.balls[1]->transform().localRotation(), rc::Quat(1, 0, 0, 0)) << "a drag that did not begin on the area";
    drag->BeginDrag(0, {500, 940});
    r.shop->OnMouseDrag();
    EXPECT_NEAR(r.balls[1]->transform().localEulerAngles().y, 80, 1e-3) << "the current ball, about its up axis";
    EXPECT_EQ(r.balls[0]->transform().localRotation(), rc::Quat(1, 0, 0, 0)) << "the others stay";
}

} // namespace
