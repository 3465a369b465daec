/*
 * Feeds faulty object templates to ContentBuilder and to the resource loader, pins the error line
 * each one logs, then checks that a sound template resolves its references and applies its fields.
 * Each test writes its content into a temporary folder and starts an engine on it with a capturing
 * log. Component types have to be registered before a template that names them is built. The
 * table's tests hand the builder a parsed document and a fixed file name, so their expected lines
 * can be compared whole.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentBuilder.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

// One field for each kind of value the cases need: integer, number, vector, object reference,
// component reference and a list of resources.
struct Target : Behaviour {
    int Life = 3;
    float speed = 1;
    Vec3 offset{0};
    Ref<GameObject> other;
    Ref<Target> peer;
    std::vector<std::shared_ptr<const Prefab>> templates;
};
// Fills index 0 of a component list in IntegerExpected, so that the faulty Target sits at index 1
// and the path must count past a sound component.
struct Plain : Behaviour {};

// The strings given here are the names the JSON uses and the error lines repeat. A type left out
// would fail as an unknown component type before its fields were looked at.
void RegisterTestTypes(TypeRegistry& t) {
    t.Add<Target>("Target")
        .Field("Life", &Target::Life)
        .Field("speed", &Target::speed)
        .Field("offset", &Target::offset)
        .Field("other", &Target::other)
        .Field("peer", &Target::peer)
        .Field("templates", &Target::templates);
    t.Add<Plain>("Plain");
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct ErrorCase {
    const char* name;
    const char* json;
    const char* line;  // the one error line expected
};

} // namespace

class ContentErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ContentErrors, OneLineNamingFileAndPathAndNothingBuilt) {
    test::TempDir dir;
    // Lets the first entry of MissingResource resolve, which puts the error at templates/1 rather
    // than templates/0.
    dir.Write("resources/Levels/Level1.json", R"({"name": "L1"})");
    dir.Write("resources/Skyboxes/Day.json", R"({"kind": "material"})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    RegisterTestTypes(engine.types());
    // Taken after the engine is up and before the build, so that later only objects left over from
    // the template can make a difference.
    size_t before = engine.objectCount();

    Json doc = Json::parse(GetParam().json);
    // No such file is written here. The document is passed in already parsed, and this name shows
    // up as the prefix of the error line.
    ContentBuilder builder(engine, "content/resources/Levels/Level3.json");
    GameObject* root = builder.BuildTemplate(doc, nullptr);
    EXPECT_EQ(root, nullptr);
    // A fatal check, because the lines below read entry 0 of the log.
    ASSERT_EQ(log.Captured().size(), 1u) << (log.Captured().empty() ? "" : log.Captured()[0].text);
    EXPECT_EQ(log.Captured()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Captured()[0].text, GetParam().line);
    // Destroyed objects give up their memory at the end of a frame, so the count is compared after
    // one has run.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.objectCount(), before) << "a faulty template leaves nothing behind";
}

// Joined to the literal that follows it by the compiler. It has to match the file name given to
// the builder in the test above.
#define F "content/resources/Levels/Level3.json: "
// Paths count from zero: in IntegerExpected the second child's second component gives
// /children/1/components/1. Reference paths start with the name of the template's root, as in
// 'Root/Kid'. That object exists, but a Ref<Target> field also needs a Target on it, so the line
// differs from the one for a path that leads nowhere.
INSTANTIATE_TEST_SUITE_P(
    Core, ContentErrors,
    ::testing::Values(
        ErrorCase{"UnknownType", R"({"name":"a","components":[{"type":"Nope"}]})", F "/components/0/type: unknown component type 'Nope'"},
        ErrorCase{"UnknownField", R"({"components":[{"type":"Target","fields":{"Lives":3}}]})", F "/components/0/fields/Lives: unknown field of Target"},
        ErrorCase{"IntegerExpected", R"({"children":[{},{"components":[{"type":"Plain"},{"type":"Target","fields":{"Life":"three"}}]}]})",
                  F "/children/1/components/1/fields/Life: expected an integer"},
        ErrorCase{"FloatForInteger", R"({"components":[{"type":"Target","fields":{"Life":2.5}}]})", F "/components/0/fields/Life: expected an integer"},
        ErrorCase{"NumberExpected", R"({"components":[{"type":"Target","fields":{"speed":true}}]})", F "/components/0/fields/speed: expected a number"},
        ErrorCase{"ShortVector", R"({"components":[{"type":"Target","fields":{"offset":[1,2]}}]})", F "/components/0/fields/offset: expected an array of 3 numbers"},
        ErrorCase{"VectorElement", R"({"transform":{"position":[0,"x",0]}})", F "/transform/position/1: expected a number"},
        ErrorCase{"BrokenPath", R"({"name":"Root","components":[{"type":"Target","fields":{"other":"Root/Missing"}}]})",
                  F "/components/0/fields/other: no object at path 'Root/Missing'"},
        ErrorCase{"MissingComponentOnPath", R"({"name":"Root","children":[{"name":"Kid"}],"components":[{"type":"Target","fields":{"peer":"Root/Kid"}}]})",
                  F "/components/0/fields/peer: object 'Root/Kid' has no Target"},
        ErrorCase{"MissingResource", R"({"components":[{"type":"Target","fields":{"templates":["Levels/Level1","Levels/Level9"]}}]})",
                  F "/components/0/fields/templates/1: no resource at 'Levels/Level9'"},
        ErrorCase{"EscapingResourcePath", R"({"components":[{"type":"Target","fields":{"templates":["../secret"]}}]})",
                  F "/components/0/fields/templates/0: not a resource path: '../secret'"},
        ErrorCase{"UnknownObjectKey", R"({"name":"a","compnents":[]})", F "/compnents: unknown key"},
        ErrorCase{"BadLayer", R"({"layer":40})", F "/layer: layer must be 0 to 31"},
        ErrorCase{"ChildNotObject", R"({"children":[3]})", F "/children/0: expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef F

// Cases whose line depends on the temp folder are checked by substring here.
TEST(ContentErrorsMore, ResourceOfAnotherKindIsNotATemplate) {
    test::TempDir dir;
    dir.Write("resources/Skyboxes/Day.json", R"({"kind": "material"})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    RegisterTestTypes(engine.types());
    ContentBuilder builder(engine, "x.json");
    EXPECT_EQ(builder.BuildTemplate(Json::parse(R"({"components":[{"type":"Target","fields":{"templates":["Skyboxes/Day"]}}]})"), nullptr), nullptr);
    ASSERT_EQ(log.Captured().size(), 1u);
    // The text between the two checked parts holds the temporary folder, so the start and the end
    // are looked for separately.
    EXPECT_NE(log.Captured()[0].text.find("x.json: /components/0/fields/templates/0: "), std::string::npos);
    EXPECT_NE(log.Captured()[0].text.find("Day.json: not an object template"), std::string::npos);
}

TEST(ContentErrorsMore, MalformedJsonAndMissingResourceAreOneErrorLine) {
    test::TempDir dir;
    dir.Write("resources/Broken.json", "{\"name\": \"a\",\n \"children\": [}");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    EXPECT_EQ(engine.resources().Load<Prefab>("Broken"), nullptr);
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_NE(log.Captured()[0].text.find("Broken.json: malformed JSON: "), std::string::npos);
    EXPECT_NE(log.Captured()[0].text.find("line 2"), std::string::npos) << log.Captured()[0].text;
    // Drops the first fault's line, so that the next count of one belongs to the second fault
    // alone.
    log.ClearCaptured();
    EXPECT_EQ(engine.Instantiate("Levels/Level7"), nullptr);
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].text, "Resources: no resource at 'Levels/Level7'");
}

TEST(ContentErrorsMore, ReferencesResolveInAnyOrderAndFieldsApply) {
    test::TempDir dir;
    // The root's component names B and C, which stand later in the document, so its references can
    // resolve only once the whole tree is known.
    dir.Write("resources/T.json", R"({"name":"Root","components":[{"type":"Target","fields":{"Life":5,"offset":[1,2,3],
        "other":"Root/B/C","peer":"Root/B"}}],"children":[{"name":"B","active":false,"components":[{"type":"Target","enabled":false}],
        "children":[{"name":"C","tag":"myball","layer":3,"transform":{"position":[0,1,0],"rotation":[0,90,0]}}]}]})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    RegisterTestTypes(engine.types());
    GameObject* root = engine.Instantiate("T");
    ASSERT_NE(root, nullptr) << (log.Captured().empty() ? "" : log.Captured()[0].text);
    auto* t = root->GetComponent<Target>();
    EXPECT_EQ(t->Life, 5);
    EXPECT_EQ(t->offset, Vec3(1, 2, 3));
    ASSERT_TRUE(t->other);
    EXPECT_EQ(t->other->name, "C");
    EXPECT_EQ(t->other->tag, "myball");
    EXPECT_EQ(t->other->layer, 3);
    // C is not switched off itself; its parent B is. References must reach inactive objects, and
    // disabled components as well, as the peer check shows.
    EXPECT_FALSE(t->other->activeInHierarchy());
    ASSERT_TRUE(t->peer);
    EXPECT_FALSE(t->peer->enabled());
    // A turn of 90 degrees about y points forward along +x. The tolerance covers float rounding.
    EXPECT_NEAR(t->other->transform().forward().x, 1.f, 1e-5f);
}
