/*
 * Loads a small menu scene whose canvas carries a BackKeyHandler, opens some of its panels,
 * presses the Back key and checks which panels are active afterwards. The handler walks its panel
 * list in order and runs the action of the first open entry, or the "otherwise" action when none
 * is open. Those actions go through PanelSwitch components on separate objects, so the tests cover
 * the wiring in the scene file as well as the choice of panel.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/progress/BackKeyHandler.h"
#include "tests/support/GameEngine.h"

namespace {

// Two panels, the top one listed first, each closed by a PanelSwitch; a loading screen on
// which the key does nothing; and a quit panel that the key opens when nothing is open.
constexpr const char* kScene = R"({"objects":[
  {"name":"Canvas","components":[{"type":"Canvas"},
     {"type":"BackKeyHandler","fields":{
        "panels":[{"panel":"Canvas/Loading"},
                  {"panel":"Canvas/Top","target":"Canvas/Closer","operation":"Hide"},
                  {"panel":"Canvas/Under","target":"Canvas/UnderCloser","operation":"Hide"}],
        "otherwise":[{"target":"Canvas/Opener","operation":"Show"}]}}],
   "children":[
     {"name":"Loading","active":false},
     {"name":"Top","active":false},
     {"name":"Under","active":false},
     {"name":"Quit","active":false},
     {"name":"Closer","components":[{"type":"PanelSwitch","fields":{"hide":["Canvas/Top"]}}]},
     {"name":"UnderCloser","components":[{"type":"PanelSwitch","fields":{"hide":["Canvas/Under"]}}]},
     {"name":"Opener","components":[{"type":"PanelSwitch","fields":{"show":["Canvas/Quit"]}}]}]}]})";

// One row: the panels open before a single press, and those expected to be open after it.
struct BackCase {
    const char* name;
    bool loading, top, under;   // open before the key
    bool topAfter, underAfter, quitAfter;
};

// The scene file has to be on disk before the engine loads it, hence the pointer filled in SetUp.
// The engine is declared after the directory and so is destroyed first.
class BackKey : public ::testing::TestWithParam<BackCase> {
protected:
    rc::test::TempDir content;
    std::unique_ptr<rc::test::GameEngine> game;

    void SetUp() override {
        content.Write("scenes/Main Menu.json", kScene);
        game = std::make_unique<rc::test::GameEngine>(content.path());
        ASSERT_TRUE(game->engine->scenes().LoadNow("Main Menu"));
        rc::test::Frames(*game->engine, 1);
    }
    bool Active(const char* path) { return game->engine->FindPath(path)->activeSelf(); }
    void Open(const char* path, bool on) { game->engine->FindPath(path)->SetActive(on); }
};

// One press goes one screen back: the topmost open panel closes, and only that one.
TEST_P(BackKey, ClosesTheTopmostOpenPanelOrOffersToQuit) {
    const BackCase& c = GetParam();
    Open("Canvas/Loading", c.loading);
    Open("Canvas/Top", c.top);
    Open("Canvas/Under", c.under);
    rc::Input* input = game->engine->Service<rc::Input>();
    // Press and release fall in separate frames, so the handler gets a frame in which the key is
    // down. The frame after the release would show a press that was acted on twice.
    input->KeyDown(rc::Key::Back);
    rc::test::Frames(*game->engine, 1);
    input->KeyUp(rc::Key::Back);
    rc::test::Frames(*game->engine, 1);
    EXPECT_EQ(Active("Canvas/Top"), c.topAfter);
    EXPECT_EQ(Active("Canvas/Under"), c.underAfter);
    EXPECT_EQ(Active("Canvas/Quit"), c.quitAfter);
}

// In the last row Loading comes first in the list and has no target, so the press ends there: Top
// stays open and Quit stays closed. In TopClosesFirst the press stops at Top, leaving Under open
// for the next one.
const BackCase kCases[] = {
    {"NothingOpenOffersToQuit", false, false, false, false, false, true},
    {"TopClosesFirst", false, true, true, false, true, false},
    {"UnderAlone", false, false, true, false, false, false},
    {"LoadingSwallowsTheKey", true, true, false, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(BackKeyHandler, BackKey, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

TEST(BackKeyHandler, AnEntryWithoutAPanelIsAContentError) {
    rc::test::TempDir content;
    content.Write("scenes/Main Menu.json",
                  R"({"objects":[{"name":"Canvas","components":[{"type":"BackKeyHandler","fields":{"panels":[{"target":"Canvas","operation":"Hide"}]}}]}]})");
    rc::test::GameEngine game(content.path());
    // The bad entry makes the whole scene fail to load, rather than surfacing at the first key
    // press.
    EXPECT_FALSE(game.engine->scenes().LoadNow("Main Menu"));
    // The path in the message gives the entry's index in the list, here 0 for the first.
    EXPECT_TRUE(game.log.ContainsLevel(rc::LogLevel::Error, "/fields/panels/0: expected {\"panel\": object path"));
}

} // namespace

// A panel with a transition stays up for its close tween; a second press meanwhile goes one
// screen further back instead of being spent on the panel already closing.
TEST(BackKeyHandler, ASecondPressDuringACloseGoesOneScreenFurther) {
    rc::test::TempDir content;
    std::string scene = kScene;
    const std::string top = R"({"name":"Top","active":false})";
    // The searched text must match kScene character for character. If it is not found, replace
    // gets npos as its position and throws.
    scene.replace(scene.find(top), top.size(), R"({"name":"Top","active":false,"components":[{"type":"PanelTransition"}]})");
    content.Write("scenes/Main Menu.json", scene);
    rc::test::GameEngine game(content.path());
    ASSERT_TRUE(game.engine->scenes().LoadNow("Main Menu"));
    rc::test::Frames(*game.engine, 1);
    game.engine->FindPath("Canvas/Top")->SetActive(true);
    game.engine->FindPath("Canvas/Under")->SetActive(true);
    // Both panels have been up for 30 frames before the first press, so the test is about closing
    // and not about a panel that has just opened.
    rc::test::Frames(*game.engine, 30);
    rc::Input* input = game.engine->Service<rc::Input>();
    // The two presses take four frames in all, which is shorter than Top's close tween, so the
    // second one arrives while Top is still active.
    for (int press = 0; press < 2; ++press) {
        input->KeyDown(rc::Key::Back);
        rc::test::Frames(*game.engine, 1);
        input->KeyUp(rc::Key::Back);
        rc::test::Frames(*game.engine, 1);
    }
    // Being active does not tell a closing panel from an open one, so the handler has to pass over
    // Top for another reason to reach Under.
    EXPECT_TRUE(game.engine->FindPath("Canvas/Top")->activeSelf()) << "still closing";
    EXPECT_FALSE(game.engine->FindPath("Canvas/Under")->activeSelf());
    // With these 15 frames, 19 have run since the first press began, by which time the tween must
    // have ended and hidden Top.
    rc::test::Frames(*game.engine, 15);
    EXPECT_FALSE(game.engine->FindPath("Canvas/Top")->activeSelf());
    // The second press was spent on Under, so it must not also count as a press with nothing open.
    EXPECT_FALSE(game.engine->FindPath("Canvas/Quit")->activeSelf());
}
