// The HUD's lives count in the shipped level: it shows the run's lives from the start, loses
// one with each fall, and never shows less than none.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/play/PlayerContrtoller.h"
#include "tests/support/GameEngine.h"

using namespace rc;

TEST(LivesCounter, TheHudCountsTheLivesLeftFallByFall) {
    test::GameEngine g;
    Engine& e = *g.engine;
    ASSERT_TRUE(e.scenes().LoadNow("Level1")) << g.FirstLine();
    test::Frames(e, 2);
    game::PlayerContrtoller* ball = game::PlayerContrtoller::instance.get();
    ASSERT_NE(ball, nullptr);
    GameObject* label = e.FindPath("Canvas/GamePlay/LivesText");
    ASSERT_NE(label, nullptr);
    const Text& text = *label->GetComponent<Text>();
    EXPECT_EQ(text.text, std::to_string(ball->Life));
    const int lives = ball->Life;
    ball->transform().SetPosition({0, -150, 0});
    test::Frames(e, 2);
    EXPECT_EQ(ball->Life, lives - 1);
    EXPECT_EQ(text.text, std::to_string(lives - 1));
    ball->Life = -1;  // a revival's reserve spent
    test::Frames(e, 1);
    EXPECT_EQ(text.text, "0");
}
