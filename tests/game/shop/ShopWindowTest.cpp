// The shop and its coin-shortfall panel drawn in a real window under Xvfb (Mesa's software
// GL), from the shipped menu scene with the panel opened in a copy of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/WindowShot.h"

namespace {

namespace fs = std::filesystem;

using rc::test::Rgb;
using rc::test::WindowShot;

// The shipped content with the menu scene's shop panel (and, if asked, its shortfall panel)
// active from the start: every other file is the shipped one, through links.
void OpenShopCopy(const fs::path& dst, bool shortfall) {
    // The edits apply to the parsed scene before the program starts. Hiding MainButtons alone
    // would not last, since the menu script could show them again from its allButtons field.
    rc::test::EditedContentCopy(dst, "Main Menu", [shortfall](nlohmann::json& doc) {
        // The menu would show its main buttons at its start; the shop's button hides them.
        for (auto& object : doc["objects"])
            if (object.contains("components"))
                for (auto& component : object["components"])
                    if (component["type"] == "MainMenuScript") component["fields"].erase("allButtons");
        // NoCoins is set either way, so the plain shop shot does not depend on the state the scene
        // gives it.
        rc::test::ForEachChildOf(doc, "Canvas", [shortfall](nlohmann::json& panel) {
            if (panel["name"] == "MainButtons") panel["active"] = false;
            if (panel["name"] != "Shop") return;
            panel["active"] = true;
            for (auto& child : panel["children"])
                if (child["name"] == "NoCoins") child["active"] = shortfall;
        });
    });
}

// The flag is a template parameter because the shared fixture takes a function as its template
// argument: each value yields its own function, and so its own fixture type and picture.
template <bool kShortfall>
WindowShot Take(const rc::test::TempDir& dir) {
    OpenShopCopy(dir.path() / "content", kShortfall);
    std::string args = "--content ";
    // The data folder lies in the temporary folder, so the run starts without saved coins or
    // balls.
    args.append(rc::test::Quote(dir.path() / "content")).append(" --data-dir ").append(rc::test::Quote(dir.path() / "data"));
    args.append(" --scene 'Main Menu' --frames 30 --window 540x960");
    return rc::test::TakeWindowShot(args, dir.path() / "shop.png");
}

template <bool kShortfall>
using ShopShot = rc::test::SharedWindowShot<Take<kShortfall>, true>;

bool White(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
// Tests level and lead over the other channels, so shaded pixels still pass: (160, 70, 60) leads
// by 90 and 100 and is red, (160, 90, 60) leads green by only 70 and is not.
bool Red(Rgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; }
bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 110; }
bool Blue(Rgb c) { return c.b > 70 && c.b > c.r + 30 && c.b > c.g + 20; }
// Overlaps White for warm near-whites: (230, 220, 216) passes both.
bool Cream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 160 && c.r > c.b; }
// Overlaps Blue as well: (20, 30, 80) passes both, so the box has to tell them apart.
bool Dark(Rgb c) { return c.r < 110 && c.g < 110 && c.b < 130; }

using ShopWindow = ShopShot<false>;

TEST_F(ShopWindow, IsNotBlankAndHasManyColours) {
    EXPECT_GT(shot().Colours(), 60);
}

// Boxes are left, top, right, bottom in window pixels, with y growing downwards. The limits are
// well below the box areas: ball 0 needs 2000 red pixels out of about 10000. Moving a control in
// the scene means moving its box here.
TEST_F(ShopWindow, ShowsTheTitleTheFirstBallOnItsBackdropAndThePlayControl) {
    EXPECT_GT(shot().Count(170, 80, 370, 115, White), 150) << "the BALL SHOP title on its ribbon";
    EXPECT_GT(shot().Count(220, 330, 320, 430, Red), 2000) << "ball 0, red, in the middle";
    EXPECT_GT(shot().Count(0, 540, 30, 620, Blue), 1500) << "the carousel's backdrop at the left edge";
    EXPECT_GT(shot().Count(500, 340, 540, 420, Blue), 300) << "the next ball peeks in at the right edge";
    EXPECT_GT(shot().Count(180, 640, 360, 685, Dark), 1500) << "the owned ball's plate covers its price tag";
    EXPECT_GT(shot().Count(230, 645, 340, 675, Gold), 150) << "OWNED written on it";
    EXPECT_GT(shot().Count(0, 860, 25, 960, Blue), 2000) << "the backdrop reaches the foot of the screen";
    // The second box lies inside the first, so a difference of 0 means that no green pixel falls
    // outside the play control's surroundings.
    EXPECT_EQ(shot().Count(0, 700, 540, 960, Green) - shot().Count(100, 750, 440, 865, Green), 0) << "no meadow under the play control";
    EXPECT_GT(shot().Count(160, 785, 380, 830, Green), 2500) << "the play control of the owned ball";
    EXPECT_GT(shot().Count(260, 785, 380, 830, White), 100) << "PLAY written on it";
}

using ShortfallWindow = ShopShot<true>;

TEST_F(ShortfallWindow, ShowsTheOfferCardWithItsTexts) {
    EXPECT_GT(shot().Colours(), 60);
    // The box covers about 4200 pixels, so 3000 asks for a mostly plain stretch of card.
    EXPECT_GT(shot().Count(50, 560, 120, 620, Cream), 3000) << "the card";
    EXPECT_GT(shot().Count(60, 505, 480, 545, Dark), 150) << "the description on the card";
    EXPECT_GT(shot().Count(240, 620, 380, 690, White), 100) << "WATCH and the coins on the button";
    // This box ends at y 320, above the one at y 330 where the plain shop test finds its red ball,
    // so the two share no pixels.
    EXPECT_GT(shot().Count(220, 230, 320, 320, Red), 1500) << "the picture of ball 0";
}

} // namespace
