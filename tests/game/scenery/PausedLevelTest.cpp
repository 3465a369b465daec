// Stopped game time on a course: what steps per rendered frame (cloud drift, windmill blades)
// goes on, what follows game time (pistons, sliding blocks, cannons) holds, nothing jumps after.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/play/GamePlayPanel.h"
#include "game/scenery/HurdlesAnimation.h"
#include "game/scenery/PropAnim.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

// Seed 6 draws Level5: pistons at the start, cannons and sliding blocks further on.
struct PausedCourse {
    test::GameEngine g{ROLLCOURSE_CONTENT_DIR, 6};
    Engine& e = *g.engine;
    GameObject* level = nullptr;

    PausedCourse() {
        EXPECT_TRUE(e.scenes().LoadNow("Level1"));
        level = e.FindPath("Environment/LevelParent/Level5");
    }
    Vec3 At(const char* child) const { return e.FindPath(std::string("Environment/LevelParent/Level5/") + child)->transform().position(); }
    float Yaw(const char* child) const {
        return e.FindPath(std::string("Environment/LevelParent/Level5/") + child)->transform().eulerAngles().y;
    }
    Quat Turn(const char* child) const { return e.FindPath(std::string("Environment/LevelParent/Level5/") + child)->transform().rotation(); }
    game::GamePlayPanel& Panel() const { return *e.FindObjectOfType<game::GamePlayPanel>(); }
};

} // namespace

// Game time stopped with the course in view: the frame-stepped movers go on.
TEST(PausedCourse, WithGameTimeStoppedFrameSteppedMoversGoOnAndGameTimeMoversHold) {
    PausedCourse c;
    ASSERT_NE(c.level, nullptr);
    test::Frames(c.e, 100);
    Vec3 cloud = c.At("Cloud1");
    Vec3 piston = c.At("Piston1");
    Vec3 slider = c.At("Slider1");
    Quat blades = c.Turn("Windmill1/Blades");
    c.e.time().timeScale = 0;
    test::Frames(c.e, 60);
    EXPECT_GT(glm::distance(c.At("Cloud1"), cloud), 0.2f) << "the drift is per rendered frame";
    EXPECT_LT(std::abs(glm::dot(c.Turn("Windmill1/Blades"), blades)), 0.9999f) << "the fan turns per rendered frame";
    EXPECT_EQ(c.At("Piston1"), piston) << "the bob follows game time";
    // A motion phase puts back its current value each frame: at most one frame's step.
    EXPECT_LT(glm::distance(c.At("Slider1"), slider), 0.1f) << "the sliding block follows game time";
    c.e.time().timeScale = 1;
    test::Frames(c.e, 1);
    EXPECT_LT(glm::distance(c.At("Piston1"), piston), 0.1f) << "no jump when time goes on";
    EXPECT_LT(glm::distance(c.At("Slider1"), slider), 0.1f);
}

// The pause panel hides the course with the ball: nothing in it runs, and it goes on from
// where it stood.
TEST(PausedCourse, ThePausedCourseIsHiddenAndResumesWhereItStood) {
    PausedCourse c;
    test::Frames(c.e, 100);
    Vec3 cloud = c.At("Cloud1");
    Vec3 piston = c.At("Piston1");
    c.Panel().PauseBtn();
    test::Frames(c.e, 120);
    EXPECT_FALSE(c.level->activeInHierarchy());
    // Nothing of the course stands alone in the sky behind the panel, scenery included.
    if (const MeshRenderer* shown = c.e.FindObjectOfType<MeshRenderer>()) ADD_FAILURE() << shown->gameObject().name << " is still drawn";
    c.Panel().ResumeBtn();
    test::Frames(c.e, 1);
    EXPECT_TRUE(c.level->activeInHierarchy());
    EXPECT_LT(glm::distance(c.At("Cloud1"), cloud), 0.05f);
    EXPECT_LT(glm::distance(c.At("Piston1"), piston), 0.1f);
}
