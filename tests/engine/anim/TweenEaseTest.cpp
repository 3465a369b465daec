/*
 * Checks the easing curves at their ends and middle, the conversion between easings and names, and
 * how an easing field is read from content JSON. One table row per easing feeds the curve and name
 * tests, and a second table feeds the content tests. Unknown names are treated in two ways:
 * EaseFromName logs an error and goes on with Linear, while ContentBuilder refuses to build the
 * object.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/ContentBuilder.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float half;  // the value at t = 0.5
};

const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.5f},
    {"InSine", Ease::InSine, 0.29289322f},
    {"OutSine", Ease::OutSine, 0.70710678f},
    {"InOutSine", Ease::InOutSine, 0.5f},
    {"InQuad", Ease::InQuad, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.5f},
    {"InCubic", Ease::InCubic, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.5f},
    {"InBack", Ease::InBack, -0.0876975f},
    {"OutBack", Ease::OutBack, 1.0876975f},
    {"InOutBack", Ease::InOutBack, 0.5f},
    {"InElastic", Ease::InElastic, -0.015625f},
    {"OutElastic", Ease::OutElastic, 1.015625f},
    {"InBounce", Ease::InBounce, 0.234375f},
    {"OutBounce", Ease::OutBounce, 0.765625f},
    {"InOutBounce", Ease::InOutBounce, 0.5f},
};

} // namespace

class Easing : public ::testing::TestWithParam<EaseCase> {};

// The comparison is exact, with no tolerance, so that a finished tween can land on its target.
// Clamping applies to the input: the overshooting curves also give exactly 0 and 1 outside the
// range.
TEST_P(Easing, StartsAtZeroEndsAtOneExactly) {
    EXPECT_EQ(Evaluate(GetParam().ease, 0), 0.f);
    EXPECT_EQ(Evaluate(GetParam().ease, 1), 1.f);
    EXPECT_EQ(Evaluate(GetParam().ease, -0.5f), 0.f) << "clamped below";
    EXPECT_EQ(Evaluate(GetParam().ease, 7), 1.f) << "clamped above";
}

TEST_P(Easing, HalfwayValue) { EXPECT_NEAR(Evaluate(GetParam().ease, 0.5f), GetParam().half, 1e-5f); }

TEST_P(Easing, NameRoundTrips) {
    EXPECT_EQ(EaseName(GetParam().ease), GetParam().name);
    EXPECT_EQ(ParseEase(GetParam().name), GetParam().ease);
}

// The row name becomes part of the test name, so it must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Tween, Easing, ::testing::ValuesIn(kEases), [](const auto& info) { return std::string(info.param.name); });

TEST(EaseNames, UnknownNameIsLinearWithOneErrorLine) {
    Log log;
    log.SetCapture(true);
    EXPECT_EQ(EaseFromName("OutWobble", log), Ease::Linear);
    EXPECT_EQ(EaseFromName("outquad", log), Ease::Linear) << "names are exact";
    EXPECT_EQ(EaseFromName("OutQuad", log), Ease::OutQuad);
    // Three calls but two lines, since the valid name logs nothing. The assertion also guards the
    // indexing below.
    ASSERT_EQ(log.Captured().size(), 2u);
    EXPECT_EQ(log.Captured()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Captured()[0].text, "unknown easing 'OutWobble', using Linear");
}

namespace {
// A component with nothing but an easing field, registered under its own name so that content can
// set it.
struct Eased : Behaviour {
    Ease ease = Ease::Linear;
};

struct EaseContentCase {
    const char* name;
    const char* value;
    Ease expected;
    const char* error;  // "" when it builds
};

// The value is raw JSON text, so names carry their own quotes. Number 5 is OutQuad, counting the
// easings from 0 in the order of the table above; with 18 easings, 18 is the first number out of
// range.
const EaseContentCase kEaseContent[] = {
    {"ByName", R"("OutBack")", Ease::OutBack, ""},
    {"ByNumber", "5", Ease::OutQuad, ""},
    {"UnknownName", R"("Wobble")", Ease::Linear, "t.json: /components/0/fields/ease: unknown easing 'Wobble'"},
    {"NumberOutOfRange", "18", Ease::Linear, "t.json: /components/0/fields/ease: easing number out of range"},
    {"WrongType", "true", Ease::Linear, "t.json: /components/0/fields/ease: expected an easing name"},
};
} // namespace

class EaseContent : public ::testing::TestWithParam<EaseContentCase> {};

TEST_P(EaseContent, DecodesNameOrNumber) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    engine.types().Add<Eased>("Eased").Field("ease", &Eased::ease);
    // The value is spliced in as it stands; the ByNumber row gives
    // {"components":[{"type":"Eased","fields":{"ease":5}}]}.
    Json doc = Json::parse(std::string(R"({"components":[{"type":"Eased","fields":{"ease":)") + GetParam().value + "}}]}");
    ContentBuilder builder(engine, "t.json");
    GameObject* go = builder.BuildTemplate(doc, nullptr);
    if (*GetParam().error) {
        EXPECT_EQ(go, nullptr);
        ASSERT_FALSE(log.Captured().empty());
        EXPECT_EQ(log.Captured()[0].text, GetParam().error);
        // A failed build has no object to look at, so the expected easing of such a row is not
        // compared.
        return;
    }
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Eased>()->ease, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tween, EaseContent, ::testing::ValuesIn(kEaseContent), [](const auto& info) { return std::string(info.param.name); });
