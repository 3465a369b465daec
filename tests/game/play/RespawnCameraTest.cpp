#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/play/PlayerContrtoller.h"
#include "tests/support/GameEngine.h"

using namespace rc;

// The shipped gameplay scene: when the ball comes back after a fall (to the start, to a
// checkpoint, or revived from the lose panel), the very first frame shows it from the camera's
// normal place behind it, and the camera stays there. A long fall pulls the follow offset in
// and up with the falling speed; a respawn that left that behind showed the ball from close
// above for a frame and then eased back out over seconds.
namespace {

constexpr float kRestHeight = 5;     // the follow offset of a ball at rest
constexpr float kRestDistance = 7.5f;
constexpr float kTolerance = 0.3f;

enum class Return { Start, Checkpoint, Revival };

struct ReturnCase {
    const char* name;
    Return how;
    int lives;  // before the fall
};

const ReturnCase kCases[] = {
    {"FallBeforeAnyCheckpoint", Return::Start, 3},
    {"FallAfterACheckpoint", Return::Checkpoint, 3},
    {"RevivalAfterTheLastLife", Return::Revival, 0},
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

struct View {
    float height;    // camera above the ball
    float distance;  // camera from the ball across the ground
};

View CameraFromBall(Engine& e, const Rigidbody& rb) {
    Vec3 d = e.FindPath("Main Camera")->transform().position() - rb.position();
    return {d.y, std::hypot(d.x, d.z)};
}

// Puts the ball into the first checkpoint of the placed course, so that it becomes the
// respawn point as in play.
bool EnterFirstCheckpoint(Engine& e, Rigidbody& rb) {
    std::vector<GameObject*> zones = e.FindGameObjectsWithTag("CheckPoint");
    if (zones.empty()) return false;
    rb.transform().SetPosition(zones.front()->transform().position());
    rb.SetVelocity(Vec3(0));
    for (int f = 0; f < 5; ++f) e.Frame(1.0 / 60);
    return game::PlayerContrtoller::checkPoint != Vec3(0);
}

} // namespace

class RespawnCamera : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(RespawnCamera, TheFirstFrameBackShowsTheBallFromTheNormalPlace) {
    const ReturnCase& c = GetParam();
    test::GameEngine g;
    Engine& e = *g.engine;
    ASSERT_TRUE(e.scenes().LoadNow("Level1"));
    for (int f = 0; f < 60; ++f) e.Frame(1.0 / 60);
    game::PlayerContrtoller* ball = game::PlayerContrtoller::instance.get();
    ASSERT_TRUE(ball && ball->rb);
    Rigidbody& rb = *ball->rb;
    if (c.how == Return::Checkpoint) {
        ASSERT_TRUE(EnterFirstCheckpoint(e, rb)) << "the course has no checkpoint to enter";
    }
    const Vec3 comeBackAt = game::PlayerContrtoller::checkPoint;
    ball->Life = c.lives;

    // Off the side of the course, as a ball that missed a turn: a fall of over 100 units.
    rb.transform().SetPosition(comeBackAt + Vec3(60, 2, 0));
    rb.SetVelocity({0, 0, 10});
    const int livesBefore = ball->Life;
    for (int f = 0; f < 10 * 60 && ball->Life == livesBefore; ++f) e.Frame(1.0 / 60);
    ASSERT_NE(ball->Life, livesBefore) << "the ball never fell far enough to come back";
    if (c.how == Return::Revival) {
        ASSERT_EQ(ball->Life, -1) << "the last life should be gone";
        for (int f = 0; f < 30; ++f) e.Frame(1.0 / 60);
        ball->chanceOnRewardedVideo();  // what the lose panel runs once the rewarded video is watched
        e.Frame(1.0 / 60);

        ASSERT_EQ(ball->Life, 0) << "the revival gives one life";
    }

    View first = CameraFromBall(e, rb);
    EXPECT_NEAR(first.height, kRestHeight, kTolerance) << "first frame back";
    EXPECT_NEAR(first.distance, kRestDistance, kTolerance) << "first frame back";
    for (int f = 1; f <= 90; ++f) {
        e.Frame(1.0 / 60);
        View now = CameraFromBall(e, rb);
        ASSERT_NEAR(now.height, kRestHeight, kTolerance) << "frame " << f << " after coming back";
        ASSERT_NEAR(now.distance, kRestDistance, kTolerance) << "frame " << f << " after coming back";
    }
}

INSTANTIATE_TEST_SUITE_P(Level1, RespawnCamera, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });
