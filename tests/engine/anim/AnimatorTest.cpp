/*
 * Runs animator controllers written as inline JSON and checks states, transitions, parameters,
 * events, clip poses and clocks. A test usually builds a Stage, sets parameters, steps whole
 * frames of 0.125 s and reads the animator back. Parameter changes move the state at the next
 * frame, while Play moves it at once. A state entered by a transition stands at time 0 at the end
 * of that frame, but a state started by enabling or by Play advances in the first frame after it.
 * The expected frame counts below depend on that difference.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentBuilder.h"
#include "tests/engine/anim/AnimTestWorld.h"

using namespace rc;

namespace {

// The members rely on declaration order: the engine in the base class is built first, then the
// object, then the listener on it. The listener shares the animator's object and counts the
// operations its events send.
struct Stage : test::AnimWorld {
    GameObject* go = engine.CreateObject("Banner");
    test::Listener* listener = go->AddComponent<test::Listener>();

    // Writes the JSON as Anim/T and loads it back through the resource system, so the controller
    // reader is tested too. That path appears in the expected error texts. If loading fails, the
    // last captured log line explains why.
    Animator* Make(const std::string& controllerJson, std::function<void(Animator&)> setup = {}) {
        Resource("Anim/T", controllerJson);
        auto controller = engine.resources().Load<AnimatorController>("Anim/T");
        EXPECT_NE(controller, nullptr) << (log.Captured().empty() ? "" : log.Captured().back().text);
        // The qualified name is needed because Stage's own Make hides the template in the base
        // class. The controller is assigned while the object is off, so the animator already has
        // it when it wakes.
        return AnimWorld::Make<Animator>(go, [&](Animator& a) {
            a.controller = controller;
            if (setup) setup(a);
        });
    }
};

// Show lasts 0.5 s, which is four frames, and then leaves by its exit time. Idle has no clip and
// waits for the trigger.
const char* kShowOnTrigger = R"({"kind": "animator",
    "parameters": {"Play": "trigger"},
    "states": [{"name": "Idle"}, {"name": "Show", "clip": {"duration": 0.5}}],
    "transitions": [{"from": "Idle", "to": "Show", "trigger": "Play"},
                    {"from": "Show", "to": "Idle", "exitTime": true}]})";

} // namespace

TEST(Animator, TriggerTakesTheTransitionOnceAndIsUsedUp) {
    Stage s;
    Animator* a = s.Make(kShowOnTrigger);
    EXPECT_EQ(a->currentState(), "Idle");
    s.Step(2);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("Play");
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Show");
    EXPECT_EQ(a->normalizedTime(), 0);
    // Three frames give 0.375 s of 0.5 s, or 0.75. The fourth reaches the end and leaves in that
    // same frame.
    s.Step(3);
    EXPECT_EQ(a->currentState(), "Show");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Idle") << "the exit time has passed";
    s.Step(4);
    EXPECT_EQ(a->currentState(), "Idle") << "the trigger was used up";
}

TEST(Animator, TriggerWaitsUntilATransitionUsesItOrItIsReset) {
    Stage s;
    Animator* a = s.Make(kShowOnTrigger);
    a->SetTrigger("Play");
    s.Step(1);
    a->SetTrigger("Play");  // Show has no transition on it: it stays set
    // The fourth frame ends Show and goes to Idle, but no further, although the trigger is still
    // set. The next frame uses it, so a frame takes one transition here.
    s.Step(4);
    EXPECT_EQ(a->currentState(), "Idle");
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Show");

    s.Step(4);
    ASSERT_EQ(a->currentState(), "Idle");
    a->SetTrigger("Play");
    a->ResetTrigger("Play");
    s.Step(2);
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST(Animator, BoolTransitionsFollowTheValueAndDefaultsApply) {
    Stage s;
    Animator* a = s.Make(R"({"kind": "animator",
        "parameters": {"checkOut": "bool", "visible": {"type": "bool", "default": true}},
        "states": [{"name": "Idle"}, {"name": "Show"}],
        "transitions": [{"from": "Idle", "to": "Show", "bool": "checkOut", "equals": true},
                        {"from": "Show", "to": "Idle", "bool": "checkOut", "equals": false}],
        "default": "Idle"})");
    EXPECT_TRUE(a->GetBool("visible"));
    EXPECT_FALSE(a->GetBool("checkOut"));
    a->SetBool("checkOut", true);
    EXPECT_TRUE(a->GetBool("checkOut"));
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Show");
    s.Step(10);
    EXPECT_EQ(a->currentState(), "Show") << "a bool holds the state as long as it holds";
    a->SetBool("checkOut", false);
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Idle");
}

// Bounds are strict, and a transition with two of them needs both. With greater 1 and less 4, a
// step of 4 stays in Run and a step of 2 moves on.
TEST(Animator, FloatAndIntegerConditions) {
    Stage s;
    Animator* a = s.Make(R"({"kind": "animator",
        "parameters": {"speed": "float", "step": "int"},
        "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Done"}],
        "transitions": [{"from": "Idle", "to": "Run", "float": "speed", "greater": 0.5},
                        {"from": "Run", "to": "Done", "int": "step", "greater": 1, "less": 4}]})");
    a->SetFloat("speed", 0.5f);
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Idle") << "greater is strict";
    a->SetFloat("speed", 0.75f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.75f);
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Run");
    a->SetInteger("step", 4);
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Run");
    a->SetInteger("step", 2);
    EXPECT_EQ(a->GetInteger("step"), 2);
    s.Step(1);
    EXPECT_EQ(a->currentState(), "Done");
}

// Both transitions start from Any and lead to Show, so they still match while Show is running. If
// the bool could re-enter its own state, the time would go back to 0 in each frame and never reach
// 0.5.
TEST(Animator, AnyStateTriggerRestartsButAnyStateBoolDoesNotLoopOnItself) {
    Stage s;
    Animator* a = s.Make(R"({"kind": "animator",
        "parameters": {"Again": "trigger", "on": "bool"},
        "states": [{"name": "Idle"}, {"name": "Show", "clip": {"duration": 2}}],
        "transitions": [{"from": "Any", "to": "Show", "trigger": "Again"},
                        {"from": "Any", "to": "Show", "bool": "on"}]})");
    a->SetBool("on", true);
    s.Step(1);
    ASSERT_EQ(a->currentState(), "Show");
    s.Step(4);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.5f) << "the bool keeps the state without restarting it";
    a->SetTrigger("Again");
    s.Step(1);
    EXPECT_FLOAT_EQ(a->stateTime(), 0) << "a trigger restarts the state";
}

// Event times are seconds, not fractions of the clip: Ping at 0.25 comes in the second frame,
// whereas a quarter of the 0.5 s clip would come in the first. The events are listed out of time
// order on purpose of coverage.
TEST(Animator, EventsFireOncePerPassAndTwiceForTwoLoops) {
    Stage s;
    Animator* a = s.Make(R"({"kind": "animator", "states": [
        {"name": "Spin", "loop": true, "clip": {"duration": 0.5},
         "events": [{"time": 0.25, "operation": "Ping"}, {"time": 0, "operation": "Fire"}]}]})");
    s.Step(1);
    EXPECT_EQ(s.listener->count("Fire"), 1) << "an event at 0 fires as the state starts";
    EXPECT_EQ(s.listener->count("Ping"), 0);
    s.Step(1);
    EXPECT_EQ(s.listener->count("Ping"), 1);
    s.Step(6);  // t = 1.0: two loops done
    EXPECT_EQ(s.listener->count("Ping"), 2);
    EXPECT_EQ(s.listener->count("Fire"), 3) << "0, 0.5 and 1.0";
    // normalizedTime keeps counting past 1 in a looping state: 1.0 s over a 0.5 s clip gives 2.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 2);
}

// The event lies exactly on the end of the clip, so seven frames (0.875 s) do not reach it and the
// eighth does. The finished state then stays at its end for 20 frames without sending it again.
TEST(Animator, EventAtTheEndOfAOneShotStateFiresOnce) {
    Stage s;
    s.Make(R"({"kind": "animator", "states": [
        {"name": "Show", "clip": {"duration": 1}, "events": [{"time": 1.0, "operation": "DisablCheckPoint"}]}]})");
    s.Step(7);
    EXPECT_EQ(s.listener->count("DisablCheckPoint"), 0);
    s.Step(1);
    EXPECT_EQ(s.listener->count("DisablCheckPoint"), 1);
    s.Step(20);
    EXPECT_EQ(s.listener->count("DisablCheckPoint"), 1);
}

// Both events are due at 0.5 s, in the fourth frame. Ping's handler hides the object while that
// frame's events are being sent, so Fire must be dropped. Time stops as well: the eight frames add
// up to 1 s, which would otherwise have reached Gone.
TEST(Animator, EventThatHidesTheObjectEndsThePassAndShowingAgainRestarts) {
    for (bool keep : {false, true}) {
        Stage s;
        const char* json = R"({"kind": "animator", "parameters": {"seen": "bool"}, "states": [
            {"name": "Show", "clip": {"duration": 1}, "events": [{"time": 0.5, "operation": "Ping"}, {"time": 0.5, "operation": "Fire"}]},
            {"name": "Gone"}],
            "transitions": [{"from": "Show", "to": "Gone", "exitTime": true}]})";
        Animator* a = s.Make(json, [&](Animator& an) { an.keepStateOnDisable = keep; });
        s.listener->onPing = [&] {
            a->SetBool("seen", true);
            s.go->SetActive(false);
        };
        s.Step(8);
        EXPECT_EQ(s.listener->count("Ping"), 1);
        EXPECT_EQ(s.listener->count("Fire"), 0) << "the object went away before the second event";
        // No frame follows, so the checks below see what enabling does by itself: a restart at 0
        // with default parameters, or the kept 0.5 s and the kept bool.
        s.go->SetActive(true);
        EXPECT_EQ(a->currentState(), "Show");
        EXPECT_EQ(a->GetBool("seen"), keep) << (keep ? "kept" : "a fresh start resets the parameters");
        EXPECT_FLOAT_EQ(a->stateTime(), keep ? 0.5f : 0.f);
    }
}

// A curve's name is a property, with a child path and a colon in front when it drives a
// descendant. Four frames reach 0.5 s, halfway along the straight two-key curves: y is 1, the
// angle is -45 and the scale is 2.
TEST(Animator, ClipCurvesPoseTheObjectAndItsChildren) {
    Stage s;
    GameObject* child = s.engine.CreateObject("Child", &s.go->transform());
    GameObject* sub = s.engine.CreateObject("Sub", &child->transform());
    GameObject* lamp = s.engine.CreateObject("Lamp", &s.go->transform());
    s.go->transform().SetLocalPosition({3, 0, 7});
    s.Make(R"({"kind": "animator", "states": [{"name": "Move", "clip": {"duration": 1, "curves": {
        "localPosition.y": [[0, 0], [1, 2]],
        "localEulerAngles.z": [[0, 0], [1, -90]],
        "Child/Sub:localScale.x": [[0, 1], [1, 3]],
        "Lamp:active": [[0, 1], [0.5, 0]]}}}]})");
    s.Step(4);
    Transform& t = s.go->transform();
    EXPECT_NEAR(glm::distance(t.localPosition(), Vec3(3, 1, 7)), 0, 1e-5f) << "undriven components keep their values";
    EXPECT_NEAR(glm::dot(t.localRotation(), QuatFromEulerDegrees({0, 0, -45})), 1, 1e-5f);
    EXPECT_NEAR(sub->transform().localScale().x, 2, 1e-5f);
    EXPECT_EQ(sub->transform().localScale().y, 1);
    EXPECT_FALSE(lamp->activeSelf());
    s.Step(8);
    EXPECT_NEAR(t.localPosition().y, 2, 1e-5f) << "a finished clip holds its last pose";
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(t.localRotation(), QuatFromEulerDegrees({0, 0, -90}))), 1, 1e-5f);
    EXPECT_TRUE(s.Errors().empty());
}

TEST(Animator, MissingChildIsReportedOnceAndTheRestStillPlays) {
    Stage s;
    s.Make(R"({"kind": "animator", "states": [{"name": "Move", "loop": true, "clip": {"duration": 1, "curves": {
        "Nope:localPosition.x": [[0, 0], [1, 1]], "localPosition.x": [[0, 0], [1, 4]]}}}]})");
    s.Step(6);
    EXPECT_NEAR(s.go->transform().localPosition().x, 3, 1e-5f);
    EXPECT_EQ(s.Errors(), std::vector<std::string>{"Animator on 'Banner': no child 'Nope' to animate"});
}

// Repeated calls with the same bad name share one line, and the list follows the order of first
// use. Setting the trigger Play as a bool must not fire it, which is why the state is still Idle
// after two frames.
TEST(Animator, UnknownNamesAreIgnoredWithOneLineEach) {
    Stage s;
    Animator* a = s.Make(kShowOnTrigger);
    a->SetTrigger("Nope");
    a->SetTrigger("Nope");
    EXPECT_FALSE(a->GetBool("Nope"));
    a->SetBool("Play", true);
    a->Play("Nowhere");
    a->Play("Nowhere");
    s.Step(2);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(s.Errors(), (std::vector<std::string>{"Animator on 'Banner': no parameter 'Nope' in Anim/T",
                                                     "Animator on 'Banner': parameter 'Play' is a trigger, not a bool",
                                                     "Animator on 'Banner': no state 'Nowhere' in Anim/T"}));

    GameObject* bare = s.engine.CreateObject("Bare");
    auto* none = bare->AddComponent<Animator>();
    none->SetTrigger("Play");
    s.Step(1);
    EXPECT_EQ(none->currentState(), "");
    EXPECT_EQ(s.Errors().back(), "Animator on 'Bare': no controller for parameter 'Play'");
}

TEST(Animator, PlayJumpsToAStateFromItsStart) {
    Stage s;
    Animator* a = s.Make(kShowOnTrigger);
    a->Play("Show");
    EXPECT_EQ(a->currentState(), "Show");
    s.Step(2);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    a->Play("Show");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0);
}

// Both animators share one controller but keep their own time. Two frames are 0.25 s: state speed
// 2 gives 0.5, and the menu's extra 0.5 gives 0.25. Four more frames at time scale 0 add 0.5 to
// the menu alone.
TEST(Animator, TimeScaleZeroFreezesUnlessUnscaledAndSpeedScales) {
    const char* json = R"({"kind": "animator", "states": [{"name": "Spin", "loop": true, "speed": 2, "clip": {"duration": 4}}]})";
    Stage s;
    Animator* scaled = s.Make(json);
    GameObject* menu = s.engine.CreateObject("Menu");
    auto* unscaled = s.AnimWorld::Make<Animator>(menu, [&](Animator& a) {
        a.controller = scaled->controller;
        a.unscaledTime = true;
        a.speed = 0.5f;
    });
    s.Step(2);
    EXPECT_FLOAT_EQ(scaled->stateTime(), 0.5f) << "the state's speed doubles the rate";
    EXPECT_FLOAT_EQ(unscaled->stateTime(), 0.25f);
    s.engine.time().timeScale = 0;
    s.Step(4);
    EXPECT_FLOAT_EQ(scaled->stateTime(), 0.5f);
    EXPECT_FLOAT_EQ(unscaled->stateTime(), 0.75f);
}

// The controller field holds a path in the content and must arrive as a loaded controller, or the
// trigger could not lead to Show.
TEST(Animator, ContentReferencesAControllerByPath) {
    test::AnimWorld w;
    w.Resource("Anim/Banner", kShowOnTrigger);
    ContentBuilder b(w.engine, "Canvas.json");
    GameObject* go = b.BuildTemplate(Json::parse(R"({"name": "Canvas", "components": [
        {"type": "Animator", "fields": {"controller": "Anim/Banner", "speed": 2, "keepStateOnDisable": true}}]})"),
                                     nullptr);
    ASSERT_NE(go, nullptr);
    w.engine.Activate(*go);
    auto* a = go->GetComponent<Animator>();
    a->SetTrigger("Play");
    w.Step(1);
    EXPECT_EQ(a->currentState(), "Show");
    w.Step(2);
    EXPECT_EQ(a->currentState(), "Idle") << "speed 2 runs the half-second clip in a quarter";
}
