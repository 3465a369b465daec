#include <gtest/gtest.h>

#include "game/play/CheckPoint.h"
#include "tests/game/play/BallRig.h"

using namespace rc;

// The checkpoint banner as the gameplay scene sets it up: shown at each checkpoint, hidden
// again by the shipped banner animation's event about 1.5 s later.
namespace {

struct BannerRig {
    test::BallRig r;
    GameObject* banner = nullptr;

    BannerRig() {
        banner = r.e.CreateObject("CheckpointBanner");
        banner->SetActive(false);
        r.pc->checkPointImg = banner;
        auto* anim = r.ball->AddComponent<Animator>();
        anim->controller = r.e.resources().Load<AnimatorController>("Anims/CheckpointBanner");
        anim->keepStateOnDisable = true;
        r.pc->checkpointAnim = anim;
        r.Settle();
    }
    void Enter(const std::string& name) {
        GameObject* cp = r.e.CreateObject(name);
        cp->tag = "CheckPoint";
        cp->layer = 2;
        cp->AddComponent<BoxCollider>()->isTrigger = true;
        cp->AddComponent<game::CheckPoint>();
        r.e.CreateObject("position", &cp->transform());
        r.pc->OnTriggerEnter(*cp->GetComponent<BoxCollider>());
    }
    // Frames at 60 Hz until the banner hides, at most 5 s.
    int FramesShown() {
        int frames = 0;
        while (banner->activeSelf() && frames < 300) {
            r.Frames(1);
            ++frames;
        }
        return frames;
    }
};

} // namespace

TEST(CheckpointBanner, ShowsAtEachCheckpointAndHidesAfterItsAnimation) {
    BannerRig b;
    ASSERT_NE(b.r.pc->checkpointAnim->controller, nullptr) << "the shipped banner animation loads";
    for (const char* checkpoint : {"CheckPoint1", "CheckPoint2"}) {
        b.Enter(checkpoint);
        EXPECT_TRUE(b.banner->activeSelf()) << checkpoint;
        int frames = b.FramesShown();
        EXPECT_GE(frames, 89) << checkpoint << ": up for about 1.5 s";
        EXPECT_LE(frames, 92) << checkpoint << ": hidden by the animation's event";
        EXPECT_TRUE(b.r.pc->checkpointAnim->GetBool("checkOut"));
        b.r.Frames(30);
        EXPECT_FALSE(b.banner->activeSelf()) << checkpoint << " stays hidden";
    }
}

TEST(CheckpointBanner, APauseHoldsTheBannerAndItStillHidesAfterwards) {
    BannerRig b;
    b.r.panel->PauseMenu = b.r.e.CreateObject("PauseMenu", &b.r.panel->gameObject().transform());
    b.Enter("CheckPoint1");
    b.r.Frames(30);
    b.r.panel->PauseBtn();  // hides the ball's object, and the animator on it, and stops the clock
    b.r.Frames(300);
    EXPECT_TRUE(b.banner->activeSelf()) << "the clock stood still";
    b.r.panel->ResumeBtn();
    int frames = b.FramesShown();
    EXPECT_GE(frames, 58);
    EXPECT_LE(frames, 62) << "the rest of the 1.5 s";
}
