/*
 * Runs the real program on content folders and judges it by its exit code and the lines it prints.
 * The shipped content and a small fixture must pass the check. Each broken case then copies the
 * fixture to a temporary folder, puts one fault into the copy and expects exit code 1 with an
 * error line naming the file, the place in it and the fault. Two further tests compare the check
 * with scenario and play runs on the same bad content, so that the modes' different treatment of a
 * fault stays fixed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using rc::test::RunProgram;

// The folder comes from a macro the build defines. Tests that need a fault work on a copy, so the
// fixture itself stays unchanged between tests.
const fs::path kFixture = fs::path(ROLLCOURSE_TEST_FIXTURES) / "check-content";

// Compares whole lines rather than searching for a substring, so a message with extra text before
// or after the expected one does not pass.
bool HasLine(const std::string& out, const std::string& line) {
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

// Reads in binary so that the bytes an edit does not touch are written back as they were. A file
// that cannot be opened gives an empty string, which the caller's search for the row's text then
// turns into a failure.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One fault put into a copy of the fixture content: the first `from` in `file` becomes `to`
// (no `to`: the file is deleted; an empty `from`: a new file of text `to`).
struct BrokenContent {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores; it must also be unique among the rows.
    const char* name;
    const char* file;
    // Not used when the file is deleted; those rows hold a mere "x". It must not be empty beside a
    // `to` unless a new file is meant.
    const char* from;
    std::optional<const char*> to;
    const char* line;  // after "error: <content folder>/"
};

class ContentCheckOfBrokenCopies : public testing::TestWithParam<BrokenContent> {};

} // namespace

// Without --content the program checks its default content. The output is searched for "error:" as
// well as testing the exit code, so an error line printed by a run that still exits 0 fails too.
TEST(ContentCheck, ShippedContentHasNoFaults) {
    rc::test::ProgramResult r = RunProgram("--check-content");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("info: content check of "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("; no faults\n"), std::string::npos) << r.out;
}

// The baseline of the broken copies: since the untouched fixture has no faults, what they report
// comes from their edit. The counts are exact, so adding a scene, template or resource to the
// fixture means changing this line.
TEST(ContentCheck, TheFixtureIsClean) {
    rc::test::ProgramResult r = RunProgram("--check-content --content " + rc::test::Quote(kFixture));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(HasLine(r.out, "info: content check of " + kFixture.string() + ": 5 scenes, 1 templates, 6 other resources; no faults"))
        << r.out;
}

TEST_P(ContentCheckOfBrokenCopies, NamesTheFaultAndExitsOne) {
    const BrokenContent& row = GetParam();
    rc::test::TempDir content;
    fs::copy(kFixture, content.path(), fs::copy_options::recursive);
    const fs::path file = content.path() / row.file;
    // The empty `from` has to be taken first: find("") matches at position 0, so the replacing
    // branch would put the text at the front of a file instead of making a new one.
    if (row.to && std::string(row.from).empty()) {
        std::ofstream(file, std::ios::binary) << *row.to;
    } else if (row.to) {
        std::string text = Read(file);
        size_t at = text.find(row.from);
        // If the fixture's text has changed so that the row no longer matches, the test stops here
        // and names the missing text, rather than checking an unbroken copy.
        ASSERT_NE(at, std::string::npos) << row.from;
        // Replaces the first match only. A row whose text occurs several times in the file depends
        // on the order of the fixture's objects.
        text.replace(at, std::string(row.from).size(), *row.to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    } else {
        // remove returns false for a file that was not there, so a row with a wrong path fails
        // instead of deleting nothing.
        ASSERT_TRUE(fs::remove(file));
    }
    rc::test::ProgramResult r = RunProgram("--check-content --content " + rc::test::Quote(content.path()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Asks only that the expected line is among the output; further error lines caused by the same
    // edit are allowed.
    EXPECT_TRUE(HasLine(r.out, "error: " + content.path().string() + "/" + row.line)) << r.out;
}

// The place after the file name is a path into the JSON with indices from 0:
// /objects/0/children/0/components/2 is the third component of the first object's first child. A
// misspelt operation in an animation or timeline is reported at the scene component that plays it,
// because its target is only known there, while a fault within a template or material is reported
// in its own file. Moving objects or components in the fixture changes these paths.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheckOfBrokenCopies,
    testing::Values(
        BrokenContent{"MisspeltOperation", "scenes/Menu.json", "\"operation\": \"Load\"", "\"operation\": \"Laod\"",
                      "scenes/Menu.json: /objects/0/children/0/components/2/fields/onClick/0/operation: no operation 'Laod' on 'Loader'"},
        BrokenContent{"MissingTarget", "scenes/Menu.json", "\"target\": \"Loader\"", "\"target\": \"Loadr\"",
                      "scenes/Menu.json: /objects/0/children/0/components/2/fields/onClick/0/target: no object at path 'Loadr'"},
        BrokenContent{"MissingResource", "resources/Sounds/Beep.json", "x", std::nullopt,
                      "scenes/Menu.json: /objects/1/components/2/fields/clip: no resource at 'Sounds/Beep'"},
        BrokenContent{"BrokenSpawnedTemplate", "resources/Effects/Puff.json", "ParticleSystem", "ParticleSystm",
                      "resources/Effects/Puff.json: /components/0/type: unknown component type 'ParticleSystm'"},
        BrokenContent{"MisspeltListener", "scenes/Menu.json", "\"deathtext\"", "\"deathtxt\"",
                      "scenes/Menu.json: /objects/2/components/1/fields/listeners/0: no operation 'deathtxt' on TriiggerEvent"},
        BrokenContent{"MisspeltAnimationEvent", "resources/Anims/Blink.json", "\"Load\"", "\"Lod\"",
                      "scenes/Menu.json: /objects/1/components/1/fields/controller: event of state 'Show' in 'Anims/Blink': no operation "
                      "'Lod' on 'Loader'"},
        BrokenContent{"MisspeltTimelineSignal", "resources/Anims/Intro.json", "\"Load\"", "\"Lod\"",
                      "scenes/Menu.json: /objects/1/components/3/fields/playableAsset: track 0 of 'Anims/Intro': no operation 'Lod' on "
                      "'Loader'"},
        BrokenContent{"MissingTimelineTarget", "resources/Anims/Intro.json", "\"target\": \"\"", "\"target\": \"Lamp\"",
                      "scenes/Menu.json: /objects/1/components/3/fields/playableAsset: track 0 of 'Anims/Intro': no object at path 'Lamp'"},
        BrokenContent{"UnknownResourceKind", "resources/Skies/Plain.json", "\"material\"", "\"materal\"",
                      "resources/Skies/Plain.json: /kind: unknown resource kind 'materal'"},
        BrokenContent{"MissingTexture", "resources/Skies/Plain.json", "\"material\"", "\"material\", \"texture\": \"Textures/Clouds\"",
                      "resources/Skies/Plain.json: /texture: 'Textures/Clouds': no resource at 'Textures/Clouds'"},
        BrokenContent{"MissingSkybox", "resources/Skies/Plain.json", "x", std::nullopt,
                      "scenes/Menu.json: /settings/skybox: no resource at 'Skies/Plain'"},
        BrokenContent{"MissingSprite", "scenes/Menu.json", "{\"type\": \"Image\"}", "{\"type\": \"Image\", \"fields\": {\"sprite\": \"Icons/Play\"}}",
                      "scenes/Menu.json: /objects/0/children/0/components/1/fields/sprite: no resource at 'Icons/Play'"},
        BrokenContent{"MissingFont", "scenes/Menu.json", "{\"type\": \"Image\"}",
                      "{\"type\": \"Image\"}, {\"type\": \"Text\", \"fields\": {\"text\": \"Go\", \"font\": \"Fonts/Heavy\"}}",
                      "scenes/Menu.json: /objects/0/children/0/components/2/fields/font: no resource at 'Fonts/Heavy'"},
        BrokenContent{"UnknownMesh", "resources/Effects/Puff.json", "{\"type\": \"ParticleSystem\"",
                      "{\"type\": \"MeshRenderer\", \"fields\": {\"mesh\": \"Shapes/Blob\"}}, {\"type\": \"ParticleSystem\"",
                      "resources/Effects/Puff.json: /components/0/fields/mesh: unknown mesh 'Shapes/Blob'"},
        BrokenContent{"FileOfNoResourceType", "resources/Spark.jsn", "", "{}", "resources/Spark.jsn: /: no resource type is read from '.jsn' files"},
        BrokenContent{"MissingBuildListScene", "scenes/Level1.json", "x", std::nullopt,
                      "scenes/Level1.json: /: scene 'Level1' of the build list has no file"},
        BrokenContent{"MissingRegularFace", "resources/Fonts/DejaVuSans.ttf", "x", std::nullopt,
                      "resources/Fonts/DejaVuSans.ttf: /: the window's font 'Fonts/DejaVuSans' is missing"},
        BrokenContent{"MissingBoldFace", "resources/Fonts/DejaVuSans-Bold.ttf", "x", std::nullopt,
                      "resources/Fonts/DejaVuSans-Bold.ttf: /: the window's font 'Fonts/DejaVuSans-Bold' is missing"},
        BrokenContent{"BrokenAdProfile", "ads/quiet.json", "notRequired", "maybe",
                      "ads/quiet.json: /consent/outcome: expected notRequired, obtained, declined or error, saw 'maybe'"}),
    [](const testing::TestParamInfo<BrokenContent>& info) { return std::string(info.param.name); });

// One misspelt operation, 'Lod', seen in three modes: a scenario that presses the button logs it
// once, the content check reports it with its place, and a plain headless run that presses nothing
// prints no error.
TEST(UnknownOperations, ScenariosLogThemAndPlayStaysSilent) {
    rc::test::TempDir content, data;
    // The button's target exists and carries a SceneLoader, so the fault is the operation's name
    // alone. Button is the third component of "Go", hence components/2 in the check's line below.
    // Its rectangle is 400 by 200 around the canvas's middle.
    content.Write("scenes/Level1.json", R"({"objects": [
 {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                                   {"type": "SceneLoader", "fields": {"sceneName": "Level1"}}],
  "children": [{"name": "Go", "components": [
   {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-200, -100], "offsetMax": [200, 100]}},
   {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "Canvas", "operation": "Lod"}]}}]}]}]})");
    // Two presses, so that a message logged per press would show up twice. The scenario expects
    // the message itself, and so ends with exit code 0 although an error was logged.
    content.Write("scenario.json", R"({"scene": "Level1", "steps": [
 {"frames": 2}, {"press": "Canvas/Go"}, {"press": "Canvas/Go"},
 {"expect": {"log": "no operation 'Lod' on 'Canvas'"}}]})");
    const std::string where = " --content " + rc::test::Quote(content.path()) + " --data-dir " + rc::test::Quote(data.path());

    rc::test::ProgramResult scenario = RunProgram("--scenario " + rc::test::Quote(content.path() / "scenario.json") + where);
    EXPECT_EQ(scenario.exitCode, 0) << scenario.out;
    const std::string line = "error: no operation 'Lod' on 'Canvas'\n";
    size_t first = scenario.out.find(line);
    ASSERT_NE(first, std::string::npos) << scenario.out;
    // Searching from one past the first match finds any second copy of the line.
    EXPECT_EQ(scenario.out.find(line, first + 1), std::string::npos) << "once per name\n" << scenario.out;

    rc::test::ProgramResult check = RunProgram("--check-content" + where);
    EXPECT_EQ(check.exitCode, 1) << check.out;
    // Starts at "/scenes" and is searched for as a substring, leaving out the temporary folder in
    // front of it.
    EXPECT_NE(check.out.find("/scenes/Level1.json: /objects/0/children/0/components/2/fields/onClick/0/operation: no operation 'Lod' on "
                             "'Canvas'\n"),
              std::string::npos)
        << check.out;

    rc::test::ProgramResult play = RunProgram("--headless --frames 5" + where);
    EXPECT_EQ(play.exitCode, 0) << play.out;
    EXPECT_EQ(play.out.find("error:"), std::string::npos) << play.out;
}

// A scene file that is a FIFO: the check passed it over, and loading it blocked for ever.
TEST(ContentCheck, ABuildListSceneThatIsNoFileIsAFaultAndPlayEndsWithALine) {
    rc::test::TempDir content;
    fs::copy(kFixture, content.path(), fs::copy_options::recursive);
    const fs::path scene = content.path() / "scenes/Level1.json";
    // The old file has to go first, since mkfifo fails on a path that exists.
    ASSERT_TRUE(fs::remove(scene));
    // Opening a FIFO for reading waits until someone opens it for writing, which nothing here
    // does. A program that opens the scene without looking at its kind would therefore hang this
    // test rather than fail it.
    ASSERT_EQ(::mkfifo(scene.c_str(), 0600), 0);
    const std::string where = " --content " + rc::test::Quote(content.path());
    rc::test::ProgramResult check = RunProgram("--check-content" + where);
    EXPECT_EQ(check.exitCode, 1) << check.out;
    EXPECT_TRUE(HasLine(check.out, "error: " + scene.string() + ": /: scene 'Level1' of the build list is not a regular file")) << check.out;
    // Names the scene so that play has to load the FIFO, whatever scene it would start with
    // otherwise.
    rc::test::ProgramResult play = RunProgram("--headless --frames 5 --scene Level1" + where);
    EXPECT_EQ(play.exitCode, 1) << play.out;
    EXPECT_TRUE(HasLine(play.out, "error: " + scene.string() + ": not a regular file")) << play.out;
}

namespace {
// A sliced frame: a picture and its sidecar; nothing in the scenes uses it.
struct SpriteSidecarCheck {
    const char* name;
    const char* sidecar;
    // Must be "" and not null for a clean row, as the test makes a std::string of it.
    const char* line;  // the one error line after "error: <content folder>/"; empty: clean
};

class ContentCheckOfSpriteSidecars : public testing::TestWithParam<SpriteSidecarCheck> {};
} // namespace

// Unlike the broken copies above, this counts the error lines, so a fault reported a second time,
// say once for the picture and once for its sidecar, fails.
TEST_P(ContentCheckOfSpriteSidecars, ReportsEachFaultOnce) {
    const SpriteSidecarCheck& row = GetParam();
    rc::test::TempDir content;
    fs::copy(kFixture, content.path(), fs::copy_options::recursive);
    fs::create_directories(content.path() / "resources/Sprites");
    std::string error;
    // A white 16 by 16 picture at four bytes a pixel, 1024 bytes in all. Its width is what the
    // sidecar's border is measured against.
    ASSERT_TRUE(rc::PngWriter::Write(content.path() / "resources/Sprites/Frame.png", 16, 16, std::vector<uint8_t>(16 * 16 * 4, 255), error))
        << error;
    content.Write("resources/Sprites/Frame.json", row.sidecar);
    rc::test::ProgramResult r = RunProgram("--check-content --content " + rc::test::Quote(content.path()));
    const std::string line = row.line;
    EXPECT_EQ(r.exitCode, line.empty() ? 0 : 1) << r.out;
    size_t errors = 0;
    // Each search starts one past the last match, so the loop moves on and ends at npos.
    for (size_t at = r.out.find("error: "); at != std::string::npos; at = r.out.find("error: ", at + 1)) ++errors;
    EXPECT_EQ(errors, line.empty() ? 0u : 1u) << r.out;
    if (!line.empty()) {
        EXPECT_TRUE(HasLine(r.out, "error: " + content.path().string() + "/" + line)) << r.out;
    }
}

// Entries 0 and 2 of a border are the left and right sides: 10 + 10 = 20 exceeds the 16 pixels of
// width, while the other two, 4 + 4 = 8, fit the height and add no second error. The negative side
// is entry 1, hence /border/1.
INSTANTIATE_TEST_SUITE_P(
    Sidecars, ContentCheckOfSpriteSidecars,
    testing::Values(SpriteSidecarCheck{"Sound", R"({"kind": "sprite", "border": [4, 4, 4, 4]})", ""},
                    SpriteSidecarCheck{"NegativeSide", R"({"kind": "sprite", "border": [4, -4, 4, 4]})",
                                       "resources/Sprites/Frame.json: /border/1: expected a number of at least 0"},
                    SpriteSidecarCheck{"WiderThanThePicture", R"({"kind": "sprite", "border": [10, 4, 10, 4]})",
                                       "resources/Sprites/Frame.json: /border: left and right (20 pixels) exceed the width of 16"}),
    [](const testing::TestParamInfo<SpriteSidecarCheck>& info) { return std::string(info.param.name); });
