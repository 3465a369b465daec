#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Autopilot.h"
#include "app/GameSetup.h"
#include "game/play/PlayerContrtoller.h"
#include "tests/support/ShippedTemplates.h"
#include "tests/support/TestEngine.h"

using namespace rc;

// The bot wins each shipped template as a player would, and the game goes on to the win
// panel: when it opens, the ball still rests on the course where it finished, not somewhere
// below it (a ball that rolled off the end drags the camera into the void).
TEST(BotWin, TheBallStillRestsOnTheCourseWhenTheWinPanelOpens) {
    const size_t templates = rc::test::ShippedTemplates().size();
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 60 && seen.size() < templates; ++seed) {
        test::TempDir data;
        app::RunOptions options;
        options.headless = true;
        options.dataDir = data.path();
        options.seed = seed;
        Log log;
        std::unique_ptr<Engine> engine = app::CreateGame(options, log);
        app::AutoplayResult run = app::PlayAutoplayRun(*engine);
        if (seen.count(run.level)) {
            engine->Shutdown();
            continue;
        }
        seen.insert(run.level);
        ASSERT_TRUE(run.won) << run.level;
        game::PlayerContrtoller* ball = game::PlayerContrtoller::instance.get();
        ASSERT_TRUE(ball && ball->rb) << run.level;
        const float finishHeight = ball->rb->position().y;
        GameObject* winPanel = engine->FindPath("Canvas/WinPanel");
        ASSERT_NE(winPanel, nullptr);
        const double panelBy = engine->time().time + ball->winAnimDuration + 1;
        while (!winPanel->activeInHierarchy() && engine->time().time < panelBy) engine->Frame(1.0 / 60);
        EXPECT_TRUE(winPanel->activeInHierarchy()) << run.level;
        ASSERT_TRUE(ball->rb) << run.level;
        EXPECT_GT(ball->rb->position().y, finishHeight - 0.5f)
            << run.level << ": the ball crossed the line at height " << finishHeight << " and is at " << ball->rb->position().y
            << " when the win panel opens";
        engine->Shutdown();
    }
    EXPECT_EQ(seen.size(), templates) << "every template should come up within 60 seeded runs";
}
