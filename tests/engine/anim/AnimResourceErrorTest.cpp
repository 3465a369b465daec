/*
 * Feeds broken animator and timeline JSON to the engine's resource loader and checks the exact
 * error line each one leaves. A table row holds the JSON and the expected fault; the parameterized
 * test writes it as a resource in a fresh AnimWorld, loads it as the row's kind, and expects null
 * and that single line. The tests after it cover text that is not JSON at all, resources that
 * load, and a component field whose bad controller makes the object's build fail.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentBuilder.h"
#include "tests/engine/anim/AnimTestWorld.h"

using namespace rc;

namespace {

// Chooses the type that Load asks the engine for, which is not always the kind written in the
// JSON: NotATimeline loads an animator's text as a timeline.
enum class Kind { Animator, Timeline };

struct BadResource {
    const char* name;
    Kind kind;
    const char* json;
    const char* where;  // "<JSON path>: <what>" after the file name
};

// The two resource types are returned as a pointer to const void so that one test body can serve
// both. It still shares ownership, but a caller can do little more with it than compare it with
// null.
std::shared_ptr<const void> Load(test::AnimWorld& w, Kind kind, const std::string& path) {
    if (kind == Kind::Animator) return w.engine.resources().Load<AnimatorController>(path);
    return w.engine.resources().Load<TimelineAsset>(path);
}

// The smallest valid pieces the cases below break one at a time.
#define STATES R"("states": [{"name": "Idle"}, {"name": "Show", "clip": {"duration": 1}}])"
// Gives the states member with one state, Idle, whose clip has the curves passed in. The argument
// must be a string literal, since the pieces are joined by the compiler. Neither this nor STATES
// closes the outer object, so a case adds the last brace itself. STATES has Idle at index 0 and
// Show, with a clip of one second, at index 1.
#define CLIP(curves) R"("states": [{"name": "Idle", "clip": {"curves": )" curves "}}]"

// Paths are JSON pointers, so a slash inside a key is written ~1: the curve "Child/Sub:colour"
// appears as Child~1Sub:colour. Array positions count from 0, so /1/0 in KeysOutOfOrder is the
// time of the second key. Rows yield one line even when a mistake has consequences: in
// MisspeltConditionKey "trigerr" also leaves the transition without a condition, but just the
// unknown key is reported. Some rows put a valid entry first, such as the transition from "Any",
// to show that the index names the faulty one.
const BadResource kBad[] = {
    {"NotAnAnimator", Kind::Animator, R"({"kind": "material"})", "/kind: not an animator controller (\"kind\": \"animator\")"},
    {"KindNotText", Kind::Animator, R"({"kind": 3})", "/kind: not an animator controller (\"kind\": \"animator\")"},
    {"NotAnObject", Kind::Animator, "[1, 2]", "/kind: not an animator controller (\"kind\": \"animator\")"},
    {"NoStates", Kind::Animator, R"({"kind": "animator"})", "/states: expected a non-empty array of states"},
    {"EmptyStates", Kind::Animator, R"({"kind": "animator", "states": []})", "/states: expected a non-empty array of states"},
    {"UnknownTopKey", Kind::Animator, R"({"kind": "animator", "state": []})", "/state: unknown key"},
    {"StateWithoutName", Kind::Animator, R"({"kind": "animator", "states": [{"loop": true}]})", "/states/0/name: expected a state name"},
    {"DuplicateState", Kind::Animator, R"({"kind": "animator", "states": [{"name": "Idle"}, {"name": "Idle"}]})", "/states/1/name: duplicate state 'Idle'"},
    {"StateNamedAny", Kind::Animator, R"({"kind": "animator", "states": [{"name": "Any"}]})", "/states/0/name: 'Any' names every state in transitions; pick another name"},
    {"ParameterType", Kind::Animator, R"({"kind": "animator", "parameters": {"checkOut": "boolean"}, )" STATES "}",
     "/parameters/checkOut: expected \"bool\", \"trigger\", \"float\" or \"int\""},
    {"ParameterDefault", Kind::Animator, R"({"kind": "animator", "parameters": {"n": {"type": "int", "default": 1.5}}, )" STATES "}",
     "/parameters/n/default: expected an integer"},
    {"UnknownTargetState", Kind::Animator, R"({"kind": "animator", )" STATES R"(, "transitions": [{"from": "Idle", "to": "Shw", "exitTime": true}]})",
     "/transitions/0/to: no state 'Shw'"},
    {"UnknownSourceState", Kind::Animator, R"({"kind": "animator", )" STATES R"(, "transitions": [{"from": "Any", "to": "Show", "exitTime": true}, {"from": "Idel", "to": "Show", "exitTime": true}]})",
     "/transitions/1/from: no state 'Idel'"},
    {"UnknownTrigger", Kind::Animator, R"({"kind": "animator", "parameters": {"Play": "trigger"}, )" STATES R"(, "transitions": [{"from": "Idle", "to": "Show", "trigger": "Ply"}]})",
     "/transitions/0/trigger: no parameter 'Ply'"},
    {"TriggerUsedAsBool", Kind::Animator, R"({"kind": "animator", "parameters": {"Play": "trigger"}, )" STATES R"(, "transitions": [{"from": "Idle", "to": "Show", "bool": "Play"}]})",
     "/transitions/0/bool: parameter 'Play' is a trigger, not a bool"},
    {"NoCondition", Kind::Animator, R"({"kind": "animator", )" STATES R"(, "transitions": [{"from": "Idle", "to": "Show"}]})",
     "/transitions/0: a transition needs a condition: trigger, bool, float, int or exitTime"},
    {"MisspeltConditionKey", Kind::Animator, R"({"kind": "animator", )" STATES R"(, "transitions": [{"from": "Idle", "to": "Show", "trigerr": "Play"}]})",
     "/transitions/0/trigerr: unknown key"},
    {"EqualsWithoutParameter", Kind::Animator, R"({"kind": "animator", )" STATES R"(, "transitions": [{"from": "Idle", "to": "Show", "equals": true, "exitTime": true}]})",
     "/transitions/0/equals: compares nothing: add a bool, float or int parameter"},
    {"FloatEquals", Kind::Animator, R"({"kind": "animator", "parameters": {"s": "float"}, )" STATES R"(, "transitions": [{"from": "Idle", "to": "Show", "float": "s", "equals": 1}]})",
     "/transitions/0/equals: a float compares with \"greater\" or \"less\""},
    {"BadExitTime", Kind::Animator, R"({"kind": "animator", )" STATES R"(, "transitions": [{"from": "Idle", "to": "Show", "exitTime": "end"}]})",
     "/transitions/0/exitTime: expected true, false or a normalized time (0 or more)"},
    {"UnknownDefault", Kind::Animator, R"({"kind": "animator", )" STATES R"(, "default": "Nope"})", "/default: no state 'Nope'"},
    {"EventOutsideClip", Kind::Animator, R"({"kind": "animator", "states": [{"name": "Show", "clip": {"duration": 1}, "events": [{"time": 1.5, "operation": "Ping"}]}]})",
     "/states/0/events/0/time: outside the clip (0 to 1 s)"},
    {"EventWithoutOperation", Kind::Animator, R"({"kind": "animator", "states": [{"name": "Show", "clip": {"duration": 1}, "events": [{"time": 0.5}]}]})",
     "/states/0/events/0/operation: expected an operation name"},
    {"UnknownProperty", Kind::Animator, R"({"kind": "animator", )" CLIP(R"({"position.y": [[0, 0]]})") "}",
     "/states/0/clip/curves/position.y: unknown property 'position.y' (localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z, active)"},
    {"ChildPathIsEscapedInThePointer", Kind::Animator, R"({"kind": "animator", )" CLIP(R"({"Child/Sub:colour": [[0, 0]]})") "}",
     "/states/0/clip/curves/Child~1Sub:colour: unknown property 'colour' (localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z, active)"},
    {"BadKey", Kind::Animator, R"({"kind": "animator", )" CLIP(R"({"localPosition.y": {"keys": [[0, 0], [1]]}})") "}",
     "/states/0/clip/curves/localPosition.y/keys/1: expected [time, value] or [time, value, inTangent, outTangent]"},
    {"KeysOutOfOrder", Kind::Animator, R"({"kind": "animator", )" CLIP(R"({"localPosition.y": [[1, 0], [0, 1]]})") "}",
     "/states/0/clip/curves/localPosition.y/1/0: keys must be in time order"},
    {"EmptyCurve", Kind::Animator, R"({"kind": "animator", )" CLIP(R"({"active": []})") "}", "/states/0/clip/curves/active: a curve needs at least one key"},
    {"NegativeClipDuration", Kind::Animator, R"({"kind": "animator", "states": [{"name": "Idle", "clip": {"duration": -1}}]})",
     "/states/0/clip/duration: expected a number of seconds, 0 or more"},

    {"NotATimeline", Kind::Timeline, R"({"kind": "animator"})", "/kind: not a timeline (\"kind\": \"timeline\")"},
    {"TimelineKindNotText", Kind::Timeline, R"({"kind": null, "tracks": []})", "/kind: not a timeline (\"kind\": \"timeline\")"},
    {"NoTracks", Kind::Timeline, R"({"kind": "timeline", "duration": 2})", "/tracks: expected an array of tracks"},
    {"UnknownTrackType", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "audio"}]})",
     "/tracks/0/type: expected \"activation\", \"signal\" or \"animation\""},
    {"ActivationEndsBeforeStart", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "activation", "target": "A", "start": 2, "end": 1}]})",
     "/tracks/0/end: must be after start"},
    {"ActivationTargetNotText", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "activation", "target": 3, "end": 1}]})",
     "/tracks/0/target: expected an object path"},
    {"BadAfterState", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "activation", "target": "A", "end": 1, "after": "hide"}]})",
     "/tracks/0/after: expected \"leave\", \"revert\", \"active\" or \"inactive\""},
    {"SignalWithoutOperation", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "signal", "time": 1}]})", "/tracks/0/operation: expected an operation name"},
    {"SignalWithoutTime", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "signal", "operation": "Fire"}]})", "/tracks/0/time: missing"},
    {"SignalAfterTheEnd", Kind::Timeline, R"({"kind": "timeline", "duration": 2, "tracks": [{"type": "signal", "time": 1, "operation": "A"}, {"type": "signal", "time": 3, "operation": "B"}]})",
     "/tracks/1/time: after the end of the timeline"},
    {"AnimationWithoutClip", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "animation", "target": "A"}]})", "/tracks/0/clip: missing"},
    {"AnimationBadClip", Kind::Timeline, R"({"kind": "timeline", "tracks": [{"type": "animation", "clip": {"curves": {"localScale.w": [[0, 1]]}}}]})",
     "/tracks/0/clip/curves/localScale.w: unknown property 'localScale.w' (localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z, active)"},
    {"NegativeDuration", Kind::Timeline, R"({"kind": "timeline", "duration": -1, "tracks": []})", "/duration: expected 0 or more seconds"},
    {"TrackNotAnObject", Kind::Timeline, R"({"kind": "timeline", "tracks": ["Fire"]})", "/tracks/0: expected a track object"},
};

} // namespace

class AnimResourceFaults : public ::testing::TestWithParam<BadResource> {};

TEST_P(AnimResourceFaults, OneLineNamingFileAndPathAndNoResource) {
    test::AnimWorld w;
    // Stores the JSON under a resource path without folder or extension; File gives the full file
    // name that the error line is expected to carry.
    w.Resource("Anim/Bad", GetParam().json);
    EXPECT_EQ(Load(w, GetParam().kind, "Anim/Bad"), nullptr);
    // Compares the whole list, so a second error line fails the test as surely as a wrong or
    // missing one.
    EXPECT_EQ(w.Errors(), std::vector<std::string>{"Resources: " + w.File("Anim/Bad") + ": " + GetParam().where});
}

// Case names become test names, so they must be unique across both kinds; that is why the timeline
// row is called TimelineKindNotText beside the animator's KindNotText.
INSTANTIATE_TEST_SUITE_P(Anim, AnimResourceFaults, ::testing::ValuesIn(kBad), [](const auto& info) { return std::string(info.param.name); });

TEST(AnimResources, MalformedJsonNamesTheFile) {
    for (Kind kind : {Kind::Animator, Kind::Timeline}) {
        // A new world for each kind, so the second pass starts with no errors and no trace of the
        // first load.
        test::AnimWorld w;
        // The object is never closed, so parsing fails before the kind is looked at, and the same
        // text works for the animator too.
        w.Resource("Anim/Broken", R"({"kind": "timeline", )");
        EXPECT_EQ(Load(w, kind, "Anim/Broken"), nullptr);
        // Stops the test here if the count is wrong, because the next line reads the first entry.
        ASSERT_EQ(w.Errors().size(), 1u);
        // Tests the beginning of the line and no more: what follows is the JSON parser's own
        // wording. Searching backwards from position 0 can match just at the start, so a result of
        // 0 means the line has this prefix.
        EXPECT_EQ(w.Errors()[0].rfind("Resources: " + w.File("Anim/Broken") + ": malformed JSON: ", 0), 0u) << w.Errors()[0];
    }
}

TEST(AnimResources, ValidResourcesLoadWithTheirPathAsName) {
    test::AnimWorld w;
    // Names the second state as the default, so that the index checked below cannot be mistaken
    // for a plain 0.
    w.Resource("Anim/Good", R"({"kind": "animator", )" STATES R"(, "default": "Show"})");
    w.Resource("Timelines/Good", R"({"kind": "timeline", "tracks": [{"type": "activation", "target": "A", "start": 1, "end": 2.5}]})");
    auto c = w.engine.resources().Load<AnimatorController>("Anim/Good");
    auto t = w.engine.resources().Load<TimelineAsset>("Timelines/Good");
    // Both pointers are checked with ASSERT because the lines below read through them.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(c->name, "Anim/Good");
    // The state's name has been turned into its index: Show is the second entry of STATES, hence
    // 1.
    EXPECT_EQ(c->defaultState, 1);
    EXPECT_EQ(c->states[1].clip.duration, 1);
    EXPECT_EQ(t->name, "Timelines/Good");
    // The one track runs from 1 to 2.5 s, so the length is its end time and not the 1.5 s it is
    // active.
    EXPECT_DOUBLE_EQ(t->duration, 2.5) << "without a duration the timeline lasts to its last track";
    // Good resources must leave no error lines, which also shows that the pieces shared with the
    // broken cases are valid in themselves.
    EXPECT_TRUE(w.Errors().empty());
}

TEST(AnimResources, ContentFieldWithABadControllerFailsTheBuild) {
    test::AnimWorld w;
    // The same misspelt target as the UnknownTargetState row, this time reached through a
    // component's field instead of a direct load.
    w.Resource("Anim/Bad", R"({"kind": "animator", )" STATES R"(, "transitions": [{"from": "Idle", "to": "Shw", "exitTime": true}]})");
    // No Level.json is written here; the name serves as the label that begins the error line.
    ContentBuilder b(w.engine, "Level.json");
    GameObject* go = b.BuildTemplate(Json::parse(R"({"components": [{"type": "Animator", "fields": {"controller": "Anim/Bad"}}]})"), nullptr);
    // One bad field is enough to fail the build: the caller gets null, not an object with an
    // Animator that lacks its controller.
    EXPECT_EQ(go, nullptr);
    // Two places are joined in one line: first where the content refers to the controller, then
    // the controller's file and the fault inside it. The "Resources: " prefix of a direct load
    // does not appear, and the fault is not reported a second time.
    EXPECT_EQ(w.Errors(), std::vector<std::string>{"Level.json: /components/0/fields/controller: " + w.File("Anim/Bad") + ": /transitions/0/to: no state 'Shw'"});
}
