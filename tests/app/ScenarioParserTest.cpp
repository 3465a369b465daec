/*
 * Checks both halves of loading a scenario: ReadScenarioFile, which turns a path into text or an
 * error, and ParseScenario, which turns text into typed steps or a list of faults. Faults carry a
 * step number, and FormatFault makes the printed line from them. Broken texts and refused files
 * are tables with the exact message expected; good texts are checked by taking each step out of
 * its variant, where std::get throws if the parser chose another type. The two halves are tested
 * apart, so text read from a file is not parsed here.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <string>
#include <variant>

#include "app/ScenarioParser.h"
#include "tests/support/TestEngine.h"

namespace app {
namespace {

// Puts every fault on a line of its own, in the parser's order, and gives an empty string when
// there are none. Comparing the whole result therefore catches an extra fault as well as a wrong
// one. It also serves as the message when a text that should parse does not.
std::string Faults(const ParsedScenario& p) {
    std::string s;
    for (const auto& f : p.faults) s += FormatFault(f) + "\n";
    return s;
}

// A file with one broken thing in it, and the one line that names it.
struct BrokenCase {
    // Used as the test's name, so it must be unique in the table and made of letters, digits and
    // underscores.
    const char* name;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
    const char* text;
    // The full line without its line break, which the test adds.
    const char* line;
};

class BrokenScenario : public ::testing::TestWithParam<BrokenCase> {};

// The comparison covers the complete list of faults, so a row's text may have only one thing
// wrong; a second fault would add a line and fail the case.
TEST_P(BrokenScenario, NamesTheStepAndTheFault) {
    ParsedScenario p = ParseScenario(GetParam().text);
    EXPECT_EQ(Faults(p), std::string(GetParam().line) + "\n");
}

// Steps count from 1, and step 0 stands for a fault outside any step, such as a bad top-level key
// or malformed JSON. In TooMuchTimeInAll each step is within its own limit and only the sum is too
// large: at 60 frames a second, the rate at which 216000 frames make 3600 s, it runs 3000 + 500 +
// 200 = 3700 s, so step 3 crosses the limit. StoreIntBeyondInt32 uses 2^32, which would turn into
// 0 if cut to 32 bits. Rows that quote json.exception hold the JSON library's own wording and
// depend on it.
const BrokenCase kBroken[] = {
    // Keys that a step needs and that the runner once read unchecked.
    {"ExpectWithoutEquals", R"({"steps":[{"frames":1},{"expect":{"text":"Canvas/T"}}]})",
     R"(scenario: step 2: a "text" expectation needs "equals" (a string))"},
    {"StoreExpectWithoutEquals", R"({"steps":[{"expect":{"store":"Coins"}}]})",
     R"(scenario: step 1: a "store" expectation needs "equals" (a number))"},
    {"TagWithoutEquals", R"({"steps":[{"expect":{"tag":"Player"}}]})", R"(scenario: step 1: a "tag" expectation needs "equals" (a string))"},
    {"PositionWithoutNear", R"({"steps":[{"expect":{"position":"Player"}}]})",
     R"(scenario: step 1: a "position" expectation needs "near" ([x, y, z]))"},
    {"DragUiWithoutBy", R"({"steps":[{"dragUi":"Canvas/B"}]})", R"(scenario: step 1: a "dragUi" step needs "by" ([dx, dy] in pixels))"},
    {"SlideWithoutValue", R"({"steps":[{"slide":"Canvas/S"}]})",
     R"(scenario: step 1: a "slide" step needs "value" (a number from -1000000 to 1000000))"},
    // Numbers out of range.
    {"HugeSeconds", R"({"steps":[{"seconds":1e9}]})", R"(scenario: step 1: "seconds" must be a number from 0 to 3600)"},
    {"HugeRealSeconds", R"({"steps":[{"realSeconds":9e18}]})", R"(scenario: step 1: "realSeconds" must be a number from 0 to 3600)"},
    {"NegativeSeconds", R"({"steps":[{"seconds":-1}]})", R"(scenario: step 1: "seconds" must be a number from 0 to 3600)"},
    {"NegativeFrames", R"({"steps":[{"frames":-1}]})", R"(scenario: step 1: "frames" must be a whole number from 0 to 216000)"},
    {"HugeFrames", R"({"steps":[{"frames":1e12}]})", R"(scenario: step 1: "frames" must be a whole number from 0 to 216000)"},
    {"FractionalFrames", R"({"steps":[{"frames":2.5}]})", R"(scenario: step 1: "frames" must be a whole number from 0 to 216000)"},
    {"DragOfNoFrames", R"({"steps":[{"drag":[0,10],"frames":0}]})", R"(scenario: step 1: "frames" must be a whole number from 1 to 216000)"},
    {"FarTouch", R"({"steps":[{"touch":"down","x":1e300}]})", R"(scenario: step 1: "x" must be a number from -100000 to 100000)"},
    {"FarDrag", R"({"steps":[{"drag":[0,-1e7]}]})", R"(scenario: step 1: "drag" must be [dx, dy] in pixels, each within +-100000)"},
    {"NumberBeyondDouble", R"({"steps":[{"seconds":1e400}]})",
     "scenario: step 0: malformed JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
    {"TooMuchTimeInAll", R"({"steps":[{"seconds":3000},{"frames":30000},{"seconds":200}]})",
     "scenario: step 3: the steps run past 3600 s of game time in all"},
    {"StoreIntBeyondInt32", R"({"store":{"Coins":4294967296},"steps":[]})",
     R"(scenario: step 0: store value of "Coins" must be a whole number from -2147483648 to 2147483647 or a float)"},
    {"StoreFloatBeyondFloat", R"({"store":{"Volume":1e300},"steps":[]})",
     R"(scenario: step 0: store value of "Volume" must be a whole number from -2147483648 to 2147483647 or a float)"},
    // Wrong types.
    {"FramesAsText", R"({"steps":[{"frames":"60"}]})", R"(scenario: step 1: "frames" must be a whole number from 0 to 216000)"},
    {"PressOfANumber", R"({"steps":[{"press":3}]})", R"(scenario: step 1: "press" must be a non-empty string)"},
    {"ActiveOfAnObject", R"({"steps":[{"expect":{"active":{}}}]})", R"(scenario: step 1: "active" must be a non-empty string)"},
    {"IsAsText", R"({"steps":[{"expect":{"active":"A","is":"yes"}}]})", R"(scenario: step 1: "is" must be true or false)"},
    {"LogCountNegative", R"({"steps":[{"expect":{"log":"a line","count":-1}}]})",
     R"(scenario: step 1: "count" must be a whole number from 0 to 1000000)"},
    {"EqualsAsText", R"({"steps":[{"expect":{"store":"Coins","equals":"1"}}]})",
     R"(scenario: step 1: "equals" of a "store" expectation must be a number)"},
    {"StepOfANumber", R"({"steps":[{"frames":1},5]})", "scenario: step 2: a step must be an object"},
    {"ExpectOfAList", R"({"steps":[{"expect":[]}]})", R"(scenario: step 1: "expect" must be an object)"},
    {"TouchSideways", R"({"steps":[{"touch":"left"}]})", R"(scenario: step 1: "touch" must be "down" or "up")"},
    {"BackgroundFalse", R"({"steps":[{"background":false}]})", R"(scenario: step 1: "background" must be true)"},
    {"BackFalse", R"({"steps":[{"back":false}]})", R"(scenario: step 1: "back" must be true)"},
    {"BadClock", R"({"steps":[{"clock":"tomorrow"}]})", R"(scenario: step 1: "clock" must be a date and time such as 2026-12-23T21:30:00)"},
    {"SeedNegative", R"({"seed":-1,"steps":[]})", R"(scenario: step 0: "seed" must be a whole number from 0 to 18446744073709551615)"},
    {"StepsNotAList", R"({"steps":{}})", R"(scenario: step 0: "steps" must be an array of steps)"},
    {"NoSteps", R"({"scene":"Level1"})", R"(scenario: step 0: the file needs "steps" (an array of steps))"},
    {"NotAnObject", "[1,2]", R"(scenario: step 0: the file must hold a JSON object with a "steps" array)"},
    // Unknown keys are named.
    {"UnknownKeyInAStep", R"({"steps":[{"press":"A","bogus":1}]})", R"(scenario: step 1: unknown key "bogus" in a "press" step)"},
    {"UnknownKeyInAnExpectation", R"({"steps":[{"expect":{"scene":"Main Menu","within":1}}]})",
     R"(scenario: step 1: unknown key "within" in a "scene" expectation)"},
    {"UnknownKeyAtTheTop", R"({"sceen":"Level1","steps":[]})", R"(scenario: step 0: unknown key "sceen" in the file)"},
    {"PositionOnATouchUp", R"({"steps":[{"touch":"up","x":5}]})", R"(scenario: step 1: unknown key "x" in a "touch" step)"},
    {"MisspeltAction", R"({"steps":[{"frame":5}]})",
     R"(scenario: step 1: unknown key "frame"; a step needs one of frames, seconds, realSeconds, touch, drag, dragUi, press, slide, background, foreground, back, clock, network, expect, closeAd)"},
    {"EmptyStep", R"({"steps":[{}]})",
     "scenario: step 1: an empty step; a step needs one of frames, seconds, realSeconds, touch, drag, dragUi, press, slide, background, "
     "foreground, back, clock, network, expect, closeAd"},
    {"CloseAdFalse", R"({"steps":[{"closeAd":false}]})", R"(scenario: step 1: "closeAd" must be true or "watched")"},
    {"CloseAdOtherText", R"({"steps":[{"closeAd":"early"}]})", R"(scenario: step 1: "closeAd" must be true or "watched")"},
    {"TwoActions", R"({"steps":[{"seconds":1,"press":"A"}]})", R"(scenario: step 1: a step does one thing, but this one has "seconds" and "press")"},
    {"TwoExpectations", R"({"steps":[{"expect":{"scene":"A","absent":"k"}}]})",
     R"(scenario: step 1: an "expect" checks one thing, but this one has "absent" and "scene")"},
    {"UnknownExpectation", R"({"steps":[{"expect":{"colour":"red"}}]})",
     R"(scenario: step 1: an "expect" needs one of active, text, store, absent, log, position, tag, scene, sound, sprite (unknown key "colour"))"},
    {"SoundWithNothingToCheck", R"({"steps":[{"expect":{"sound":"SoundManager/Music"}}]})",
     R"(scenario: step 1: a "sound" expectation needs "volume", "clip" or "playing")"},
    {"SoundVolumeAboveOne", R"({"steps":[{"expect":{"sound":"SoundManager/Music","volume":2}}]})",
     R"(scenario: step 1: "volume" must be a number from 0 to 1)"},
    {"SpriteWithoutEquals", R"({"steps":[{"expect":{"sprite":"Canvas/Icon"}}]})",
     R"(scenario: step 1: a "sprite" expectation needs "equals" (a string))"},
    {"AfterNotAName", R"({"after":3,"steps":[]})", R"(scenario: step 0: "after" must be a non-empty string)"},
    {"AfterOutsideTheFolder", R"({"after":"../x","steps":[]})",
     R"(scenario: step 0: "after" must name a scenario of the same folder, without / or a leading .)"},
    {"ControlBytesInAKeyAreEscaped", "{\"steps\":[{\"press\":\"A\",\"\\u001b[2J\":1}]}",
     R"(scenario: step 1: unknown key "\u001b[2J" in a "press" step)"},
    // Malformed and hostile text.
    {"CutShort", R"({"steps":[)",
     "scenario: step 0: malformed JSON: [json.exception.parse_error.101] parse error at line 1, column 11: syntax error while parsing value - "
     "unexpected end of input; expected '[', '{', or a literal"},
    {"NestedTooDeep", R"({"steps":[{"expect":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]})",
     "scenario: step 0: values are nested more than 32 deep"},
};

// A single row can be run by its name, for instance with the filter
// Scenario/BrokenScenario.NamesTheStepAndTheFault/HugeFrames.
INSTANTIATE_TEST_SUITE_P(Scenario, BrokenScenario, ::testing::ValuesIn(kBroken), [](const auto& info) { return info.param.name; });

TEST(ScenarioParser, SoundAndSpriteExpectationsAndTheScenarioBefore) {
    ParsedScenario p = ParseScenario(R"({"after": "settings-volumes-set", "steps": [
        {"expect": {"sound": "SoundManager/Music", "volume": 0.25, "clip": "Music/Track2", "playing": true}},
        {"expect": {"sound": "SoundManager/SFX", "playing": false}},
        {"expect": {"sprite": "Canvas/B/Icon", "equals": "Sprites/IconSfxOff"}}]})");
    // Stops the test on any fault, as the steps read below may then not be there.
    ASSERT_TRUE(p.ok()) << Faults(p);
    EXPECT_EQ(p.scenario.after, "settings-volumes-set");
    // Both accesses are checked: at() throws when the step is missing and std::get when it has
    // another type, and googletest reports either as a failure.
    const auto& full = std::get<step::ExpectSound>(p.scenario.steps.at(0));
    // 0.25 is exact in binary, so comparing for equality is sound here.
    EXPECT_EQ(full.volume, 0.25f);
    EXPECT_EQ(full.clip, "Music/Track2");
    EXPECT_EQ(full.playing, true);
    const auto& quiet = std::get<step::ExpectSound>(p.scenario.steps.at(1));
    // Keys left out of the step must read as no value, not as a default such as volume 0, which
    // could not be told from a volume that was asked for.
    EXPECT_FALSE(quiet.volume);
    EXPECT_FALSE(quiet.clip);
    EXPECT_EQ(quiet.playing, false);
    EXPECT_EQ(std::get<step::ExpectSprite>(p.scenario.steps.at(2)).equals, "Sprites/IconSfxOff");
}

TEST(ScenarioParser, EveryFaultOfAFileIsListedInOrder) {
    // The good second step adds no line but still counts, so the next faults belong to step 3.
    // That step has two: "by" holds one number where two are needed, and "frames" is 0 where a
    // drag needs at least 1. Parsing has to go on after a fault, within a step and from one step
    // to the next.
    ParsedScenario p = ParseScenario(R"({"steps":[{"frames":-1},{"frames":1},{"dragUi":"A","by":[1],"frames":0}]})");
    EXPECT_EQ(Faults(p),
              "scenario: step 1: \"frames\" must be a whole number from 0 to 216000\n"
              "scenario: step 3: \"by\" must be [dx, dy] in pixels, each within +-100000\n"
              "scenario: step 3: \"frames\" must be a whole number from 1 to 216000\n");
}

// The nesting limit counts brackets of the JSON, not those inside strings.
TEST(ScenarioParser, BracketsInStringsAreNotNesting) {
    // 100 is well over the nesting limit of 32, so counting even a third of these brackets as
    // nesting would refuse the text.
    const std::string brackets(100, '[');
    // The raw string ends in \", an escaped quote inside the JSON string. A scan that took it for
    // the end of the string would count the brackets behind it as nesting.
    ParsedScenario p = ParseScenario(R"({"steps":[{"expect":{"log":"\")" + brackets + R"("}}]})");
    ASSERT_TRUE(p.ok()) << Faults(p);
    // The escape is resolved in the result: a plain quote, then the 100 brackets.
    EXPECT_EQ(std::get<step::ExpectLog>(p.scenario.steps.at(0)).line, "\"" + brackets);
}

// Every {} is an empty step and so one fault, which makes 5000 of them. The test works only while
// that number is above kMaxScenarioFaults.
TEST(ScenarioParser, AFloodOfFaultsStopsAtALimit) {
    std::string text = R"({"steps":[)";
    // The comma goes before each step but the first, because JSON allows none after the last.
    for (int i = 0; i < 5000; ++i) text += std::string(i ? "," : "") + "{}";
    text += "]}";
    ParsedScenario p = ParseScenario(text);
    // The limit counts the real faults; the one extra entry is the closing notice, which must come
    // last and has step 0 because it is about the file.
    ASSERT_EQ(p.faults.size(), kMaxScenarioFaults + 1);
    EXPECT_EQ(FormatFault(p.faults.back()), "scenario: step 0: too many faults; the rest of the file was not checked");
}

TEST(ScenarioParser, EveryStepKindReadsIntoItsType) {
    // The order of this list matters: the checks below find a step by its index, which is one less
    // than the number a fault line would show. A new step is best added at the end, together with
    // the count of 25.
    ParsedScenario p = ParseScenario(R"({
      "scene": "Main Menu", "seed": 7, "clock": "2026-12-23T21:30:00", "network": true, "adProfile": "ads/fill-all.json",
      "store": {"Coins": 500, "MusicSlider": 0.5},
      "steps": [
        {"frames": 60}, {"seconds": 2.5}, {"realSeconds": 3},
        {"touch": "down", "x": 540, "y": 1600}, {"drag": [0, -200], "frames": 30}, {"touch": "up"},
        {"dragUi": "Canvas/B", "by": [10, 0], "frames": 4},
        {"press": "Canvas/P"}, {"slide": "Canvas/S", "value": 0.25},
        {"background": true}, {"foreground": true}, {"clock": "2026-12-24T07:00:00"}, {"network": false},
        {"back": true}, {"expect": {"active": "Canvas/W", "is": false}}, {"expect": {"text": "Canvas/T", "equals": ""}},
        {"expect": {"store": "Coins", "equals": 620}}, {"expect": {"store": "MusicSlider", "equals": 0.25}},
        {"expect": {"absent": "firstuse"}}, {"expect": {"log": "a line", "count": 2}},
        {"expect": {"position": "Player", "near": [0, 1, 2], "within": 0.1}}, {"expect": {"tag": "Player", "equals": "myball"}},
        {"expect": {"scene": "Level1"}}, {"closeAd": true}, {"closeAd": "watched"}
      ]})");
    ASSERT_TRUE(p.ok()) << Faults(p);
    const Scenario& s = p.scenario;
    EXPECT_EQ(s.scene, "Main Menu");
    EXPECT_EQ(s.seed, 7u);
    ASSERT_TRUE(s.clock);
    EXPECT_EQ(s.clock->ToString(), "2026-12-23T21:30:00");
    // Asserted before indexing, since operator[] on a vector does not check its range.
    ASSERT_EQ(s.store.size(), 2u);
    EXPECT_EQ(s.store[0].first, "Coins");
    // The way the number is written picks the stored type: 500 is kept as a 32-bit integer and 0.5
    // as a float. Asking for the wrong one makes std::get throw.
    EXPECT_EQ(std::get<int32_t>(s.store[0].second), 500);
    EXPECT_EQ(std::get<float>(s.store[1].second), 0.5f);
    ASSERT_EQ(s.steps.size(), 25u);
    EXPECT_EQ(std::get<step::Frames>(s.steps[0]).count, 60);
    // "seconds" and "realSeconds" read into the same type, and only this flag tells them apart.
    EXPECT_FALSE(std::get<step::Seconds>(s.steps[1]).real);
    EXPECT_TRUE(std::get<step::Seconds>(s.steps[2]).real);
    EXPECT_EQ(std::get<step::TouchDown>(s.steps[3]).y, 1600.f);
    EXPECT_EQ(std::get<step::Drag>(s.steps[4]).by, rc::Vec2(0, -200));
    EXPECT_EQ(std::get<step::Drag>(s.steps[4]).frames, 30);
    EXPECT_EQ(std::get<step::DragUi>(s.steps[6]).frames, 4);
    EXPECT_EQ(std::get<step::Slide>(s.steps[8]).value, 0.25f);
    EXPECT_FALSE(std::get<step::SetNetwork>(s.steps[12]).reachable);
    EXPECT_TRUE(std::holds_alternative<step::Back>(s.steps[13]));
    // The step says "is": false, so this shows that the key is read and not just replaced by a
    // default of true.
    EXPECT_FALSE(std::get<step::ExpectActive>(s.steps[14]).is);
    // An empty text is a valid value for "equals", although names and paths such as the one in
    // "press" must not be empty.
    EXPECT_EQ(std::get<step::ExpectText>(s.steps[15]).equals, "");
    // Expected store values use wider types than the stored ones: a whole number is an int64_t and
    // a fraction a double, where the "store" block at the top gives int32_t and float.
    EXPECT_EQ(std::get<int64_t>(std::get<step::ExpectStore>(s.steps[16]).equals), 620);
    EXPECT_EQ(std::get<double>(std::get<step::ExpectStore>(s.steps[17]).equals), 0.25);
    EXPECT_EQ(std::get<step::ExpectLog>(s.steps[19]).count, 2);
    // 0.1 has no exact binary form, so this holds because the field is a float rounded the same
    // way as 0.1f; comparing with the double 0.1 would fail.
    EXPECT_EQ(std::get<step::ExpectPosition>(s.steps[20]).within, 0.1f);
    EXPECT_EQ(std::get<step::ExpectScene>(s.steps[22]).name, "Level1");
    // Both forms of "closeAd" give the same step type: true closes the ad without its being
    // watched, and the text "watched" sets the flag.
    EXPECT_FALSE(std::get<step::CloseAd>(s.steps[23]).watched);
    EXPECT_TRUE(std::get<step::CloseAd>(s.steps[24]).watched);
}

// What the file reader refuses, each with its reason, without blocking or reading for ever.
struct FileCase {
    const char* name;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
    // Called inside the test with that test's own folder, so nothing is created while the table is
    // built and each case cleans up with its folder. It returns the path to read, which need not
    // exist.
    std::function<std::filesystem::path(const rc::test::TempDir&)> make;
    const char* reason;  // the end of the error line
};

class ScenarioFileRefused : public ::testing::TestWithParam<FileCase> {};

TEST_P(ScenarioFileRefused, WithAReason) {
    rc::test::TempDir dir;
    std::filesystem::path file = GetParam().make(dir);
    std::string error;
    EXPECT_FALSE(ReadScenarioFile(file, error));
    // The path comes first and then the reason, compared as a whole, so anything added to the line
    // fails the case.
    EXPECT_EQ(error, file.string() + ": " + GetParam().reason);
}

// The first two rows would hang a careless reader: opening a pipe that has no writer blocks, and
// /dev/zero never ends. The kind of file therefore has to be settled before any reading. The last
// row ends in the system's own error text for a missing file.
const FileCase kRefused[] = {
    {"Fifo",
     [](const rc::test::TempDir& d) {
         auto p = d.path() / "pipe";
         // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
         // function that returns a path.
         EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
         return p;
     },
     "not a regular file"},
    {"EndlessDevice", [](const rc::test::TempDir&) { return std::filesystem::path("/dev/zero"); }, "not a regular file"},
    {"Folder", [](const rc::test::TempDir& d) { return d.path(); }, "not a regular file"},
    {"Oversized",
     [](const rc::test::TempDir& d) {
         // One byte over the limit, the smallest size that must be refused. The 4 MiB in the
         // expected message is fixed text, so a change of kMaxScenarioBytes has to be made there
         // too.
         d.Write("big.json", std::string(kMaxScenarioBytes + 1, ' '));
         return d.path() / "big.json";
     },
     "larger than 4 MiB"},
    {"Missing", [](const rc::test::TempDir& d) { return d.path() / "none.json"; }, "cannot be read: No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioFileRefused, ::testing::ValuesIn(kRefused), [](const auto& info) { return info.param.name; });

// The other side of the Oversized case: the limit itself is still allowed, and every byte must
// come back. Spaces are enough, since the reader is tested on size alone and the text is not
// parsed.
TEST(ScenarioFile, AFileAtTheLimitIsRead) {
    rc::test::TempDir dir;
    dir.Write("full.json", std::string(kMaxScenarioBytes, ' '));
    std::string error;
    auto text = ReadScenarioFile(dir.path() / "full.json", error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->size(), kMaxScenarioBytes);
}

} // namespace
} // namespace app
