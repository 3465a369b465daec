/*
 * Builds small scenes in code and steps them frame by frame to check a text label that waits,
 * rises and destroys its object, and another that keeps its anchors on the screen position of a
 * world point. The Label and Pinned fixtures each own an engine, and the tests read the
 * RectTransform after stepping it. A separate check sends pixels through the camera's ray and
 * back. The last test joins the parts: a ball catches a coin, and the pickup effect must appear
 * there, rise and go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/Ui.h"
#include "game/effects/WorldPointLabel.h"
#include "game/effects/lerpPickupText.h"
#include "tests/game/play/BallRig.h"
#include "tests/support/GameEngine.h"

using namespace rc;
using game::lerpPickupText;

namespace {

// A label stretched over a band of its canvas (its height comes from the anchors), rising at
// `speed` once it becomes active.
struct Label {
    test::GameEngine g;
    Engine& e = *g.engine;
    Ref<GameObject> go;
    RectTransform* rt = nullptr;

    explicit Label(float speed) {
        GameObject* canvas = e.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        go = e.CreateObject("text", &canvas->transform());
        rt = go->AddComponent<RectTransform>();
        // The anchors alone give the height, 0.55 - 0.5 = 5% of the canvas, and both offsets start
        // at 0. A stretch during the rise would therefore show as offsetMin.y and offsetMax.y
        // drifting apart.
        rt->anchorMin = {0.4f, 0.5f};
        rt->anchorMax = {0.6f, 0.55f};
        rt->offsetMin = rt->offsetMax = {0, 0};
        // The object is inactive while the component is added and filled in, so it first becomes
        // active with rt and speed already set. The SetActive(true) at the end is what starts the
        // wait and the rise.
        go->SetActive(false);
        auto* rise = go->AddComponent<lerpPickupText>();
        rise->rt = rt;
        rise->speed = speed;
        go->SetActive(true);
    }
};

} // namespace

TEST(lerpPickupText, WaitsRisesWithoutStretchingAndGoes) {
    Label l(200);
    test::Frames(l.e, 5);  // less than the 0.1 s of waiting
    EXPECT_EQ(l.rt->offsetMin.y, 0);
    EXPECT_EQ(l.rt->offsetMax.y, 0);
    // Starts at 5 because those frames of the wait are already spent, and the duration check at
    // the end counts from activation.
    int frames = 5;
    float last = 0;
    // The Ref turns false once the object is destroyed, which ends the loop. The cap of 200 frames
    // stops a label that never goes from hanging the test.
    while (l.go && frames < 200) {
        l.e.Frame(1.0 / 60);
        ++frames;
        // rt is a raw pointer into the label, so it must not be read after the frame that
        // destroyed the object.
        if (!l.go) break;
        EXPECT_EQ(l.rt->offsetMin.y, l.rt->offsetMax.y) << "both edges move together at frame " << frames;
        EXPECT_GE(l.rt->offsetMin.y, last);
        EXPECT_EQ(l.rt->offsetMin.x, 0) << "the sides stay";
        last = l.rt->offsetMin.y;
    }
    EXPECT_FALSE(l.go) << "destroyed once the rise reaches 100";
    // One frame at speed 200 moves 200 / 60 = 3.33, so the last offset seen before the destroy may
    // fall short of 100 by one step, down to about 96.7.
    EXPECT_GE(last, 100 - 200.f / 60) << "rose the whole way";
    // 0.1 s, then 100 / 200 = 0.5 s at 1/60 s a frame; the destroy lands the frame after.
    EXPECT_NEAR(frames / 60.0, 0.6, 3.0 / 60);
}

TEST(lerpPickupText, ATimeScaleOfZeroHoldsIt) {
    Label l(200);
    // 12 frames are 0.2 s: past the 0.1 s wait and about 0.1 s into the rise, so near 20 of the
    // 100 units. The label is caught in mid-rise.
    test::Frames(l.e, 12);
    const float risen = l.rt->offsetMin.y;
    EXPECT_GT(risen, 0);
    l.e.time().timeScale = 0;
    // 5 s of frames, far more than the 0.6 s a full run takes, so any movement on unscaled time
    // would show.
    test::Frames(l.e, 300);
    ASSERT_TRUE(l.go);
    EXPECT_EQ(l.rt->offsetMin.y, risen);
    l.e.time().timeScale = 1;
    test::Frames(l.e, 60);
    EXPECT_FALSE(l.go);
}

TEST(lerpPickupText, ASpeedOfZeroNeverRisesNorGoes) {
    Label l(0);
    test::Frames(l.e, 600);
    ASSERT_TRUE(l.go);
    EXPECT_EQ(l.rt->offsetMin.y, 0);
    EXPECT_EQ(l.rt->offsetMax.y, 0);
}

TEST(lerpPickupText, StartsAgainEachTimeItIsShown) {
    Label l(200);
    test::Frames(l.e, 12);
    l.go->SetActive(false);
    // Long enough for the rise to finish if the routine still ran while the object is hidden.
    test::Frames(l.e, 60);
    ASSERT_TRUE(l.go) << "a hidden label's routine stops with it";
    l.go->SetActive(true);
    // 3 frames are 0.05 s, inside the 0.1 s wait of a fresh start. The 60 that follow cover a
    // whole new run of about 0.6 s.
    test::Frames(l.e, 3);
    EXPECT_TRUE(l.go);
    test::Frames(l.e, 60);
    EXPECT_FALSE(l.go);
}

namespace {

// A camera at the origin looking along +z, and a canvas object standing in the world.
struct Pinned {
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* canvas = nullptr;
    RectTransform* rt = nullptr;
    game::WorldPointLabel* pin = nullptr;

    explicit Pinned(Vec3 at) {
        GameObject* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        canvas = e.CreateObject("PickupText");
        canvas->AddComponent<Canvas>();
        canvas->transform().SetPosition(at);
        GameObject* label = e.CreateObject("text", &canvas->transform());
        rt = label->AddComponent<RectTransform>();
        pin = label->AddComponent<game::WorldPointLabel>();
        pin->rt = rt;
        pin->size = {216, 192};  // a fifth of the width, a tenth of the height
        // No lift, so the box is expected exactly around the canvas's own position.
        pin->lift = {0, 0, 0};
        // One frame lets the label set its anchors before a test reads them.
        e.Frame(1.0 / 60);
    }
};

} // namespace

TEST(WorldPointLabel, CentresTheBoxOnThePointsScreenPosition) {
    Pinned p({0, 0, 10});
    // A point straight ahead lands at the centre, 0.5. Half the box is 0.1 of the width and 0.05
    // of the height, which gives 0.4 to 0.6 and 0.45 to 0.55.
    EXPECT_NEAR(p.rt->anchorMin.x, 0.4f, 1e-4);
    EXPECT_NEAR(p.rt->anchorMax.x, 0.6f, 1e-4);
    EXPECT_NEAR(p.rt->anchorMin.y, 0.45f, 1e-4);
    EXPECT_NEAR(p.rt->anchorMax.y, 0.55f, 1e-4);
}

TEST(WorldPointLabel, FollowsThePointAsTheCameraTurns) {
    Pinned p({0, 0, 10});
    Camera::main(p.e)->transform().SetEulerAngles({0, 20, 0});  // turning right puts the point left of centre
    p.e.Frame(1.0 / 60);
    EXPECT_LT((p.rt->anchorMin.x + p.rt->anchorMax.x) / 2, 0.45f);
}

TEST(WorldPointLabel, BehindTheCameraItIsOffScreen) {
    Pinned p({0, 0, -10});
    // With even the right and top edges below 0, the whole box lies off the lower left corner.
    EXPECT_LT(p.rt->anchorMax.x, 0);
    EXPECT_LT(p.rt->anchorMax.y, 0);
}

TEST(Camera, WorldToScreenPointIsTheInverseOfTheRayThroughAPixel) {
    test::GameEngine g;
    GameObject* cam = g.engine->CreateObject("Cam");
    auto* camera = cam->AddComponent<Camera>();
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({15, -30, 0});
    const Vec2 screen(1080, 1920);
    for (Vec2 pixel : {Vec2(540, 960), Vec2(10, 20), Vec2(1000, 1800)}) {
        Ray ray = camera->ScreenPointToRay(pixel, screen);
        // Every point along the ray projects to the same pixel, so the distance of 25 is arbitrary
        // as long as it is in front of the camera.
        Vec3 at = camera->WorldToScreenPoint(ray.origin + ray.direction * 25.f, screen);
        EXPECT_NEAR(at.x, pixel.x, 0.05) << pixel.x;
        EXPECT_NEAR(at.y, pixel.y, 0.05) << pixel.y;
        EXPECT_GT(at.z, 0);
    }
}

TEST(PickupText, ACaughtCoinRaisesItsLabelFromWhereItWasThenTheLabelGoes) {
    test::BallRig r({"COIN"});
    r.pc->pickupText = r.e.resources().Load<Prefab>("Effects/PickupText");
    ASSERT_TRUE(r.pc->pickupText);
    r.AddCoin({0, 0, 4});
    r.Settle();
    r.rb->SetVelocity({0, 0, 6});
    while (r.pc->TotalCoins == 0 && r.e.time().frameCount < 200) r.Frames(1);
    ASSERT_EQ(r.pc->TotalCoins, 30);
    // A Ref rather than a raw pointer, because the last check asks whether the object still
    // exists.
    Ref<GameObject> label(r.e.FindPath("PickupText"));
    ASSERT_TRUE(label) << "made at the pickup";
    EXPECT_EQ(label->transform().position(), Vec3(0, 0, 4));
    EXPECT_EQ(label->transform().Find("text")->gameObject().GetComponent<Text>()->text, "<b>+30</b>");
    r.Frames(1);
    auto* rt = label->transform().Find("text")->gameObject().GetComponent<RectTransform>();
    Camera* cam = Camera::main(r.e);
    // The coin was at height 0, and the label is expected over a point 1.2 above it. The anchors
    // are fractions, so their midpoint is scaled by 1080 and 1920 to compare in pixels.
    Vec3 spot = cam->WorldToScreenPoint(Vec3(0, 1.2f, 4), {1080, 1920});
    EXPECT_NEAR((rt->anchorMin.x + rt->anchorMax.x) / 2 * 1080, spot.x, 1);
    EXPECT_NEAR((rt->anchorMin.y + rt->anchorMax.y) / 2 * 1920, spot.y, 1);
    r.Frames(60);
    EXPECT_FALSE(label) << "gone once risen, canvas and all";
}
