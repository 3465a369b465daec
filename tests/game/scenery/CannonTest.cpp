/*
 * Checks the timing of the cannon scenery: how long a sequence is held back, how long a shot
 * lives, and how a launcher reuses its pool. Time is counted in frames of 1/60 s, so a delay or
 * lifetime in seconds becomes a frame number, with one more frame needed to act on a finished
 * wait. Paused frames must not count towards either. The launcher tests need content on disk
 * before the engine exists, because the pool is built from a shot template on the launcher's first
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/PlayableDirector.h"
#include "game/scenery/CannonAnimationController.h"
#include "game/scenery/Projectile.h"
#include "game/scenery/ProjectileLauncher.h"
#include "tests/game/scenery/SceneryRig.h"

using namespace rc;

namespace {

// A cannon whose sequence is two seconds long and loops.
struct CannonRig {
    test::SceneryRig r;

    // Sets up the director to play at once, then adds the controller that has to hold it back. No
    // frame runs in here, so startDelay is set before the controller starts, and several cannons
    // can be made to start on the same frame.
    PlayableDirector* Cannon(const std::string& name, float delay) {
        GameObject* go = r.Object(name);
        auto* d = go->AddComponent<PlayableDirector>();
        auto asset = std::make_shared<TimelineAsset>();
        asset->duration = 2;
        d->playableAsset = asset;
        d->playOnAwake = true;
        d->extrapolationMode = PlayableDirector::WrapMode::Loop;
        go->AddComponent<game::CannonAnimationController>()->startDelay = delay;
        return d;
    }
};

struct DelayRow {
    const char* name;
    float delay;
    // The delay x 60, as 0.5 s gives 30 and 1.5 s gives 90. Zero delay still holds for one frame,
    // the one the controller starts on.
    int heldFrames;  // 1/60 s frames the sequence is held back
};

const DelayRow kDelays[] = {{"NoDelay", 0, 1}, {"Half", 0.5f, 30}, {"OneAndAHalf", 1.5f, 90}};

std::string DelayName(const ::testing::TestParamInfo<DelayRow>& i) { return i.param.name; }

} // namespace

class CannonDelay : public ::testing::TestWithParam<DelayRow> {};

TEST_P(CannonDelay, TheSequenceStartsAfterTheDelay) {
    CannonRig rig;
    PlayableDirector* d = rig.Cannon("Cannon", GetParam().delay);
    rig.r.Frames(GetParam().heldFrames);
    // Although playOnAwake is set, the director must be disabled for the whole wait; the very next
    // frame turns it on.
    EXPECT_FALSE(d->enabled());
    EXPECT_FALSE(d->playing());
    rig.r.Frames(1);
    EXPECT_TRUE(d->enabled());
    EXPECT_TRUE(d->playing());
}

INSTANTIATE_TEST_SUITE_P(Cannon, CannonDelay, ::testing::ValuesIn(kDelays), DelayName);

TEST(Cannon, TwoCannonsWithDelaysHalfAndOneAndAHalfRunOneSecondApart) {
    CannonRig rig;
    PlayableDirector* early = rig.Cannon("Early", 0.5f);
    PlayableDirector* late = rig.Cannon("Late", 1.5f);
    // After 2 s the early sequence is near 1.5 s and the late one near 0.5 s. Once the early one
    // passes its 2 s length it loops back to 0 and the plain difference no longer gives 1.
    rig.r.Frames(120);  // inside the first loop of both
    EXPECT_NEAR(early->time() - late->time(), 1.0, 1e-6);
}

TEST(Cannon, APauseHoldsTheDelay) {
    CannonRig rig;
    PlayableDirector* d = rig.Cannon("Cannon", 0.5f);
    rig.r.Frames(20);
    rig.r.Pause(true);
    // Ten seconds of paused frames, far beyond the half-second delay. The 20 frames before and the
    // 10 after still add up to the 30 of waiting.
    rig.r.Frames(600);
    EXPECT_FALSE(d->enabled());
    rig.r.Pause(false);
    rig.r.Frames(10);
    EXPECT_FALSE(d->enabled()) << "thirty frames of waiting, counted from its start frame";
    rig.r.Frames(1);
    EXPECT_TRUE(d->enabled());
}

TEST(Cannon, WithoutATimelinePlayerItSaysSo) {
    test::SceneryRig r;
    GameObject* go = r.Object("Bare");
    go->AddComponent<game::CannonAnimationController>();
    r.Frames(1);
    ASSERT_FALSE(r.g.log.Captured().empty());
    EXPECT_EQ(r.g.log.Captured().back().text, "CannonAnimationController on 'Bare': no PlayableDirector on its object");
}

struct LifeRow {
    const char* name;
    bool pausedAtCreation;
    // 240 frames are 4 s. If they counted, the 298 unpaused frames that follow would take the shot
    // well past its five seconds.
    int pausedFrames;   // paused right after creation
};

const LifeRow kLives[] = {{"Running", false, 0}, {"CreatedWhilePaused", true, 240}};

std::string LifeName(const ::testing::TestParamInfo<LifeRow>& i) { return i.param.name; }

class ProjectileLife : public ::testing::TestWithParam<LifeRow> {};

// Five seconds of unpaused game time at 60 frames a second: the timer reaches 0 (within float
// rounding) after 300 frames of counting, and the next frame that finds it there removes it.
TEST_P(ProjectileLife, GoneAfterFiveSecondsOfUnpausedTime) {
    test::SceneryRig r;
    if (GetParam().pausedAtCreation) r.Pause(true);
    GameObject* shot = r.Object("Shot");
    shot->AddComponent<game::Projectile>();
    // A Ref turns false once its object is destroyed, so it can be tested after the shot is gone,
    // where the raw pointer could not.
    Ref<GameObject> ref = shot;
    r.Frames(GetParam().pausedFrames);
    EXPECT_TRUE(ref);
    r.Pause(false);
    // Stops two frames short of 300, and the next four reach 302, which leaves room for rounding
    // in the timer on both sides.
    r.Frames(298);
    ASSERT_TRUE(ref) << "still there short of five seconds";
    r.Frames(4);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Projectile, ProjectileLife, ::testing::ValuesIn(kLives), LifeName);

namespace {

// A launcher with a pool of two shots, each a small ball with a body.
struct LauncherRig {
    test::TempDir content;
    // Held by pointer because the rig can be built only after the content files are written.
    // Declared after content, so it is destroyed first, while the folder still exists.
    std::unique_ptr<test::SceneryRig> r;
    game::ProjectileLauncher* launcher = nullptr;

    LauncherRig() {
        content.Write("resources/Shots/Ball.json", R"({"name": "Shot", "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}},
            {"type": "Rigidbody", "fields": {"mass": 0.3}}, {"type": "Projectile"}]})");
        content.Write("scenes/Level1.json", R"({"objects": []})");
        r = std::make_unique<test::SceneryRig>(content.path());
        GameObject* go = r->Object("Cannon", Vec3(0, 10, 0));
        // Half a turn about the vertical points the cannon's forward axis along negative z, which
        // is why a flying shot is expected at z below -1.
        go->transform().SetEulerAngles(Vec3(0, 180, 0));
        launcher = go->AddComponent<game::ProjectileLauncher>();
        launcher->projectile = "Shots/Ball";
        launcher->poolSize = 2;
        launcher->speed = 6;
        r->Frames(1);
    }
    // Raw pointers into the launcher's pool, in pool order, for use while the rig is alive.
    std::vector<game::Projectile*> Shots() const {
        std::vector<game::Projectile*> out;
        for (const auto& p : launcher->pool()) out.push_back(p.get());
        return out;
    }
};

} // namespace

TEST(ProjectileLauncher, BuildsItsPoolAtStartAndFiresTheShotsInTurn) {
    LauncherRig l;
    auto shots = l.Shots();
    ASSERT_EQ(shots.size(), 2u);
    for (auto* s : shots) EXPECT_TRUE(s->parked());
    l.launcher->Fire();
    l.r->Frames(1);
    int flying = 0;
    for (auto* s : shots) flying += !s->parked();
    EXPECT_EQ(flying, 1);
    l.launcher->Fire();
    l.r->Frames(1);
    for (auto* s : shots) EXPECT_FALSE(s->parked());
    EXPECT_EQ(l.Shots().size(), 2u) << "firing builds no shot";
}

TEST(ProjectileLauncher, AShotWhoseTimeIsUpIsParkedOutOfPlayAndFliesAgain) {
    LauncherRig l;
    // Relies on the pool being fired from its front: entry 0 is the shot the first Fire sends out.
    game::Projectile* shot = l.Shots()[0];
    l.launcher->Fire();
    l.r->Frames(30);
    Vec3 flying = shot->transform().position();
    EXPECT_GT(flying.y, game::ProjectileLauncher::kParkDepth / 2) << "fired from the muzzle";
    EXPECT_LT(flying.z, -1) << "along the cannon's forward axis";
    // With the 30 frames already flown this makes 330, or 5.5 s, past the shot's lifetime. A
    // pooled shot is parked for reuse and not destroyed, so the pointer stays usable.
    l.r->Frames(300);
    EXPECT_TRUE(shot->parked());
    EXPECT_LT(shot->transform().position().y, game::ProjectileLauncher::kParkDepth / 2);
    l.launcher->Fire();  // the second shot
    l.launcher->Fire();  // the first again
    l.r->Frames(1);
    EXPECT_FALSE(shot->parked());
    // Firing again must restart the full lifetime; the one frame since then has taken 1/60 s off
    // it.
    EXPECT_NEAR(shot->timer, game::Projectile::kLifeSeconds - 1.f / 60, 1e-4);
}

TEST(ProjectileLauncher, AMissingShotTemplateSaysSoAndFiringDoesNothing) {
    test::SceneryRig r;
    auto* launcher = r.Object("Cannon")->AddComponent<game::ProjectileLauncher>();
    launcher->projectile = "Shots/None";
    r.Frames(1);
    // With an empty pool there is no next shot to pick, so Fire has to return without touching
    // one.
    launcher->Fire();
    EXPECT_TRUE(launcher->pool().empty());
    ASSERT_FALSE(r.g.log.Captured().empty());
}
