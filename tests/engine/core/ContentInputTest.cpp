// Hostile or unlucky content: every fault is one named error line and nothing is built; no
// input may abort, overflow the stack or slip a nonsense value through.
#include <gtest/gtest.h>

#include "engine/core/ContentBuilder.h"
#include "engine/core/JsonReader.h"
#include "engine/core/SceneManager.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

// A field whose decoder forgets to check the JSON type: the builder must still turn the
// library's exception into an error line.
struct Unchecked {
    std::string text;
};
// Carries the throwing field into a component, so that the exception rises in the middle of
// reading a template's fields.
struct Careless : Behaviour {
    Unchecked label;
};

// Zero times gives an empty string.
std::string Repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// An object tree `levels` children deep.
std::string NestedChildren(int levels) {
    // Two levels give {"children":[{"children":[{}]}]}. Each level costs the parser two
    // containers, an object and an array, so n levels nest 2n + 1 deep in JSON terms.
    return Repeat(R"({"children":[)", levels) + std::string("{}") + Repeat("]}", levels);
}

// Holds strings rather than literals, because the nested documents and their long paths are put
// together at run time.
struct InputCase {
    std::string name;
    std::string json;  // the template file
    std::string line;  // the one error line; {file} stands for the template's file
};

// The start of a line tells which stage refused the file. Faults met while reading the JSON begin
// with "Resources: ", and those found by the builder begin with the file itself. So 1e400, too big
// for a double, fails in the reader, while 1e300 and 1e39 fit a double but not a float (about
// 3.4e38 at most) and fail in the builder. The seed is 2^64 - 1, which fits an unsigned 64-bit
// number but not an int.
std::vector<InputCase> Cases() {
    // Stops just before the type's name, so each case supplies the name, its fields and all the
    // closing brackets.
    const std::string comp = R"({"components":[{"type":)";
    // The two depth cases hit different limits. 70 levels make 141 nested containers, which the
    // parser's 256 allows, so the builder refuses them at its own limit of 64. With 100000 levels
    // the parser stops first: the root plus 128 pairs of array and object is container 257, hence
    // 128 steps in the path.
    return {
        {"NumberBeyondDouble", comp + R"("Rigidbody","fields":{"mass":1e400}}]})",
         "Resources: {file}: /components/0/fields/mass: number overflow parsing '1e400'"},
        {"NumberBeyondDoubleInAVector", R"({"transform":{"position":[0,-1e400,0]}})",
         "Resources: {file}: /transform/position/1: number overflow parsing '-1e400'"},
        {"ChildrenDeeperThanTheParserTakes", NestedChildren(100000),
         std::string("Resources: {file}: ") + Repeat("/children/0", 128) + ": nested deeper than 256 levels"},
        {"ChildrenDeeperThanTheBuilderTakes", NestedChildren(70),
         std::string("{file}: ") + Repeat("/children/0", 64) + "/children: children nested deeper than 64 levels"},
        {"FloatBeyondFloat", comp + R"("Rigidbody","fields":{"mass":1e300}}]})", "{file}: /components/0/fields/mass: number out of range"},
        {"VectorElementBeyondFloat", R"({"transform":{"scale":[1,1,-4e38]}})", "{file}: /transform/scale/2: number out of range"},
        {"UnsignedBeyondInt", comp + R"("ParticleSystem","fields":{"seed":18446744073709551615}}]})",
         "{file}: /components/0/fields/seed: integer out of range"},
        {"OrbitBeyondFloat", comp + R"("FreeLookCamera","fields":{"topRig":{"height":1e39}}}]})",
         "{file}: /components/0/fields/topRig/height: number out of range"},
        {"NegativeMass", comp + R"("Rigidbody","fields":{"mass":-1}}]})", "{file}: /components/0/fields/mass: must be above 0"},
        {"ZeroMass", comp + R"("Rigidbody","fields":{"mass":0}}]})", "{file}: /components/0/fields/mass: must be above 0"},
        {"ZeroRadius", comp + R"("SphereCollider","fields":{"radius":0}}]})", "{file}: /components/0/fields/radius: must be above 0"},
        {"NegativeCapsuleRadius", comp + R"("CapsuleCollider","fields":{"radius":-0.5}}]})",
         "{file}: /components/0/fields/radius: must be above 0"},
        {"NegativeBoxEdge", comp + R"("BoxCollider","fields":{"size":[1,-1,1]}}]})", "{file}: /components/0/fields/size/1: must be at least 0"},
        {"ZeroFieldOfView", comp + R"("Camera","fields":{"fieldOfView":0}}]})",
         "{file}: /components/0/fields/fieldOfView: must be above 0 and below 180"},
        {"StraightFieldOfView", comp + R"("Camera","fields":{"fieldOfView":180}}]})",
         "{file}: /components/0/fields/fieldOfView: must be above 0 and below 180"},
        {"NoLevels", comp + R"("GameManager","fields":{"totalLevels":0}}]})", "{file}: /components/0/fields/totalLevels: must be at least 1 and at most 1000"},
        {"NegativeLevels", comp + R"("GameManager","fields":{"totalLevels":-3}}]})",
         "{file}: /components/0/fields/totalLevels: must be at least 1 and at most 1000"},
        {"NegativeDuration", comp + R"("ParticleSystem","fields":{"duration":-1}}]})", "{file}: /components/0/fields/duration: must be at least 0"},
        {"NegativeLifetime", comp + R"("MeshExplosion","fields":{"lifetime":-2}}]})", "{file}: /components/0/fields/lifetime: must be at least 0"},
        {"VolumeAboveOne", comp + R"("AudioSource","fields":{"volume":1.5}}]})", "{file}: /components/0/fields/volume: must be at least 0 and at most 1"},
        {"DecoderThatThrows", comp + R"("Careless","fields":{"label":3}}]})",
         "{file}: /components/0/fields/label: cannot be read: type must be string, but is number"},
    };
}

