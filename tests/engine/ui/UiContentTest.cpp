/*
 * Builds small UI trees from JSON text through ContentBuilder and checks what comes out: working
 * bindings and fields when the content is good, a null root and an exact first log line when it is
 * not. Build is the shared route from text to a live tree. The first test touches a finished menu
 * and reads the calls back from the recorder on its panel; the two table-driven suites splice a
 * JSON fragment into a fixed object.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentBuilder.h"
#include "tests/engine/ui/UiTestWorld.h"

using namespace rc;

namespace {

// A pause button bound in content, the way a scene binds its panel operations.
const char* kMenu = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 0.5}}],
  "children": [
    {"name": "Panel", "components": [{"type": "UiRecorder"}]},
    {"name": "PauseButton",
     "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-200, -200], "offsetMax": [0, 0]}},
       {"type": "Image", "fields": {"color": [1, 1, 1, 0.5], "fillAmount": 0.5}},
       {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Panel", "operation": "Pause"},
                                                 {"target": "Canvas/Panel", "operation": "NoSuchOperation"}]}}
     ]},
    {"name": "Music",
     "components": [{"type": "RectTransform", "fields": {"offsetMin": [-400, -50], "offsetMax": [400, 50]}},
                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0.5, "wholeNumbers": false,
                                                   "onValueChanged": [{"target": "Canvas/Panel", "operation": "Changed"}]}}]},
    {"name": "Title", "components": [{"type": "Text", "fields": {"text": "<b>Level</b> 1", "richText": true, "alignment": "MiddleCenter"}}]}
  ]
})";

// The name menu.json is the prefix the error tables expect in front of each logged path. A tree
// that fails to build comes back as null and is not activated, so callers must check the root
// before using it.
GameObject* Build(Engine& engine, const char* json) {
    ContentBuilder builder(engine, "menu.json");
    GameObject* root = builder.BuildTemplate(Json::parse(json), nullptr);
    if (root) engine.Activate(*root);
    return root;
}

} // namespace

TEST(UiContent, BoundButtonRunsItsOperationOnce) {
    test::UiWorld w;
    GameObject* root = Build(w.engine, kMenu);
    ASSERT_NE(root, nullptr);
    w.Frame();
    GameObject* pause = w.engine.FindPath("Canvas/PauseButton");
    auto* recorder = w.engine.FindPath("Canvas/Panel")->GetComponent<test::UiRecorder>();
    EXPECT_EQ(w.ui->ScreenRect(*pause), (Rect{880, 1720, 200, 200}));
    // fillAmount 0.5 cuts the filled part to half the width, 880 to 980. The tap at x 1000 below
    // lies outside that part but inside the full 200-pixel rectangle, so it shows that touches go
    // by the rectangle and not by the fill.
    EXPECT_EQ(pause->GetComponent<Image>()->FilledRect(*w.ui->ScreenRect(*pause)), (Rect{880, 1720, 100, 200}));
    w.input->PointerDown(0, {1000, 1800});
    w.Frame();
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Pause"}));
    // The value is in the slider's own units. Going from 0.5 to 0.25 is a change, so
    // onValueChanged runs within the call, with no frame in between.
    EXPECT_TRUE(w.ui->Slide(*w.engine.FindPath("Canvas/Music"), 0.25f));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Pause", "Changed"}));
    auto* title = w.engine.FindPath("Canvas/Title")->GetComponent<Text>();
    EXPECT_EQ(title->alignment, TextAlignment::MiddleCenter);
    // The bold tags split the text into two runs, Level in bold and the rest plain.
    EXPECT_EQ(title->Runs().size(), 2u);
    // Test engines report unknown operation names: the second binding's, once.
    ASSERT_EQ(w.log.Captured().size(), 1u);
    EXPECT_EQ(w.log.Captured().front().text, "no operation 'NoSuchOperation' on 'Canvas/Panel'");
    const auto& onClick = pause->GetComponent<Button>()->onClick;
    EXPECT_TRUE(Resolves(onClick[0]));
    EXPECT_FALSE(Resolves(onClick[1])) << "a content check can name the unknown operation";
}

namespace {
// onClick is raw JSON pasted in as the field's value; line is the whole expected log text. Its
// path goes as deep as the fault: the array entry for a missing field, the field itself for a bad
// value.
struct BindingError {
    const char* name;
    const char* onClick;
    const char* line;
};
const BindingError kBindingErrors[] = {
    {"NotAnObject", R"(["Canvas:Pause"])", "menu.json: /components/0/fields/onClick/0: expected {\"target\": object path, \"operation\": name}"},
    {"MissingOperation", R"([{"target": "Canvas"}])", "menu.json: /components/0/fields/onClick/0: missing \"operation\""},
    {"UnknownField", R"([{"target": "Canvas", "operation": "Pause", "args": 1}])", "menu.json: /components/0/fields/onClick/0/args: unknown field"},
    {"BadPath", R"([{"target": "Canvas/Nope", "operation": "Pause"}])", "menu.json: /components/0/fields/onClick/0/target: no object at path 'Canvas/Nope'"},
    {"OperationNotAString", R"([{"target": "Canvas", "operation": 3}])", "menu.json: /components/0/fields/onClick/0/operation: expected a string"},
};

struct AlignmentCase {
    const char* name;
    const char* value;
    const char* line;  // "" when it builds
};
// The values are raw JSON, so a name carries its own quotes. 8 builds as LowerRight, which is why
// both good rows can share one expected result; 9 is already out of range.
const AlignmentCase kAlignments[] = {
    {"ByName", R"("LowerRight")", ""},
    {"ByNumber", "8", ""},
    {"UnknownName", R"("Centre")", "menu.json: /components/0/fields/alignment: unknown alignment 'Centre'"},
    {"OutOfRange", "9", "menu.json: /components/0/fields/alignment: alignment number out of range"},
};
} // namespace

class UiBindingErrors : public ::testing::TestWithParam<BindingError> {};

TEST_P(UiBindingErrors, NameTheFileAndPath) {
    test::UiWorld w;
    // The closing text ends the fields, the component, the component list and the object, so the
    // row's value must be complete JSON by itself.
    std::string json = std::string(R"({"name": "Canvas", "components": [{"type": "Button", "fields": {"onClick": )") + GetParam().onClick + "}}]}";
    EXPECT_EQ(Build(w.engine, json.c_str()), nullptr);
    ASSERT_FALSE(w.log.Captured().empty());
    EXPECT_EQ(w.log.Captured()[0].text, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiBindingErrors, ::testing::ValuesIn(kBindingErrors), [](const auto& info) { return std::string(info.param.name); });

class UiTextAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(UiTextAlignment, NameOrNumber) {
    test::UiWorld w;
    std::string json = std::string(R"({"name": "Label", "components": [{"type": "Text", "fields": {"alignment": )") + GetParam().value + "}}]}";
    GameObject* go = Build(w.engine, json.c_str());
    if (*GetParam().line) {
        EXPECT_EQ(go, nullptr);
        ASSERT_FALSE(w.log.Captured().empty());
        EXPECT_EQ(w.log.Captured()[0].text, GetParam().line);
        return;
    }
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Text>()->alignment, TextAlignment::LowerRight);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiTextAlignment, ::testing::ValuesIn(kAlignments), [](const auto& info) { return std::string(info.param.name); });
