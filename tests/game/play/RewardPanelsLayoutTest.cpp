// The shipped win and lose cards laid out headless at the window shapes a desktop player
// opens: the reward offers' captions stand clear of their video mark and inside their button,
// and the win card's closing view covers the offer without drawing an edge across the card.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontAtlas.h"
#include "game/ads/RewardedOffer.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/PanelLayout.h"

namespace {

using namespace rc;

constexpr const char* kWinCard = "Canvas/WinPanel/Card";
constexpr float kMarkGap = 8;   // reference pixels between the video mark and the caption
constexpr float kEndGap = 24;   // reference pixels kept free at the button's rounded right end

using test::WindowShape;

class RewardPanelsLayout : public test::PanelLayout {
protected:
    void SetUp() override {
        LoadAtShape("Level1");
        if (HasFatalFailure()) return;
        test::Frames(e, 1);  // the panels' controller hides them at start
        e.FindPath("Canvas/WinPanel")->SetActive(true);
        e.FindPath("Canvas/WinPanel/Card/YouWin")->SetActive(false);  // the offer, as the win opens
        e.FindPath("Canvas/LosePanel")->SetActive(true);
        test::Frames(e, 60);  // the cards have grown into place
        Measure();
    }
    // The caption's width in reference pixels, as the painter sets it in the label's face.
    float Width(const Text& label, const std::string& caption) const {
        auto face = e.resources().Load<FontAtlas>(label.font.empty() ? FontAtlas::kDefaultResource : label.font);
        EXPECT_TRUE(face && face->loaded());
        float w = 0;
        if (face)
            for (char c : caption) w += face->glyph(c).advance * label.fontSize / FontAtlas::kBakedPixels;
        return w;
    }
};

// Both captions of an offer (with the video mark, and the free one without it) fit the part of
// the button right of the mark.
TEST_P(RewardPanelsLayout, OfferCaptionsStandClearOfTheMarkAndInsideTheButton) {
    for (const char* path : {"Canvas/WinPanel/Card/DoubleButton", "Canvas/LosePanel/OutofLives/Card/ReviveButton"}) {
        SCOPED_TRACE(path);
        auto* offer = e.FindPath(path)->GetComponent<game::RewardedOffer>();
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(offer->caption && offer->adMark);
        const Text& label = *offer->caption;
        ASSERT_EQ(label.alignment, TextAlignment::MiddleCenter);
        offer->adMark->SetActive(true);  // as where an ad can show (this headless run has no ad network)
        ui->Layout(e);
        const Rect button = At(path), mark = At(path + std::string("/AdMark")), box = At(path + std::string("/Label"));
        for (const std::string& caption : {offer->adCaption, offer->freeCaption}) {
            ASSERT_FALSE(caption.empty());
            const float half = Width(label, caption) * scale / 2;
            const float left = box.center().x - half, right = box.center().x + half;
            EXPECT_GE(left, mark.x + mark.width + kMarkGap * scale) << '"' << caption << "\" runs under the video mark";
            EXPECT_LE(right, button.x + button.width - kEndGap * scale) << '"' << caption << "\" runs to the button's end";
        }
    }
}

bool Under(std::span<const UiElement> elements, size_t index, int ancestor) {
    for (int i = static_cast<int>(index); i >= 0; i = elements[static_cast<size_t>(i)].parent)
        if (i == ancestor) return true;
    return false;
}

// Once the offer is taken or declined, the closing view covers it: any card picture it draws
// lies exactly over the card (no edge across it), the offer takes no taps, and the level's
// coins stay in sight over it, the pile beside its count as on the phone.
TEST_P(RewardPanelsLayout, TheClosingViewCoversTheOfferWithoutASeam) {
    e.FindPath("Canvas/WinPanel/Card/YouWin")->SetActive(true);
    ui->Layout(e);
    const Rect card = At(kWinCard);
    const auto elements = ui->elements();
    int youWin = -1, pictures = 0, coins = -1;
    for (size_t i = 0; i < elements.size(); ++i) {
        const GameObject& go = *elements[i].object;
        if (&go == e.FindPath(std::string(kWinCard) + "/YouWin")) youWin = static_cast<int>(i);
        if (&go == e.FindPath(std::string(kWinCard) + "/LevelCoinText")) coins = static_cast<int>(i);
        const auto* image = go.GetComponent<Image>();
        if (youWin < 0 || !Under(elements, i, youWin) || !image || !image->enabled || image->sprite != "Sprites/Panel") continue;
        ++pictures;
        EXPECT_EQ(elements[i].rect, card) << go.name << " draws a second card edge";
    }
    ASSERT_GE(youWin, 0);
    EXPECT_GT(pictures, 0) << "the closing view hides the offer under a card picture";
    EXPECT_GT(coins, youWin) << "the coins are drawn over the closing view";
    GameObject* hit = ui->HitTest(At(std::string(kWinCard) + "/DoubleButton").center());
    EXPECT_NE(hit, e.FindPath(std::string(kWinCard) + "/DoubleButton")) << "the covered offer takes taps";

    const Rect pile = At(std::string(kWinCard) + "/CoinIcon"), count = At(std::string(kWinCard) + "/LevelCoinText");
    // On the phone the pile's middle is at 0.3 of the 907-pixel card and the count's box (440
    // wide) at 0.63: the count starts 79 reference pixels right of the pile's middle.
    const float phone = (0.63f - 0.3f) * 0.84f * 1080 - 220;
    EXPECT_NEAR((count.x - pile.center().x) / scale, phone, 1) << "the count's distance from the pile, in reference pixels";
}

INSTANTIATE_TEST_SUITE_P(Windows, RewardPanelsLayout, ::testing::ValuesIn(test::kWindowShapes), test::WindowShapeName);

} // namespace
