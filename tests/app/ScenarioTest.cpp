#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "app/ScenarioParser.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

using Result = rc::test::ProgramResult;

Result RunScenarioFile(const std::filesystem::path& scenario, const std::filesystem::path& data, const std::string& content = "") {
    return rc::test::RunProgram("--headless --scenario " + rc::test::Quote(scenario) + " --dump-store --data-dir " + rc::test::Quote(data) +
                                (content.empty() ? "" : " --content " + rc::test::Quote(content)));
}

std::optional<std::string> After(const std::string& name) {
    std::string error;
    auto text = app::ReadScenarioFile(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "scenarios" / (name + ".json"), error);
    if (!text) return std::nullopt;
    return app::ParseScenario(*text).scenario.after;
}

// A scenario that another goes on "after" runs as the first part of that one's chain, not again
// on its own.
std::vector<std::string> ShippedScenarios() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "scenarios"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::set<std::string> continued;
    for (const std::string& n : names)
        if (auto before = After(n)) continued.insert(*before);
    std::erase_if(names, [&](const std::string& n) { return continued.count(n) > 0; });
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class ShippedScenario : public ::testing::TestWithParam<std::string> {};

namespace {

// A scenario that goes on "after" another runs that one first on the same data folder: two runs
// of the program, so what the second sees is what the first stored and the start applied again.
std::vector<std::string> RunChain(const std::string& name) {
    std::vector<std::string> chain{name};
    for (int i = 0; i < 8; ++i) {
        auto before = After(chain.front());
        if (!before) break;
        chain.insert(chain.begin(), *before);
    }
    return chain;
}

} // namespace

TEST_P(ShippedScenario, EveryExpectationHolds) {
    rc::test::TempDir data;
    for (const std::string& name : RunChain(GetParam())) {
        SCOPED_TRACE(name);
        Result r = RunScenarioFile(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "scenarios" / (name + ".json"), data.path());
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out.find("scenario: step"), std::string::npos) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedScenario, ::testing::ValuesIn(ShippedScenarios()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The second run of the settings chain holds only because the first one stored its choices: on
// a fresh data folder its first look at the store fails.
TEST(Scenario, AScenarioAfterAnotherNeedsWhatThatOneStored) {
    rc::test::TempDir data;
    Result r = RunScenarioFile(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "scenarios" / "settings-volumes-restart.json", data.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("scenario: step 2: expected stored 'MusicSlider' = 0.25, but it is absent\n"), std::string::npos) << r.out;
}

TEST(Scenario, AFailedExpectationNamesTheStepAndWhatWasSeen) {
    rc::test::TempDir data;
    Result r = RunScenarioFile(std::filesystem::path(ROLLCOURSE_TEST_FIXTURES) / "scenarios" / "failing.json", data.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("scenario: step 4: expected scene 'Main Menu', saw 'Level1'"), std::string::npos) << r.out;
    // The seeded store is in place before the scene starts, with its types.
    EXPECT_NE(r.out.find("Coins=120\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MusicSlider=0.5\n"), std::string::npos) << r.out;
}

// The ad steps: a full-screen ad closes as the player would; a rewarded one pays only when
// watched to its end, and closing one when none is up fails the step.
TEST(Scenario, CloseAdClosesTheFullScreenAdAndRewardsOnlyAWatchedOne) {
    rc::test::TempDir data;
    const std::filesystem::path dir = std::filesystem::path(ROLLCOURSE_TEST_FIXTURES) / "scenarios";
    const std::string ads = std::string(ROLLCOURSE_TEST_FIXTURES) + "/ads";
    const std::string rewarded = std::string(ROLLCOURSE_TEST_FIXTURES) + "/ads-rewarded";
    Result closed = RunScenarioFile(dir / "ads-interstitial-close.json", data.path(), ads);
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_NE(closed.out.find("scenario: step 7: no full-screen ad is on screen\n"), std::string::npos) << closed.out;
    Result covered = RunScenarioFile(dir / "ads-press-covered.json", data.path(), ads);
    EXPECT_EQ(covered.exitCode, 1);
    EXPECT_NE(covered.out.find("scenario: step 2: the control 'Canvas/Button' is under the full-screen ad on screen\n"), std::string::npos)
        << covered.out;
    Result watched = RunScenarioFile(dir / "ads-rewarded-watched.json", data.path(), rewarded);
    EXPECT_EQ(watched.exitCode, 0) << watched.out;
    Result early = RunScenarioFile(dir / "ads-rewarded-early.json", data.path(), rewarded);
    EXPECT_EQ(early.exitCode, 1) << early.out;
    EXPECT_NE(early.out.find("scenario: step 5: expected the log line 'AdPreview: reward coins'"), std::string::npos) << early.out;
}

TEST(Scenario, UiStepsDragOverAndPressControls) {
    rc::test::TempDir data;
    const std::string content = std::string(ROLLCOURSE_TEST_FIXTURES) + "/ui-content";
    Result drag = RunScenarioFile(std::filesystem::path(ROLLCOURSE_TEST_FIXTURES) / "scenarios" / "drag-over-button.json", data.path(), content);
    EXPECT_EQ(drag.exitCode, 0) << drag.out;
    Result hidden = RunScenarioFile(std::filesystem::path(ROLLCOURSE_TEST_FIXTURES) / "scenarios" / "press-hidden.json", data.path(), content);
    EXPECT_EQ(hidden.exitCode, 1);
    EXPECT_NE(hidden.out.find("scenario: step 2: the control 'Canvas/Hidden' is inactive or cannot be pressed"), std::string::npos) << hidden.out;
}

namespace {

// A broken file run by the program: the exact line, exit 1, and nothing run or saved.
struct BrokenFileCase {
    const char* name;
    friend void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.name; }
    const char* text;
    const char* line;
};

class BrokenScenarioFile : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenScenarioFile, ExitsOneBeforeAnythingRuns) {
    rc::test::TempDir dir, data;
    dir.Write("s.json", GetParam().text);
    Result r = RunScenarioFile(dir.path() / "s.json", data.path());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find(std::string(GetParam().line) + "\n"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "settings.db")) << "a scenario that cannot run must not touch the saved values";
}

