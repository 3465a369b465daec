#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayPanel.h"
#include "game/play/PlayerContrtoller.h"
#include "tests/support/GameEngine.h"
#include "tests/support/PlacedTemplate.h"
#include "tests/support/ShippedTemplates.h"

using namespace rc;

// The shipped gameplay scene with each shipped level template: a ball that crosses the finish
// line fast, or drifting sideways, must still be resting on the finish floor when the win panel
// opens (and the camera with it), not fall off the end of the course.
namespace {

const test::Approach kApproaches[] = {
    {"Slow", 6, 0, 0},
    {"TopSteeredSpeed", 22, 0, 0},  // the ball's own maximum speed
    {"DownhillFast", 30, 0, 0},
    {"DriftingToTheEdge", 20, 1, 4},
};

std::vector<test::FinishCase> Cases() { return test::FinishCases(kApproaches); }

} // namespace

class FinishHoldsBall : public test::AtTheFinish {};

TEST_P(FinishHoldsBall, TheBallRestsOnTheFinishFloorWhenTheWinPanelOpens) {
    const test::FinishCase& c = GetParam();
    game::PlayerContrtoller* ball = course.ball;
    ball->rb->transform().SetPosition({c.approach.x, floorTop + 0.5f, line.z - 1.5f});
    ball->rb->SetVelocity({c.approach.sideSpeed, 0, c.approach.speed});

    GameObject* winPanel = e.FindPath("Canvas/WinPanel");
    ASSERT_NE(winPanel, nullptr);
    float lowest = floorTop + 0.5f;
    for (int frame = 0; frame < 8 * 60 && !winPanel->activeInHierarchy(); ++frame) {
        e.Frame(1.0 / 60);
        if (ball->rb) lowest = std::min(lowest, ball->rb->position().y);
    }
    ASSERT_TRUE(ball->finished()) << "the ball never crossed the line";
    ASSERT_TRUE(winPanel->activeInHierarchy()) << "the win panel never opened";
    ASSERT_TRUE(ball->rb);
    Vec3 at = ball->rb->position();
    EXPECT_GT(lowest, floorTop + 0.3f) << "the ball dropped off the finish floor, lowest " << lowest << ", resting at " << at.x << ", "
                                       << at.y << ", " << at.z;
    EXPECT_GT(at.y, floorTop + 0.3f);
    EXPECT_GT(at.z, line.z) << "resting past the line";
}

INSTANTIATE_TEST_SUITE_P(Content, FinishHoldsBall, ::testing::ValuesIn(Cases()), test::FinishCaseName);
