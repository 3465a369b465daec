// The shipped menu's shop and settings laid out headless at the window shapes a desktop player
// opens: a ball not yet owned shows its price with room after the coin and its buy control
// right beside the tag; the settings card carries its lighting row, so no strip of the menu
// shows between card and row, and the paired controls stay side by side in wide windows.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/PanelLayout.h"

namespace {

using namespace rc;
using test::WindowShape;

constexpr float kSlack = 0.5f;  // screen pixels of rounding

class MenuPanelsLayout : public test::PanelLayout {
protected:
    void SetUp() override {
        LoadAtShape("Main Menu");
        if (HasFatalFailure()) return;
        test::Frames(e, 2);
        Measure();
    }
    void Open(const char* panel) {
        e.FindPath(panel)->SetActive(true);
        test::Frames(e, 60);  // the card has grown into place
    }
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
               inner.y + inner.height <= outer.y + outer.height + kSlack;
    }
    static float Right(const Rect& r) { return r.x + r.width; }
    static float MidY(const Rect& r) { return r.y + r.height / 2; }
};

TEST_P(MenuPanelsLayout, TheBuyControlSitsRightBesideThePriceAndTheDigitsClearTheCoin) {
    Open("Canvas/Shop");
    e.FindPath("Canvas/Shop/purchaseButton")->SetActive(true);  // as for a ball not yet owned
    test::Frames(e, 1);
    const Rect tag = At("Canvas/Shop/PricePlate");
    const Rect coin = At("Canvas/Shop/PricePlate/Coin");
    const Rect digits = At("Canvas/Shop/PricePlate/Price");
    const Rect buy = At("Canvas/Shop/purchaseButton");
    EXPECT_GE(digits.x - Right(coin), 16 * scale) << "the digits start clear of the coin";
    EXPECT_TRUE(Inside(digits, tag)) << "the digits stay on the tag";
    const float gap = buy.x - Right(tag);
    EXPECT_GE(gap, 8 * scale) << "the buy control does not cover the tag";
    EXPECT_LE(gap, 40 * scale) << "the buy control stays beside the tag, whatever the window's width";
    EXPECT_NEAR(MidY(buy), MidY(tag), 1) << "on the tag's line";
}

TEST_P(MenuPanelsLayout, TheLockStaysOnTheChosenBall) {
    Open("Canvas/Shop");
    e.FindPath("Canvas/Shop/LockedBall")->SetActive(true);
    test::Frames(e, 1);
    const Rect tag = At("Canvas/Shop/PricePlate");  // centred under the chosen ball, as wide as it
    const Rect lock = At("Canvas/Shop/LockedBall");
    const float centre = lock.x + lock.width / 2;
    EXPECT_GT(centre, tag.x + tag.width / 2);
    EXPECT_LT(centre, Right(tag)) << "the lock drifted off the chosen ball towards the next";
}

TEST_P(MenuPanelsLayout, TheSettingsCardCarriesItsLightingRow) {
    Open("Canvas/Settings");
    const Rect card = At("Canvas/Settings/Card");
    const Rect row = At("Canvas/Settings/LightingRow");
    EXPECT_TRUE(Inside(row, card)) << "the row lies on the card: no strip of the menu shows between them";
    EXPECT_TRUE(Inside(At("Canvas/Settings/Card/Chooser"), card));
    // y grows upwards: the row's top lies under the chooser's bottom.
    const Rect chooser = At("Canvas/Settings/Card/Chooser/MusicListBG");
    EXPECT_LE(row.y + row.height, chooser.y + kSlack) << "the row lies below the track chooser";
    const Rect realTime = At("Canvas/Settings/LightingRow/RealTimeToggle");
    const Rect night = At("Canvas/Settings/LightingRow/NightToggle");
    EXPECT_TRUE(Inside(realTime, row) && Inside(night, row));
    const float gap = night.x - Right(realTime);
    EXPECT_GE(gap, 10 * scale) << "the toggles do not touch";
    EXPECT_LE(gap, 60 * scale) << "the toggles stay a pair, not at the row's two ends";
}

TEST_P(MenuPanelsLayout, EachVolumeButtonStaysBesideItsSlider) {
    Open("Canvas/Settings");
    for (const char* row : {"Canvas/Settings/Card/MusicRow/", "Canvas/Settings/Card/SfxRow/"}) {
        const std::string r(row);
        const Rect button = At(r + (r.find("Music") != std::string::npos ? "MusicBtn" : "SFXBtn"));
        const Rect slider = At(r + (r.find("Music") != std::string::npos ? "MusicSlider" : "SFXslider"));
        const float gap = slider.x - Right(button);
        EXPECT_GE(gap, 0) << row;
        EXPECT_LE(gap, 80 * scale) << row << ": the button drifted away from its slider";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuPanelsLayout, ::testing::ValuesIn(test::kWindowShapes), test::WindowShapeName);

} // namespace
