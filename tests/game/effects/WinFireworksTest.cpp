/*
 * Tests the fireworks shown over the finish after a win: their timing, places, colours and
 * clean-up. Launch fires the first burst at once, and later ones follow on game time as frames are
 * stepped. Bursts appear as root objects named Firework, which the fixture counts along with their
 * particles. Camera and ball are moved between bursts to show that a place is worked out when its
 * burst goes off, not at the launch.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "game/effects/WinFireworks.h"
#include "tests/support/GameEngine.h"

using namespace rc;
using game::WinFireworks;

namespace {

// Both level and whole text must match, so a message logged twice or at another level makes the
// count differ from 1.
int Lines(const Log& log, LogLevel level, const std::string& text) {
    int n = 0;
    for (const LogLine& l : log.Captured()) n += l.level == level && l.text == text;
    return n;
}

struct Show {
    test::GameEngine g;
    Engine& e = *g.engine;
    WinFireworks* fireworks = nullptr;

    GameObject* ball = nullptr;

    Show() {
        ball = e.CreateObject("Player");
        fireworks = e.CreateObject("Fireworks")->AddComponent<WinFireworks>();
        // Uses the shipped effect, so particle counts, blending and shell lifetime in these tests
        // are those of the real content.
        fireworks->firework = e.resources().Load<Prefab>("Effects/Firework");
    }
    int Shells() const {
        int n = 0;
        // Only root objects are looked at, so shells parented to something else would not be
        // counted.
        for (GameObject* root : e.Roots()) n += root->name == "Firework";
        return n;
    }
    int Sparks() const {
        int n = 0;
        for (GameObject* root : e.Roots())
            if (auto* ps = root->GetComponent<ParticleSystem>(); ps && root->name == "Firework") n += ps->particleCount();
        return n;
    }
};

// When each burst of a show (5 bursts, 0.45 s apart) has gone off, counted in frames at 60 Hz
// from the launch: the first with the launch itself.
struct ScheduleCase {
    const char* name;
    int framesAfterLaunch;
    int fired;
};

// At 60 Hz, 0.45 s is 27 frames, so burst n goes off at frame 27 * (n - 1): the second at 27, the
// fourth at 81 and the fifth at 108.
const ScheduleCase kSchedule[] = {
    {"AtTheLaunch", 0, 1},
    {"JustBeforeTheSecond", 26, 1},
    {"TheSecond", 27, 2},
    {"TheFourth", 81, 4},
    {"AllFive", 108, 5},
    {"NoMoreAfter", 400, 5},
};

class WinFireworksSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(WinFireworksSchedule, BurstsGoOffOnTime) {
    Show s;
    s.ball->transform().SetPosition({0, 0, 80});
    s.fireworks->Launch(s.ball->transform());
    test::Frames(s.e, GetParam().framesAfterLaunch);
    EXPECT_EQ(s.fireworks->fired(), GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(Frames, WinFireworksSchedule, ::testing::ValuesIn(kSchedule),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WinFireworks, BurstsStandAboveTheFinishApartAndInTurnsOfColour) {
    Show s;
    std::vector<WinFireworks::Burst> bursts;
    for (int i = 0; i < 5; ++i) bursts.push_back(s.fireworks->BurstAt(i));
    for (size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_GT(bursts[i].offset.y, 1.f) << "above the finish";
        // The colours are taken in order, so burst i has entry i of the list.
        EXPECT_EQ(bursts[i].color, s.fireworks->colors[i]);
        for (size_t j = i + 1; j < bursts.size(); ++j) EXPECT_GT(glm::distance(bursts[i].offset, bursts[j].offset), 1.f);
    }
}

// The camera circles the ball at the win: each burst goes off beyond the ball as the camera
// looks at that moment, where it is in view.
TEST(WinFireworks, BurstsGoOffBeyondTheBallAsTheCameraLooks) {
    Show s;
    GameObject* cam = s.e.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().SetEulerAngles({25, 90, 0});  // looking down and along +x
    s.ball->transform().SetPosition({10, 0, 5});
    s.fireworks->Launch(s.ball->transform());
    GameObject* first = s.e.FindPath("Firework");
    ASSERT_NE(first, nullptr);
    Vec3 at = first->transform().position();
    // The camera faces +x, so beyond the ball means a larger x than the ball's 10.
    EXPECT_GT(at.x, 10 + 2.f) << "beyond the ball";
    EXPECT_GT(at.y, 1.f) << "above it";
    cam->transform().SetEulerAngles({25, 180, 0});  // now along -z
    s.ball->transform().SetPosition({12, 0, 5});    // the ball still rolls a little
    // Exactly the frames up to the second burst, which must use the new heading and the ball's new
    // place: z well below 5, and x within the spread around 12.
    test::Frames(s.e, 27);
    ASSERT_EQ(s.fireworks->fired(), 2);
    Vec3 second(0);
    // The first shell is skipped by its pointer, as both shells carry the same name.
    for (GameObject* root : s.e.Roots())
        if (root->name == "Firework" && root != first) second = root->transform().position();
    EXPECT_LT(second.z, 5 - 2.f);
    EXPECT_NEAR(second.x, 12, s.fireworks->spread + 0.01f);
}

TEST(WinFireworks, ShellsShowInTheirColourAndGo) {
    Show s;
    s.ball->transform().SetPosition({0, 0, 80});
    s.fireworks->Launch(s.ball->transform());
    GameObject* shell = s.e.FindPath("Firework");
    ASSERT_NE(shell, nullptr);
    auto* ps = shell->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->startColor, s.fireworks->colors[0]);
    EXPECT_FALSE(ps->additive) << "added to a pale day sky, every colour comes out white";
    EXPECT_GT(ps->particleCount(), 30);
    EXPECT_GT(shell->transform().position().y, 1.f);
    // The last burst goes off at 1.8 s, which leaves it about 3.2 s of these 5 to burn out and be
    // removed.
    test::Frames(s.e, 60 * 5);
    EXPECT_EQ(s.Shells(), 0) << "every shell goes after its lifetime";
    EXPECT_EQ(Lines(s.g.log, LogLevel::Info, "Fireworks over the finish: 5 bursts"), 1);
}

TEST(WinFireworks, APauseHoldsTheShow) {
    Show s;
    s.fireworks->Launch(s.ball->transform());
    // Frame 30 lies after the second burst at 27 and before the third at 54, so the pause catches
    // the show half done.
    test::Frames(s.e, 30);
    ASSERT_EQ(s.fireworks->fired(), 2);
    int sparks = s.Sparks();
    s.e.time().timeScale = 0;
    // 300 frames would be ample for the remaining bursts if the schedule ran on real time.
    test::Frames(s.e, 300);
    EXPECT_EQ(s.fireworks->fired(), 2);
    EXPECT_EQ(s.Sparks(), sparks) << "sparks neither move on nor die";
    EXPECT_EQ(s.Shells(), 2);
    s.e.time().timeScale = 1;
    // Frames 30 + 120 = 150 of game time pass the fifth burst at 108, so the show goes on from
    // where it was held.
    test::Frames(s.e, 120);
    EXPECT_EQ(s.fireworks->fired(), 5);
}

TEST(WinFireworks, OneShowAtATimeAndNoneWithoutATemplate) {
    Show s;
    s.fireworks->Launch(s.ball->transform());
    // The second launch comes while the show is running and must be ignored, leaving one burst and
    // one shell.
    s.fireworks->Launch(s.ball->transform());
    EXPECT_EQ(s.fireworks->fired(), 1);
    EXPECT_EQ(s.Shells(), 1);

    Show bare;
    // Without a template, Launch reports one error and starts nothing, so showing() stays false.
    bare.fireworks->firework.reset();
    bare.fireworks->Launch(bare.ball->transform());
    EXPECT_FALSE(bare.fireworks->showing());
    EXPECT_EQ(Lines(bare.g.log, LogLevel::Error, "WinFireworks on 'Fireworks': no firework template; the win goes without fireworks"), 1);
}

} // namespace
