/*
 * Covers what the player sees when the game cannot go on: how ErrorScreen breaks a message into
 * lines, how it replaces the scene, and how the same fault ends a headless run. The fixture's
 * broken level template makes the engine record a failure, and that text is handed to
 * ErrorScreen::Show.
 */
#include <gtest/gtest.h>

#include "app/ErrorScreen.h"
#include "engine/ui/Text.h"
#include "tests/support/GameEngine.h"
#include "tests/support/RunProgram.h"

using namespace rc;

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    const char* lines;
};

class ErrorScreenWrap : public ::testing::TestWithParam<WrapCase> {};

} // namespace

TEST_P(ErrorScreenWrap, LinesFitTheScreen) { EXPECT_EQ(app::ErrorScreen::Wrap(GetParam().text), GetParam().lines); }

// Lines hold up to 40 characters. A space is preferred to a slash: the slash in 'Levels/Level3'
// would still fit, yet the break comes at the space before it. The space is dropped at a break,
// while a slash stays at the end of its line. Text with neither is cut after 40 characters.
INSTANTIATE_TEST_SUITE_P(
    App, ErrorScreenWrap,
    ::testing::Values(WrapCase{"Short", "scene 'Level1' cannot be built", "scene 'Level1' cannot be built"},
                      WrapCase{"AtSpaces", "GameManager: level template 'Levels/Level3' cannot be built",
                               "GameManager: level template\n'Levels/Level3' cannot be built"},
                      WrapCase{"PathsAfterSlashes", "/work/content/resources/Levels/Level3/some/very/long/name.json",
                               "/work/content/resources/Levels/Level3/\nsome/very/long/name.json"},
                      WrapCase{"NoPlaceToBreak", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                               "abcdefghijklmnopqrstuvwxyzabcdefghijklmn\nopqrstuvwxyz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorScreen, ReplacesTheWorldWithThePanelNamingTheFault) {
    test::GameEngine game(ROLLCOURSE_TEST_FIXTURES "/broken-level");
    // LoadNow still returns true here; the fault shows in failure() instead.
    EXPECT_TRUE(game.engine->scenes().LoadNow("Level1"));
    ASSERT_EQ(game.engine->failure(), "GameManager: level template 'Levels/Level1' cannot be built");
    app::ErrorScreen::Show(*game.engine, game.engine->failure());
    game.engine->Frame(1.0 / 60);
    EXPECT_EQ(game.engine->FindPath("GameManager"), nullptr);
    EXPECT_EQ(game.engine->FindPath("Main Camera"), nullptr);
    // The error screen must be the only root left, so nothing of the failed scene remains beside
    // it.
    ASSERT_EQ(game.engine->Roots().size(), 1u);
    GameObject* message = game.engine->FindPath("ErrorScreen/Message");
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->GetComponent<Text>(), nullptr);
    EXPECT_EQ(message->GetComponent<Text>()->text, "GameManager: level template\n'Levels/Level1' cannot be built");
    EXPECT_NE(game.engine->FindPath("ErrorScreen/Title"), nullptr);
}

// The output must hold both the exact field at fault in the template and the error that ended the
// run.
TEST(ErrorScreen, ALevelTemplateThatCannotBeBuiltEndsAHeadlessRunWithExitOne) {
    test::TempDir data;
    test::ProgramResult r = test::RunProgram("--headless --scene Level1 --frames 30 --content " +
                                             test::Quote(ROLLCOURSE_TEST_FIXTURES "/broken-level") + " --data-dir " + test::Quote(data.path()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("Level1.json: /children/0/components/0/fields/mass: must be above 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error: GameManager: level template 'Levels/Level1' cannot be built\n"), std::string::npos) << r.out;
}
