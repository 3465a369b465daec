/*
 * Drives a PlayableDirector through small JSON timelines and checks what it does to objects,
 * signals, its clock and the error log. Each test writes a timeline as a resource, hands it to a
 * director on a Cannon object, plays it and steps whole frames. A frame is an eighth of a second,
 * so 8 frames make one second and times can be compared exactly. The last test takes the other way
 * in: it builds the director from content JSON and activates it.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentBuilder.h"
#include "tests/engine/anim/AnimTestWorld.h"

using namespace rc;

namespace {

// A cannon: the flash shows from 0.5 to 1.5 s, the barrel recoils from 1 s, it fires at 2 s.
const char* kCannon = R"({"kind": "timeline", "duration": 3, "tracks": [
    {"type": "activation", "target": "Flash", "start": 0.5, "end": 1.5},
    {"type": "signal", "time": 2, "operation": "Fire"},
    {"type": "animation", "target": "Barrel", "start": 1, "clip": {"duration": 1, "curves": {"localPosition.z": [[0, 0], [1, -1]]}}}]})";

// The Cannon object with the two children that the tracks name, a listener that counts signals and
// a counter for the stopped callback. Members are built in the order they are declared, so go has
// to stay above flash, barrel and listener, which use it.
struct Cannon : test::AnimWorld {
    GameObject* go = engine.CreateObject("Cannon");
    GameObject* flash = engine.CreateObject("Flash", &go->transform());
    GameObject* barrel = engine.CreateObject("Barrel", &go->transform());
    test::Listener* listener = go->AddComponent<test::Listener>();
    int stops = 0;

    // Stores the JSON as a resource and loads it back, so the timeline parser runs in each test
    // that calls this. The base call is qualified because this Make hides the one in AnimWorld.
    // setup runs last and can override the fields set before it; playOnAwake set there already
    // counts when the director wakes.
    PlayableDirector* Make(const char* json = kCannon, std::function<void(PlayableDirector&)> setup = {}) {
        Resource("Timelines/T", json);
        auto asset = engine.resources().Load<TimelineAsset>("Timelines/T");
        // A plain expectation, because the ASSERT macros return void and cannot be used in a
        // function that returns a pointer. The last log line is printed to show why the load
        // failed.
        EXPECT_NE(asset, nullptr) << (log.Captured().empty() ? "" : log.Captured().back().text);
        return AnimWorld::Make<PlayableDirector>(go, [&](PlayableDirector& d) {
            d.playableAsset = asset;
            d.stopped = [this] { ++stops; };
            if (setup) setup(d);
        });
    }
};

} // namespace

TEST(Timeline, ActivationShowsAndHidesItsTargetAtTheRightTimes) {
    Cannon c;
    PlayableDirector* d = c.Make();
    EXPECT_TRUE(c.flash->activeSelf()) << "nothing happens before Play";
    d->Play();
    EXPECT_FALSE(c.flash->activeSelf()) << "time 0 is posed at once";
    // Three frames reach 0.375 s, the last frame before the flash starts.
    c.Step(3);
    EXPECT_FALSE(c.flash->activeSelf());
    c.Step(1);  // 0.5
    EXPECT_TRUE(c.flash->activeSelf());
    c.Step(7);  // 1.375
    EXPECT_TRUE(c.flash->activeSelf());
    c.Step(1);  // 1.5: the end is exclusive
    EXPECT_FALSE(c.flash->activeSelf());
    // At 1.5 s the recoil clip, which starts at 1 s, is 0.5 s in, halfway from 0 to -1.
    EXPECT_NEAR(c.barrel->transform().localPosition().z, -0.5f, 1e-5f);
}

TEST(Timeline, SignalFiresOnceAndTheEndStopsUnderNone) {
    Cannon c;
    PlayableDirector* d = c.Make();
    d->Play();
    // 15 frames are 1.875 s, one frame short of the signal at 2 s.
    c.Step(15);
    EXPECT_EQ(c.listener->count("Fire"), 0);
    c.Step(1);  // 2.0
    EXPECT_EQ(c.listener->count("Fire"), 1);
    EXPECT_TRUE(d->playing());
    EXPECT_DOUBLE_EQ(d->time(), 2.0);
    // This reaches 2.875 s, the last frame before the end, so stopped must not have been called
    // yet.
    c.Step(7);
    EXPECT_EQ(c.stops, 0);
    c.Step(1);  // 3.0: the end
    EXPECT_FALSE(d->playing());
    EXPECT_EQ(d->time(), 0);
    EXPECT_EQ(c.stops, 1);
    // Stopping rewinds the time but not the pose: the barrel stays where its clip left it at 2 s.
    EXPECT_NEAR(c.barrel->transform().localPosition().z, -1, 1e-5f);
    c.Step(30);
    EXPECT_EQ(c.listener->count("Fire"), 1);
    EXPECT_EQ(d->duration(), 3);
}

TEST(Timeline, HoldStaysOnTheLastFrameAndKeepsPlaying) {
    Cannon c;
    PlayableDirector* d = c.Make(kCannon, [](PlayableDirector& p) { p.extrapolationMode = PlayableDirector::WrapMode::Hold; });
    d->Play();
    // 40 frames are 5 s, well past the 3 s duration. The time sticks at the end, and since the
    // director never stops, the callback is not called.
    c.Step(40);
    EXPECT_TRUE(d->playing());
    EXPECT_DOUBLE_EQ(d->time(), 3.0);
    EXPECT_EQ(c.listener->count("Fire"), 1);
    EXPECT_EQ(c.stops, 0);
}

TEST(Timeline, LoopStartsOverAndFiresEachPass) {
    Cannon c;
    PlayableDirector* d = c.Make(R"({"kind": "timeline", "duration": 1, "tracks": [
        {"type": "signal", "time": 0, "operation": "Ping"},
        {"type": "signal", "time": 0.5, "operation": "Fire"},
        {"type": "activation", "target": "Flash", "start": 0.25, "end": 0.75}]})",
                                 [](PlayableDirector& p) { p.extrapolationMode = PlayableDirector::WrapMode::Loop; });
    d->Play();
    c.Step(1);
    EXPECT_EQ(c.listener->count("Ping"), 1);
    // With the frame above this makes 16 frames. The time at 2.0 s has wrapped to 0, which already
    // belongs to the third pass, so Ping has fired once more than Fire.
    c.Step(15);  // 2.0 s: two passes
    EXPECT_EQ(c.listener->count("Fire"), 2);
    EXPECT_EQ(c.listener->count("Ping"), 3) << "0, 1 and 2";
    EXPECT_DOUBLE_EQ(d->time(), 0);
    EXPECT_FALSE(c.flash->activeSelf());
    // Two frames into the new pass is 0.25 s, and the start of an activation is inclusive.
    c.Step(2);
    EXPECT_TRUE(c.flash->activeSelf()) << "activation repeats in the next pass";
    EXPECT_TRUE(d->playing());
}

TEST(Timeline, PauseHoldsTimeAndPlayOrResumeGoesOn) {
    Cannon c;
    PlayableDirector* d = c.Make();
    d->Play();
    c.Step(2);
    d->Pause();
    EXPECT_TRUE(d->paused());
    // Without the pause these 20 frames would add 2.5 s.
    c.Step(20);
    EXPECT_DOUBLE_EQ(d->time(), 0.25);
    d->Resume();
    c.Step(2);
    EXPECT_DOUBLE_EQ(d->time(), 0.5);
    d->Pause();
    d->Play();  // resumes rather than restarting
    EXPECT_FALSE(d->paused());
    // One frame after 0.5 s gives 0.625; a restart would have given 0.125.
    c.Step(1);
    EXPECT_DOUBLE_EQ(d->time(), 0.625);
}

// Both tracks are stopped at 0.25 s, where the flash is showing and the barrel is hidden. Each
// after state is therefore the opposite of what the object had just before Stop, so leaving the
// objects alone would fail.
TEST(Timeline, StopRewindsCallsBackAndAppliesTheAfterState) {
    Cannon c;
    PlayableDirector* d = c.Make(R"({"kind": "timeline", "duration": 2, "tracks": [
        {"type": "activation", "target": "Flash", "start": 0, "end": 1, "after": "inactive"},
        {"type": "activation", "target": "Barrel", "start": 1, "end": 2, "after": "revert"}]})");
    d->Play();
    EXPECT_TRUE(c.flash->activeSelf());
    EXPECT_FALSE(c.barrel->activeSelf());
    c.Step(2);
    d->Stop();
    EXPECT_FALSE(d->playing());
    EXPECT_EQ(d->time(), 0);
    EXPECT_EQ(c.stops, 1);
    EXPECT_FALSE(c.flash->activeSelf());
    EXPECT_TRUE(c.barrel->activeSelf()) << "reverted to how it was when the play began";
    d->Stop();
    EXPECT_EQ(c.stops, 1) << "stopping a stopped director does nothing";
}

TEST(Timeline, TimeScaleZeroFreezesUnlessUnscaled) {
    Cannon c;
    PlayableDirector* d = c.Make();
    d->Play();
    c.Step(2);
    // Scaled time stands still for the next 10 frames. Switching unscaledTime on during the play
    // then takes up the clock from 0.25, without a jump for the frozen frames.
    c.engine.time().timeScale = 0;
    c.Step(10);
    EXPECT_DOUBLE_EQ(d->time(), 0.25);
    d->unscaledTime = true;
    c.Step(2);
    EXPECT_DOUBLE_EQ(d->time(), 0.5);
}

TEST(Timeline, HeldBackDirectorStartsItsSequenceWhenEnabled) {
    // A cannon with a start delay: switched off at start, switched on later.
    Cannon c;
    PlayableDirector* d = c.Make(kCannon, [](PlayableDirector& p) { p.playOnAwake = true; });
    EXPECT_TRUE(d->playing());
    d->SetEnabled(false);
    EXPECT_FALSE(d->playing());
    // The director spends 1.5 s disabled, and none of it counts towards the sequence.
    c.Step(12);
    EXPECT_DOUBLE_EQ(d->time(), 0);
    d->SetEnabled(true);
    EXPECT_TRUE(d->playing());
    // 16 frames are exactly 2 s, so Fire arrives only if enabling began the sequence at 0.
    c.Step(16);
    EXPECT_EQ(c.listener->count("Fire"), 1) << "2 s after it was switched on";
}

TEST(Timeline, MissingTargetIsReportedOnceAndOtherTracksPlay) {
    Cannon c;
    PlayableDirector* d = c.Make(R"({"kind": "timeline", "duration": 1, "tracks": [
        {"type": "activation", "target": "Ghost", "start": 0, "end": 0.5},
        {"type": "signal", "time": 0.5, "operation": "Fire", "target": "/Cannon"}]})");
    d->Play();
    c.Step(8);
    EXPECT_EQ(c.listener->count("Fire"), 1);
    // Comparing the whole list catches a repeated line as well as a missing one: 8 frames ran with
    // the target absent, yet one error is expected.
    EXPECT_EQ(c.Errors(), std::vector<std::string>{"PlayableDirector on 'Cannon': no object 'Ghost' for track 0"});
}

TEST(Timeline, HidingItsOwnObjectStopsTheDirectorCleanly) {
    Cannon c;
    PlayableDirector* d = c.Make(R"({"kind": "timeline", "duration": 2, "tracks": [
        {"type": "activation", "target": "", "start": 0, "end": 1},
        {"type": "signal", "time": 1.5, "operation": "Fire"}]})");
    d->Play();
    // The eighth frame reaches 1 s, where the activation ends and hides the object that carries
    // the director. The director is thus switched off by its own track, and stopped must still be
    // called exactly once.
    c.Step(8);
    EXPECT_FALSE(c.go->activeSelf());
    EXPECT_FALSE(d->playing());
    EXPECT_EQ(c.stops, 1);
}

TEST(Timeline, PlayWithoutATimelineLogsAndDoesNothing) {
    Cannon c;
    // Added directly rather than through Make, so playableAsset is never set.
    auto* d = c.go->AddComponent<PlayableDirector>();
    d->Play();
    EXPECT_FALSE(d->playing());
    EXPECT_EQ(d->duration(), 0);
    EXPECT_EQ(c.Errors(), std::vector<std::string>{"PlayableDirector on 'Cannon': no timeline to play"});
}

TEST(Timeline, ContentSetsTheAssetAndTheWrapModeByName) {
    test::AnimWorld w;
    w.Resource("Timelines/Cannon", kCannon);
    ContentBuilder b(w.engine, "Cannon.json");
    GameObject* go = b.BuildTemplate(Json::parse(R"({"name": "Cannon", "children": [{"name": "Flash"}, {"name": "Barrel"}],
        "components": [{"type": "PlayableDirector", "fields": {"playableAsset": "Timelines/Cannon", "playOnAwake": true, "extrapolationMode": "Loop"}}]})"),
                                     nullptr);
    ASSERT_NE(go, nullptr);
    // The template is built first and started here; playOnAwake is checked only after this call.
    w.engine.Activate(*go);
    auto* d = go->GetComponent<PlayableDirector>();
    EXPECT_TRUE(d->playing());
    EXPECT_EQ(d->extrapolationMode, PlayableDirector::WrapMode::Loop);
    // 26 frames are 3.25 s, which wraps once around the 3 s duration to 0.25.
    w.Step(26);
    EXPECT_DOUBLE_EQ(d->time(), 0.25);

    ContentBuilder bad(w.engine, "Cannon.json");
    // An unknown mode name fails the whole build instead of falling back to a default, and the
    // error gives the path of the field.
    EXPECT_EQ(bad.BuildTemplate(Json::parse(R"({"components": [{"type": "PlayableDirector", "fields": {"extrapolationMode": "Forever"}}]})"), nullptr), nullptr);
    EXPECT_EQ(w.Errors().back(), "Cannon.json: /components/0/fields/extrapolationMode: expected \"None\", \"Hold\" or \"Loop\"");
}
