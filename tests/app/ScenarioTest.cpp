#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

using Result = rc::test::ProgramResult;

Result RunScenarioFile(const std::filesystem::path& scenario, const std::filesystem::path& data, const std::string& content = "") {
    return rc::test::RunProgram("--headless --scenario " + rc::test::Quote(scenario) + " --dump-store --data-dir " + rc::test::Quote(data) +
                                (content.empty() ? "" : " --content " + rc::test::Quote(content)));
}

std::vector<std::string> ShippedScenarios() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "scenarios"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class ShippedScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedScenario, EveryExpectationHolds) {
    rc::test::TempDir data;
    Result r = RunScenarioFile(std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "scenarios" / (GetParam() + ".json"), data.path());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("scenario: step"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedScenario, ::testing::ValuesIn(ShippedScenarios()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(Scenario, AFailedExpectationNamesTheStepAndWhatWasSeen) {
    rc::test::TempDir data;
    Result r = RunScenarioFile(std::filesystem::path(ROLLCOURSE_TEST_FIXTURES) / "scenarios" / "failing.json", data.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("scenario: step 4: expected scene 'Main Menu', saw 'Level1'"), std::string::npos) << r.out;
    // The seeded store is in place before the scene starts, with its types.
    EXPECT_NE(r.out.find("Coins=120\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MusicSlider=0.5\n"), std::string::npos) << r.out;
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