const BrokenFileCase kBrokenFiles[] = {
    {"ExpectWithoutEquals", R"({"steps":[{"frames":1},{"expect":{"text":"Canvas/Top/CoinsText"}}]})",
     R"(scenario: step 2: a "text" expectation needs "equals" (a string))"},
    {"DragUiWithoutBy", R"({"steps":[{"dragUi":"Canvas/PausePanel"}]})", R"(scenario: step 1: a "dragUi" step needs "by" ([dx, dy] in pixels))"},
    {"HugeSeconds", R"({"steps":[{"frames":1},{"seconds":1e9}]})", R"(scenario: step 2: "seconds" must be a number from 0 to 3600)"},
    {"UnknownKey", R"({"steps":[{"press":"Canvas/P","hold":2}]})", R"(scenario: step 1: unknown key "hold" in a "press" step)"},
};

INSTANTIATE_TEST_SUITE_P(Program, BrokenScenarioFile, ::testing::ValuesIn(kBrokenFiles), [](const auto& info) { return info.param.name; });

} // namespace

TEST(Scenario, AFifoOrAHugeFileIsRefusedAtOnce) {
    rc::test::TempDir dir, data;
    const auto fifo = dir.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Result r = RunScenarioFile(fifo, data.path());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("scenario: step 0: " + fifo.string() + ": not a regular file\n"), std::string::npos) << r.out;

    dir.Write("big.json", std::string(5u << 20, ' '));
    Result big = RunScenarioFile(dir.path() / "big.json", data.path());
    EXPECT_EQ(big.exitCode, 1) << big.out;
    EXPECT_NE(big.out.find("big.json: larger than 4 MiB\n"), std::string::npos) << big.out;
}

// Keys seeded with a newline, an escape code, a NUL and an '=' each stay on a line of their own.
TEST(Scenario, TheDumpEscapesKeysSoEachIsOneLine) {
    rc::test::TempDir dir, data;
    dir.Write("s.json", R"({"scene":"Level1","store":{"a\nlevel":1,"\u001b[2J":2,"nul\u0000level":3,"x=y":4},"steps":[{"frames":1}]})");
    Result r = RunScenarioFile(dir.path() / "s.json", data.path());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string out = "\n" + r.out;
    for (const char* line : {"\na\\nlevel=1\n", "\n\\x1b[2J=2\n", "\nnul\\0level=3\n", "\nx\\=y=4\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find('\0'), std::string::npos);
}
