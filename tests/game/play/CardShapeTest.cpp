// Every card of the game (pause, win, lose, settings) keeps the phone's shape at any window
// shape: a card stretched to a landscape window pulls its rows apart (an icon far from its
// slider, two toggles at opposite ends) and no longer reads as one panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/GameEngine.h"
#include "tests/support/WindowShapes.h"

namespace {

using namespace rc;

struct Card {
    const char* scene;
    const char* panel;  // shown for the check
    const char* card;
};

const Card kCards[] = {
    {"Level1", "Canvas/PauseMenu", "Canvas/PauseMenu/Card"},
    {"Level1", "Canvas/WinPanel", "Canvas/WinPanel/Card"},
    {"Level1", "Canvas/LosePanel", "Canvas/LosePanel/OutofLives/Card"},
    {"Main Menu", "Canvas/Settings", "Canvas/Settings/Card"},
};

// The card's width over its height on the screen.
float CardAspect(const Card& c, Vec2 screen) {
    test::GameEngine game;
    Engine& e = *game.engine;
    EXPECT_TRUE(e.scenes().LoadNow(c.scene)) << game.FirstLine();
    e.Service<Input>()->screenSize = screen;
    test::Frames(e, 5);  // the scene's own start hides its panels
    GameObject* panel = e.FindPath(c.panel);
    EXPECT_NE(panel, nullptr) << c.panel;
    if (!panel) return 0;
    panel->SetActive(true);
    test::Frames(e, 120);  // past any opening tween
    GameObject* card = e.FindPath(c.card);
    EXPECT_NE(card, nullptr) << c.card;
    if (!card) return 0;
    const auto rect = e.Service<UiSystem>()->ScreenRect(*card);
    EXPECT_TRUE(rect && rect->height > 0) << c.card;
    return rect && rect->height > 0 ? rect->width / rect->height : 0;
}

class CardShape : public ::testing::TestWithParam<test::WindowShape> {};

TEST_P(CardShape, EveryCardKeepsThePhonesShape) {
    for (const Card& c : kCards) {
        const float phone = CardAspect(c, {1080, 1920});
        EXPECT_NEAR(CardAspect(c, GetParam().screen), phone, phone * 0.01f) << c.card;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CardShape, ::testing::ValuesIn(test::kWindowShapes), test::WindowShapeName);

} // namespace
