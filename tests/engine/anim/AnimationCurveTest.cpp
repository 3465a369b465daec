/*
 * Checks the value an animation curve gives at a time, its shape between keys, and the faults
 * reported for bad JSON. Two tables drive the parameterized suites, and a row's name becomes part
 * of its test's name. Curves come from constructors or from JSON text, and the last test sends one
 * through ContentBuilder into a component field. That test needs an engine; the others work on
 * plain curve values.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/ContentBuilder.h"
#include "tests/engine/anim/AnimTestWorld.h"

using namespace rc;

namespace {

// On a fault this records the path and text, then falls back to an empty curve. An empty curve
// reads 0, so a table row that expects another value fails as well. EXPECT is used because ASSERT
// cannot appear in a function that returns a value.
AnimationCurve FromText(const char* json) {
    ContentFault fault;
    auto c = AnimationCurve::FromJson(Json::parse(json), "", fault);
    EXPECT_TRUE(c.has_value()) << fault.path << ": " << fault.what;
    return c.value_or(AnimationCurve{});
}

struct EvalCase {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
};

// Two keys share time 1, which makes a vertical step: 0.999 still reads 0, and exactly 1 reads the
// later key's 5.
AnimationCurve Jump() { return AnimationCurve({{0, 0}, {1, 0}, {1, 5}, {2, 5}}); }
// The line's value equals its time, so a read shows the wrapped time itself: 2.25 under Loop gives
// 0.25, and 1.25 under PingPong gives 0.75.
AnimationCurve Looping(CurveWrap pre, CurveWrap post) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.preWrap = pre;
    c.postWrap = post;
    return c;
}

// Flat tangents from 0 to 1 follow 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625. With an
// out tangent of 2 on the first key, the middle is 0.5 from the key values plus 0.125 * 2 from the
// tangent: 0.75.
const EvalCase kEvalCases[] = {
    {"EmptyReadsZero", AnimationCurve{}, 0.5f, 0},
    {"EmptyReadsZeroAnywhere", AnimationCurve{}, -7, 0},
    {"SingleKeyBefore", AnimationCurve({{1, 5}}), -10, 5},
    {"SingleKeyAt", AnimationCurve({{1, 5}}), 1, 5},
    {"SingleKeyAfter", AnimationCurve({{1, 5}}), 10, 5},
    {"ConstantEverywhere", AnimationCurve::Constant(3), 100, 3},
    {"LinearStart", AnimationCurve::Linear(0, 0, 2, 4), 0, 0},
    {"LinearQuarter", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
    {"LinearMiddle", AnimationCurve::Linear(0, 0, 2, 4), 1, 2},
    {"LinearEnd", AnimationCurve::Linear(0, 0, 2, 4), 2, 4},
    {"ClampedBefore", AnimationCurve::Linear(1, 2, 3, 6), -5, 2},
    {"ClampedAfter", AnimationCurve::Linear(1, 2, 3, 6), 30, 6},
    {"FlatTangentsMiddle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
    {"FlatTangentsQuarterIsSmoothstep", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
    {"FlatTangentsScaledRange", AnimationCurve::EaseInOut(2, 10, 4, 20), 3, 15},
    {"ExplicitOutTangent", AnimationCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}), 0.5f, 0.75f},
    {"ExplicitTangentsOverLongSegment", AnimationCurve({{0, 0, 0, 1}, {2, 2, 1, 0}}), 1, 1},
    {"JumpJustBefore", Jump(), 0.999f, 0},
    {"JumpReadsLaterKeyAtItsTime", Jump(), 1, 5},
    {"LoopAfter", Looping(CurveWrap::Clamp, CurveWrap::Loop), 2.25f, 0.25f},
    {"LoopBefore", Looping(CurveWrap::Loop, CurveWrap::Clamp), -0.25f, 0.75f},
    {"PingPongOddLapRunsBack", Looping(CurveWrap::Clamp, CurveWrap::PingPong), 1.25f, 0.75f},
    {"PingPongEvenLapRunsForward", Looping(CurveWrap::Clamp, CurveWrap::PingPong), 2.25f, 0.25f},
    {"SmoothTwoKeysAreStraight", FromText("[[0, 0], [1, 1]]"), 0.25f, 0.25f},
    {"SmoothPeakIsExact", FromText("[[0, 0], [0.5, 1], [1, 0]]"), 0.5f, 1},
    {"ObjectFormWithTangents", FromText(R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})"), 0.25f, 0.15625f},
};

} // namespace

class CurveEvaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluation, ReadsExpectedValue) {
    EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().t), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Anim, CurveEvaluation, ::testing::ValuesIn(kEvalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurveShape, SmoothKeysNeverOvershootTheirNeighbours) {
    // A designer's bump and a staircase: auto tangents must stay inside each segment's values.
    for (const char* json : {"[[0, 0], [0.5, 1], [1, 0]]", "[[0, 0], [0.2, 0.9], [0.4, 1], [1, 1]]", "[[0, 1], [0.3, 0.2], [0.6, 0.1], [1, 0]]"}) {
        AnimationCurve c = FromText(json);
        // Adding 1 to k avoids size() - 1, which is unsigned and would wrap to a huge count for
        // the empty curve FromText returns on a fault.
        for (size_t k = 0; k + 1 < c.keys.size(); ++k) {
            float lo = std::min(c.keys[k].value, c.keys[k + 1].value), hi = std::max(c.keys[k].value, c.keys[k + 1].value);
            for (int i = 0; i <= 100; ++i) {
                float t = c.keys[k].time + (c.keys[k + 1].time - c.keys[k].time) * i / 100.f;
                float v = c.Evaluate(t);
                EXPECT_GE(v, lo - 1e-5f) << json << " at " << t;
                EXPECT_LE(v, hi + 1e-5f) << json << " at " << t;
            }
        }
    }
}

// Stepped reading does not blend between keys. Before the first key it gives that key's value, and
// with no keys it gives 0.
TEST(CurveShape, SteppedReadsTheLastKeyAtOrBefore) {
    AnimationCurve c({{0, 1}, {0.5f, 0}, {1, 1}});
    EXPECT_EQ(c.EvaluateStepped(-1), 1);
    EXPECT_EQ(c.EvaluateStepped(0.49f), 1);
    EXPECT_EQ(c.EvaluateStepped(0.5f), 0);
    EXPECT_EQ(c.EvaluateStepped(2), 1);
    EXPECT_EQ(AnimationCurve{}.EvaluateStepped(3), 0);
}

TEST(CurveShape, HundredYearsOfLoopingStaysOnTheCurve) {
    AnimationCurve c = Looping(CurveWrap::Clamp, CurveWrap::Loop);
    // This is about 3.15e9, where neighbouring floats are 256 apart, so the added 0.5 is rounded
    // away. The place within the lap is lost, and just the range can be checked.
    float t = 100.f * 365 * 24 * 3600 + 0.5f;  // float spacing there is large; the value must stay in range
    float v = c.Evaluate(t);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
}

struct BadCurveCase {
    const char* name;
    const char* json;
    const char* path;
    const char* what;
};

class CurveJsonFaults : public ::testing::TestWithParam<BadCurveCase> {};

TEST_P(CurveJsonFaults, NamesThePathAndTheFault) {
    ContentFault fault;
    auto c = AnimationCurve::FromJson(Json::parse(GetParam().json), "/fields/curve", fault);
    EXPECT_FALSE(c.has_value());
    EXPECT_EQ(fault.path, GetParam().path);
    EXPECT_EQ(fault.what, GetParam().what);
}

// Paths extend the base path passed to FromJson. A bare array puts the key index straight after
// it, while the object form adds /keys first, so /keys/2/0 is the third key's time. 1e300 fits a
// double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Anim, CurveJsonFaults,
    ::testing::Values(
        BadCurveCase{"NotACurve", "3", "/fields/curve", "expected a curve: {\"keys\": [[time, value], ...]} or an array of keys"},
        BadCurveCase{"KeysNotArray", R"({"keys": {}})", "/fields/curve/keys", "expected a curve: {\"keys\": [[time, value], ...]} or an array of keys"},
        BadCurveCase{"MissingKeys", R"({"postWrap": "loop"})", "/fields/curve/keys", "missing: expected a curve: {\"keys\": [[time, value], ...]} or an array of keys"},
        BadCurveCase{"ThreeNumbers", "[[0, 1], [1, 2, 3]]", "/fields/curve/1", "expected [time, value] or [time, value, inTangent, outTangent]"},
        BadCurveCase{"TextInKey", R"([[0, "one"]])", "/fields/curve/0", "expected [time, value] or [time, value, inTangent, outTangent]"},
        BadCurveCase{"OutOfOrder", R"({"keys": [[0, 0], [2, 1], [1, 0]]})", "/fields/curve/keys/2/0", "keys must be in time order"},
        BadCurveCase{"Overflow", "[[0, 1e300]]", "/fields/curve/0/1", "number out of range"},
        BadCurveCase{"UnknownWrap", R"({"keys": [[0, 0]], "postWrap": "repeat"})", "/fields/curve/postWrap", "expected \"clamp\", \"loop\" or \"pingpong\""},
        BadCurveCase{"UnknownKey", R"({"keys": [[0, 0]], "kees": 1})", "/fields/curve/kees", "unknown key (keys, preWrap, postWrap)"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
struct Eased : Behaviour {
    AnimationCurve curve;
};
} // namespace

TEST(CurveContent, FieldDecodesAndFaultsNameTheFieldPath) {
    test::AnimWorld w;
    w.engine.types().Add<Eased>("Eased").Field("curve", &Eased::curve);
    ContentBuilder good(w.engine, "t.json");
    GameObject* go = good.BuildTemplate(Json::parse(R"({"components": [{"type": "Eased", "fields": {"curve": [[0, 0], [1, 2]]}}]})"), nullptr);
    ASSERT_NE(go, nullptr);
    EXPECT_NEAR(go->GetComponent<Eased>()->curve.Evaluate(0.5f), 1, 1e-6f);

    ContentBuilder bad(w.engine, "t.json");
    EXPECT_EQ(bad.BuildTemplate(Json::parse(R"({"components": [{"type": "Eased", "fields": {"curve": [[1, 0], [0, 2]]}}]})"), nullptr), nullptr);
    // Comparing the whole error list also shows that the good build reported nothing. The builder
    // puts the file name and component path in front of the curve's own /1/0, the second key's
    // time.
    EXPECT_EQ(w.Errors(), std::vector<std::string>{"t.json: /components/0/fields/curve/1/0: keys must be in time order"});
}
