/*
 * Drives the coin offer through a panel made in code and checks which of two offers it settles on,
 * what its labels and icon then show and how the stored coins move. Activating the panel object is
 * what makes it choose, so the setups fill its fields while it is inactive and activate it last.
 * Presses are then called directly on the component, and results are read back from labels,
 * preferences and the captured log. A picture chooser is tested the same way against a shop rig,
 * and the last test runs the program's content check on a small scene folder.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/Ui.h"
#include "game/common/Prefs.h"
#include "game/shop/NoBalls.h"
#include "game/shop/OutOfCoins.h"
#include "tests/game/shop/ShopRig.h"
#include "tests/support/RunProgram.h"

using rc::GameObject;

namespace {

// The shortfall panel built in code with its labels, icon and decorations, enabled once its
// two offer values are set.
struct Panel {
    // Members initialise in declaration order, so g must stay above e, which binds to the engine g
    // holds.
    rc::test::GameEngine g;
    rc::Engine& e = *g.engine;
    GameObject* go = nullptr;
    game::OutOfCoins* offer = nullptr;
    rc::Text *title = nullptr, *description = nullptr, *button = nullptr;
    rc::Image* icon = nullptr;
    // The index carries meaning: the first two are on during the advert offer, the third only
    // after the grant.
    GameObject* decor[3] = {};

    Panel(int adCoin, int needPrice, int coins = 0) {
        game::Prefs(e).SetInt("Coins", coins);
        go = e.CreateObject("NoCoins");
        // Must come before AddComponent: on an active object the offer could be chosen before
        // AdCoin and NeedPrice are set.
        go->SetActive(false);
        offer = go->AddComponent<game::OutOfCoins>();
        title = Child("Title")->AddComponent<rc::Text>();
        description = Child("Description")->AddComponent<rc::Text>();
        button = Child("Label")->AddComponent<rc::Text>();
        icon = Child("Icon")->AddComponent<rc::Image>();
        // By reference, so the array itself receives the objects; they share one name and differ
        // only by index.
        for (GameObject*& d : decor) d = Child("Decor");
        offer->TitleText = title;
        offer->DescriptionText = description;
        offer->BtnText = button;
        offer->Icon = icon;
        offer->Treasure = "Sprites/Treasure";
        offer->ballSprite = "Sprites/CoinStack";
        offer->ballName = " THIS BALL";
        // The order is fixed: advert offer, bundle offer, granted.
        offer->Titles = {"FREE COINS", "COIN BUNDLE", "COINS ADDED"};
        offer->AdCoin = adCoin;
        offer->NeedPrice = needPrice;
        for (GameObject* d : decor) offer->AddSprite.emplace_back(d);
        go->SetActive(true);
    }
    GameObject* Child(const char* name) { return e.CreateObject(name, &go->transform()); }
    // Reads preferences at each call, so it shows what was stored and not what a label says.
    int Coins() const { return game::Prefs(e).GetInt("Coins"); }
    bool Logged(const char* line) const { return g.log.Contains(line); }
};

// Equality is the edge of the choice: 1000 advert coins against 1000 needed still give the advert,
// 999 in the next test do not.
TEST(OutOfCoins, EqualValuesGiveTheAdvertOfferWithItsExactTexts) {
    Panel p(1000, 1000);
    EXPECT_EQ(p.offer->Scenerio, "AD");
    EXPECT_EQ(p.title->text, "FREE COINS");
    EXPECT_EQ(p.description->text, "WATCH AD AND GET 1000 COINS TO GET THIS BALL");
    EXPECT_EQ(p.button->text, "WATCH \n 1000");
    EXPECT_EQ(p.icon->sprite, "Sprites/CoinStack");
    EXPECT_TRUE(p.decor[0]->activeSelf());
    EXPECT_TRUE(p.decor[1]->activeSelf());
    EXPECT_FALSE(p.decor[2]->activeSelf()) << "the granted mark waits for the grant";
}

// One coin short tips the choice to the bundle, which swaps the icon to Treasure and leaves every
// decoration off, the advert's two included.
TEST(OutOfCoins, FewerAdvertCoinsThanNeededGiveTheBundleOffer) {
    Panel p(999, 1000);
    EXPECT_EQ(p.offer->Scenerio, "InAp");
    EXPECT_EQ(p.title->text, "COIN BUNDLE");
    EXPECT_EQ(p.description->text, "YOU NEDD MORE COINS TO BUY THIS BALL");
    EXPECT_EQ(p.button->text, "BUY NOW");
    EXPECT_EQ(p.icon->sprite, "Sprites/Treasure");
    for (GameObject* d : p.decor) EXPECT_FALSE(d->activeSelf());
}

// The grant is AdCoin and not NeedPrice: 40 + 1000 = 1040, while the 500 only serves to select the
// advert.
TEST(OutOfCoins, TheAdvertGrantAddsItsCoinsOncePerOffer) {
    Panel p(1000, 500, 40);
    p.offer->RewardOnUserActivity();
    EXPECT_EQ(p.Coins(), 1040);
    EXPECT_EQ(p.offer->Scenerio, "DONE");
    EXPECT_EQ(p.title->text, "COINS ADDED");
    EXPECT_EQ(p.description->text, "CONGRATULATIONS!");
    EXPECT_EQ(p.button->text, "DONE");
    EXPECT_TRUE(p.decor[2]->activeSelf());
    EXPECT_FALSE(p.decor[1]->activeSelf()) << "the done button promises no further video";
    // Both ways to a grant are tried once the state is DONE; the button press also closes the
    // panel.
    p.offer->RewardOnUserActivity();
    p.offer->ClickOffer();
    EXPECT_EQ(p.Coins(), 1040) << "a second press grants nothing";
    EXPECT_FALSE(p.go->activeSelf()) << "the done button closes the panel";
    // Activating again takes the state from DONE back to the advert offer, so this one press pays:
    // 1040 + 1000 = 2040.
    p.go->SetActive(true);
    p.offer->ClickOffer();
    EXPECT_EQ(p.Coins(), 2040) << "a new opening is a new offer";
}

// 100 advert coins against 5000 needed select the bundle. The press logs the 10k line because 5000
// is no longer below 5k, then ends in NOSTORE with the balance still 40.
TEST(OutOfCoins, TheBundleOfferSaysThereIsNoStoreAndGrantsNothing) {
    Panel p(100, 5000, 40);
    p.offer->ClickOffer();
    EXPECT_EQ(p.Coins(), 40);
    EXPECT_EQ(p.offer->Scenerio, "NOSTORE");
    EXPECT_EQ(p.description->text, "THE STORE IS NOT AVAILABLE");
    EXPECT_NE(p.description->text, "CONGRATULATIONS!");
    EXPECT_TRUE(p.Logged("LessThan 10k"));
    EXPECT_TRUE(p.Logged("OutOfCoins: no store is available for the coin bundle"));
    p.offer->RewardOnUserActivity();
    EXPECT_EQ(p.Coins(), 40) << "the advert grant is not the bundle's";
    // In NOSTORE the button no longer offers anything: this second press just closes the panel.
    p.offer->ClickOffer();
    EXPECT_FALSE(p.go->activeSelf());
}

// GoogleTest finds PrintTo by argument lookup and prints the case's name in failure messages
// instead of its raw bytes.
struct TierCase {
    const char* name;
    int needPrice;
    const char* line;  // nullptr: no line
    friend void PrintTo(const TierCase& c, std::ostream* os) { *os << c.name; }
};

class BundleTier : public ::testing::TestWithParam<TierCase> {};

TEST_P(BundleTier, LogsOneLineByTheNeededCoins) {
    const TierCase& c = GetParam();
    Panel p(0, c.needPrice);
    // Drops what activation logged, so the count below covers the CheckBundle call alone.
    p.g.log.ClearCaptured();
    p.offer->CheckBundle();
    int lines = 0;
    // With position 0, rfind can match only at the start, which makes it a prefix test; the bool
    // adds 0 or 1.
    for (const auto& l : p.g.log.Captured()) lines += l.text.rfind("LessThan", 0) == 0;
    if (!c.line) {
        EXPECT_EQ(lines, 0);
        return;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(p.Logged(c.line));
}

// The cases sit on both sides of the limits, which belong to the tier above: 4999 gives 5k, 5000
// gives 10k. From 15000 to 19999 the line is 30k, and 20000 has none. The names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tiers, BundleTier,
                         ::testing::Values(TierCase{"Zero", 0, "LessThan 5k"}, TierCase{"Below5k", 4999, "LessThan 5k"},
                                           TierCase{"At5k", 5000, "LessThan 10k"}, TierCase{"Below10k", 9999, "LessThan 10k"},
                                           TierCase{"At10k", 10000, "LessThan 15k"}, TierCase{"At15k", 15000, "LessThan 30k"},
                                           TierCase{"Below20k", 19999, "LessThan 30k"}, TierCase{"At20k", 20000, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the last tier no line is logged, yet the state must still move on to NOSTORE, or the panel
// would keep its bundle offer.
TEST(OutOfCoins, TwentyThousandNeededLogsNothingAndStillEnds) {
    Panel p(0, 20000);
    p.offer->inappBallCheck();
    EXPECT_FALSE(p.g.log.Contains("LessThan"));
    EXPECT_EQ(p.offer->Scenerio, "NOSTORE");
}

// With one title, the bundle's index 1 and the granted index 2 both lie past the list. The other
// labels, the icon and the decorations stay unset, so the offer must also run without them.
TEST(OutOfCoins, TooFewTitlesShowEmptyTitlesInsteadOfReadingPastThem) {
    rc::test::GameEngine g;
    GameObject* go = g.engine->CreateObject("NoCoins");
    go->SetActive(false);
    auto* offer = go->AddComponent<game::OutOfCoins>();
    auto* title = g.engine->CreateObject("Title", &go->transform())->AddComponent<rc::Text>();
    offer->TitleText = title;
    offer->Titles = {"ONLY ONE"};
    offer->AdCoin = 5;
    go->SetActive(true);
    offer->RewardOnUserActivity();
    EXPECT_EQ(title->text, "");
}

TEST(NoBalls, ShowsThePictureOfTheBallCurrentInTheShop) {
    rc::test::ShopRig r;
    r.GoTo(4);
    GameObject* go = r.e.CreateObject("Pictures");
    go->SetActive(false);
    auto* pictures = go->AddComponent<game::NoBalls>();
    auto* image = r.e.CreateObject("Icon", &go->transform())->AddComponent<rc::Image>();
    pictures->Icon = image;
    // One picture per ball, in ball order, so the list index equals the shop's current ball.
    for (int i = 0; i < 14; ++i) pictures->balls.push_back("Sprites/Balls/Ball" + std::to_string(i));
    go->SetActive(true);
    EXPECT_EQ(image->sprite, "Sprites/Balls/Ball4");
    // The picture is picked on activation, so the panel is closed while the shop steps from 4 to 5
    // and opened afterwards.
    go->SetActive(false);
    r.Right();
    go->SetActive(true);
    EXPECT_EQ(image->sprite, "Sprites/Balls/Ball5") << "chosen again at each opening";
}

} // namespace

namespace {

// The shortfall panel's content faults, in a content folder of one scene.
TEST(ShortfallContentCheck, NamesAMissingBallPictureAndAWrongTitleCount) {
    // Two faults are planted: two titles where three are expected, and a second picture that does
    // not exist. Ball0 is the control that must not be reported.
    rc::test::TempDir dir;
    dir.Write("content/scenes/Menu.json", R"({"objects": [{"name": "NoCoins", "components": [
        {"type": "OutOfCoins", "fields": {"Titles": ["ONE", "TWO"]}},
        {"type": "NoBalls", "fields": {"balls": ["Sprites/Balls/Ball0", "Sprites/Balls/NoSuchBall"]}}]}]})");
    std::filesystem::create_directories(dir.path() / "content/resources/Sprites");
    // Linking the shipped pictures lets Ball0 resolve; the parent folder has to exist before the
    // link can be made.
    std::filesystem::create_directory_symlink(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "resources/Sprites/Balls",
                                              dir.path() / "content/resources/Sprites/Balls");
    rc::test::ProgramResult r = rc::test::RunProgram("--check-content --content " + rc::test::Quote(dir.path() / "content"));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Built from the same folder as the command line argument, so it matches the path in the
    // messages.
    const std::string file = (dir.path() / "content/scenes/Menu.json").string();
    EXPECT_NE(r.out.find("error: " + file + ": /objects/0/components/0/fields/Titles: expected 3 titles: advert offer, bundle offer, granted\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("error: " + file + ": /objects/0/components/1/fields/balls/1: no sprite 'Sprites/Balls/NoSuchBall'"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("fields/balls/0"), std::string::npos) << "the shipped picture loads: " << r.out;
}

} // namespace