class ContentInput : public ::testing::TestWithParam<InputCase> {};

} // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in a namespace
// that encloses its template. It also has to come before the field is registered below, which is
// the first use of the codec for this type.
template <>
struct rc::FieldCodec<Unchecked> {
    // Given the number 3, get<std::string>() throws a type error and nothing is reported through
    // the sink. The caller has to catch it and add the path.
    static void Decode(const Json& v, Unchecked& out, FieldSink&, const std::string&) { out.text = v.get<std::string>(); }
};

TEST_P(ContentInput, OneErrorLineAndNothingBuilt) {
    test::TempDir content;
    content.Write("resources/T.json", GetParam().json);
    test::GameEngine game(content.path());
    // Only Careless is added here; the table's other component types are expected to come with
    // GameEngine.
    game.engine->types().Add<Careless>("Careless").Field("label", &Careless::label);
    size_t before = game.engine->objectCount();
    // Anything logged while the game engine started would upset the count of exactly one line.
    game.log.ClearCaptured();

    EXPECT_EQ(game.engine->Instantiate("T"), nullptr);
    std::string expected = GetParam().line;
    // The 6 is the length of "{file}". Each line in the table must contain that mark, since
    // replace throws when find comes back with npos.
    expected.replace(expected.find("{file}"), 6, (content.path() / "resources/T.json").string());
    ASSERT_EQ(game.log.Captured().size(), 1u) << game.FirstLine();
    EXPECT_EQ(game.log.Captured()[0].level, LogLevel::Error);
    EXPECT_EQ(game.FirstLine(), expected);
    // The frame lets destroyed objects go before they are counted.
    game.engine->Frame(1.0 / 60);
    EXPECT_EQ(game.engine->objectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Core, ContentInput, ::testing::ValuesIn(Cases()), [](const auto& info) { return info.param.name; });

TEST(ContentInputLimits, TheDeepestAcceptedTreesBuild) {
    test::TempDir content;
    // The accepted side of the limit that ChildrenDeeperThanTheBuilderTakes crosses. Taking the
    // constant keeps this at the edge if the limit moves, though the table's 64 and 70 would then
    // need changing by hand.
    content.Write("resources/Deep.json", NestedChildren(ContentBuilder::kMaxChildDepth));
    // Values just inside their ranges: a field of view below 180, a mass barely above 0 and the
    // lowest level count. Drag may be 0 where mass may not.
    content.Write("resources/Range.json", R"({"components":[{"type":"Camera","fields":{"fieldOfView":179.5}},
        {"type":"Rigidbody","fields":{"mass":0.001,"drag":0}},{"type":"GameManager","fields":{"totalLevels":1}}]})");
    test::GameEngine game(content.path());
    game.log.ClearCaptured();
    EXPECT_NE(game.engine->Instantiate("Deep"), nullptr) << game.FirstLine();
    EXPECT_NE(game.engine->Instantiate("Range"), nullptr) << game.FirstLine();
}

