#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "game/play/PlayerContrtoller.h"
#include "tests/support/GameEngine.h"
#include "tests/support/PlacedTemplate.h"
#include "tests/support/ShippedTemplates.h"

using namespace rc;

// The shipped gameplay scene with each shipped level template: while the camera circles the
// ball at the win, the finish arch (its posts and banner) never comes between the camera and
// the resting ball (it may sweep across the ball for an instant as the ball rolls on under it),
// and the camera never passes so close to a part of it that the part fills the view.
namespace {

// An arch part as the box it is drawn in (they stand upright, unturned).
struct Part {
    std::string name;
    Vec3 lo, hi;
};

std::vector<Part> ArchParts(GameObject& level) {
    std::vector<Part> parts;
    for (Transform* child : level.transform().children()) {
        const std::string& name = child->gameObject().name;
        bool post = name.starts_with("FinishPost"), banner = name == "FinishBanner";
        if (!post && !banner) continue;
        // A cylinder's unit mesh is 1 across and 2 high; a box's is 1 each way.
        Vec3 half = child->lossyScale() * (post ? Vec3(0.5f, 1, 0.5f) : Vec3(0.5f));
        parts.push_back({name, child->position() - half, child->position() + half});
    }
    return parts;
}

// Whether the segment from a to b passes through the box (slab test).
bool Crosses(Vec3 a, Vec3 b, const Part& p) {
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        float d = b[i] - a[i];
        if (std::abs(d) < 1e-6f) {
            if (a[i] < p.lo[i] || a[i] > p.hi[i]) return false;
            continue;
        }
        float t0 = (p.lo[i] - a[i]) / d, t1 = (p.hi[i] - a[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

float DistanceTo(Vec3 point, const Part& p) { return glm::length(point - glm::clamp(point, p.lo, p.hi)); }

const test::Approach kApproaches[] = {
    {"Slow", 6, 0, 0},
    {"Brisk", 14, 0, 0},
    {"TopSteeredSpeed", 22, 0, 0},
    {"DownhillFast", 30, 0, 0},
    {"DriftingRight", 20, 0.5f, 3},
    {"DriftingLeft", 12, -0.5f, -3},
};

std::vector<test::FinishCase> Cases() { return test::FinishCases(kApproaches); }

// Closer than this, a post or the banner takes up a large part of the picture.
constexpr float kClearance = 2.5f;
// The win stops the ball within 0.4 s. While it rolls on under the arch, the camera following
// it passes the banner: the banner may sweep across the ball then, for an instant.
constexpr int kRollingFrames = 30;
constexpr int kMostRollingFramesHidden = 6;

} // namespace

class WinCamera : public test::AtTheFinish {};

TEST_P(WinCamera, TheArchStaysOutOfTheWayWhileTheCameraCirclesTheBall) {
    const test::FinishCase& c = GetParam();
    game::PlayerContrtoller* ball = course.ball;
    std::vector<Part> arch = ArchParts(*course.level);
    ASSERT_EQ(arch.size(), 3u) << c.level << ": two posts and a banner";
    // Rolling toward the line from well before it, so the camera is behind the ball as in play.
    ball->rb->transform().SetPosition({c.approach.x - c.approach.sideSpeed * 0.5f, floorTop + 0.5f, line.z - c.approach.speed * 0.5f});
    ball->rb->SetVelocity({c.approach.sideSpeed, 0, c.approach.speed});
    for (int f = 0; f < 30 && !ball->finished(); ++f) {
        ball->rb->SetVelocity({c.approach.sideSpeed, 0, c.approach.speed});
        e.Frame(1.0 / 60);
    }
    for (int f = 0; f < 60 && !ball->finished(); ++f) e.Frame(1.0 / 60);
    ASSERT_TRUE(ball->finished()) << "the ball never crossed the line";

    Transform& camera = e.FindPath("Main Camera")->transform();
    GameObject* winPanel = e.FindPath("Canvas/WinPanel");
    ASSERT_NE(winPanel, nullptr);
    int frames = 0, hiddenRolling = 0, hiddenAtRest = 0;
    float nearest = 1e9f;
    std::string nearestPart, firstHidden;
    for (; frames < 8 * 60 && !winPanel->activeInHierarchy(); ++frames) {
        e.Frame(1.0 / 60);
        Vec3 eye = camera.position(), at = ball->rb->position();
        for (const Part& p : arch) {
            if (Crosses(eye, at, p)) {
                if (!hiddenRolling && !hiddenAtRest) firstHidden = p.name + " at frame " + std::to_string(frames);
                ++(frames < kRollingFrames ? hiddenRolling : hiddenAtRest);
                break;
            }
        }
        for (const Part& p : arch)
            if (float d = DistanceTo(eye, p); d < nearest) {
                nearest = d;
                nearestPart = p.name;
            }
    }
    ASSERT_TRUE(winPanel->activeInHierarchy()) << "the win panel never opened";
    const float past = ball->rb->position().z - line.z;
    EXPECT_EQ(hiddenAtRest, 0) << "the arch hid the resting ball in " << hiddenAtRest << " of " << frames << " frames, first " << firstHidden
                               << "; the ball rests " << past << " past the line";
    EXPECT_LE(hiddenRolling, kMostRollingFramesHidden) << "the arch hid the rolling ball in " << hiddenRolling << " frames, first " << firstHidden;
    EXPECT_GT(nearest, kClearance) << "the camera passed " << nearest << " from " << nearestPart << "; the ball rests " << past << " past the line";
}

INSTANTIATE_TEST_SUITE_P(Content, WinCamera, ::testing::ValuesIn(Cases()), test::FinishCaseName);