TEST(ContentInputLimits, AScenePathFaultNamesTheSceneFileAndKeepsTheOldScene) {
    test::TempDir content;
    content.Write("scenes/Level1.json", R"({"objects":[{"name":"Old"}]})");
    content.Write("scenes/Main Menu.json", R"({"objects":[{"name":"A","transform":{"position":[1e400,0,0]}}]})");
    test::GameEngine game(content.path());
    // Fatal if it fails, since the test is about what happens to a scene that is already loaded.
    ASSERT_TRUE(game.engine->scenes().LoadNow("Level1"));
    game.log.ClearCaptured();
    EXPECT_FALSE(game.engine->scenes().LoadNow("Main Menu"));
    // Searched for rather than compared as the only line, because a failed scene load reports both
    // the fault in the file and the scene that could not be built.
    EXPECT_TRUE(game.log.Contains((content.path() / "scenes/Main Menu.json").string() +
                                  ": /objects/0/transform/position/0: number overflow parsing '1e400'"))
        << game.FirstLine();
    EXPECT_TRUE(game.log.Contains("scene 'Main Menu' cannot be built"));
    // The object from Level1 is still found, so a failed load must not tear down the running scene
    // first.
    EXPECT_NE(game.engine->FindPath("Old"), nullptr);
}

// The text is a std::string so that the two depth cases can be generated.
struct ReaderCase {
    const char* name;
    std::string text;
    std::string error;  // empty: parses
};

class JsonReaderPaths : public ::testing::TestWithParam<ReaderCase> {};

// Success and an error text exclude each other: a document comes back exactly when the error is
// empty.
TEST_P(JsonReaderPaths, NameWhereReadingStopped) {
    std::string error;
    auto doc = JsonReader::Parse(GetParam().text, error);
    EXPECT_EQ(doc.has_value(), GetParam().error.empty());
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Core, JsonReaderPaths,
    ::testing::Values(ReaderCase{"Plain", R"({"a":[1,{"b":2}]})", ""},
                      ReaderCase{"AtTheTop", "1e999", "/: number overflow parsing '1e999'"},
                      ReaderCase{"InAnArrayAfterObjects", R"({"a":[{},{"x":1},2e400]})", "/a/2: number overflow parsing '2e400'"},
                      ReaderCase{"KeysEscapedAsPointers", R"({"a/b":{"c~d":1e500}})", "/a~1b/c~0d: number overflow parsing '1e500'"},
                      ReaderCase{"JustDeepEnough", Repeat("[", 256) + Repeat("]", 256), ""},
                      ReaderCase{"OneTooDeep", Repeat("[", 257) + Repeat("]", 257), std::string("/") + Repeat("0/", 255) + "0: nested deeper than 256 levels"},
                      ReaderCase{"Syntax", "{\"a\":\n[}", "malformed JSON: parse error at line 2, column 2: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentInputLimits, ASettingsReaderThatThrowsCostsItsSettingsOnly) {
    test::TempDir content;
    content.Write("scenes/Level1.json", R"({"objects":[{"name":"A"}],"settings":{"fog":"thick"}})");
    test::GameEngine game(content.path());
    // The scene's fog is a string, so get<double>() throws inside the callback. The scene manager
    // must catch that and still finish the load, leaving object A in place.
    game.engine->scenes().OnSceneSettings([](const SceneInfo&, const Json& settings) { (void)settings.at("fog").get<double>(); });
    game.log.ClearCaptured();
    EXPECT_TRUE(game.engine->scenes().LoadNow("Level1"));
    EXPECT_NE(game.engine->FindPath("A"), nullptr);
    EXPECT_EQ(game.FirstLine(), (content.path() / "scenes/Level1.json").string() +
                                    ": /settings: cannot be read: type must be number, but is string");
}

TEST(ContentInputLimits, ALoaderThatThrowsIsOneErrorLineAndNoResource) {
    struct Settings {};
    test::TempDir content;
    content.Write("resources/Odd.json", R"({"kind":"settings"})");
    test::GameEngine game(content.path());
    // The loader is registered for a type local to this test, and Load<Settings> below reaches it
    // through that type and the .json extension.
    game.engine->resources().RegisterLoader<Settings>(
        {".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const Settings> {
            auto doc = Resources::ReadJson(file, error);
            // A file that cannot be read or parsed ends here with the reason in error. Odd.json
            // parses, so this test goes on to the throwing lookup.
            if (!doc) return nullptr;
            (void)doc->at("speed");  // a loader that forgot to check
            // Not reached in this test: at() throws for the missing key, and the resource system
            // turns that into the error line and a null result.
            return std::make_shared<Settings>();
        });
    game.log.ClearCaptured();
    EXPECT_EQ(game.engine->resources().Load<Settings>("Odd"), nullptr);
    EXPECT_EQ(game.FirstLine(), "Resources: " + (content.path() / "resources/Odd.json").string() + ": cannot be loaded: key 'speed' not found");
}
