/*
 * Drives buttons, sliders, toggles, drag surfaces and panel switches with simulated fingers and
 * checks which bound operations run. Touches are given to the input and take effect in the next
 * Frame, so a press and its release need a frame between them; Press and Slide act at once without
 * one. Bindings made with Bind are noted by the recorder, whose calls Count tallies. A first Frame
 * lays each scene out, since touches meet laid-out rectangles.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestWorld.h"

using namespace rc;
using test::Box;

namespace {

// A canvas at the reference screen with a button at 400..680 x 900..1000 bound to "Pause".
class UiButtons : public ::testing::Test {
protected:
    // The label is a child with the default placement, so it covers the whole button and lies on
    // top of it. The closing Frame lays the scene out; without it the first touch would have no
    // rectangles to meet.
    UiButtons() {
        GameObject* canvas = w.MakeCanvas();
        button = w.ImageAt("Pause", canvas, Box(400, 900, 680, 1000));
        button->AddComponent<Button>()->onClick = {w.Bind("Pause")};
        w.Element("Label", button, test::Placement{})->AddComponent<Text>()->text = "II";
        w.Frame();
    }
    // Gives each step its own frame, so that the press, the move and the lift are seen one after
    // the other. With down equal to up it is a plain tap.
    void Tap(Vec2 down, Vec2 up) {
        w.input->PointerDown(0, down);
        w.Frame();
        w.input->PointerMove(0, up);
        w.Frame();
        w.input->PointerUp(0);
        w.Frame();
    }
    test::UiWorld w;
    GameObject* button = nullptr;
};

} // namespace

TEST_F(UiButtons, ClickOnReleaseInsideCallsTheBindingOnce) {
    w.input->PointerDown(0, {500, 950});
    w.Frame();
    EXPECT_EQ(w.Count("Pause"), 0) << "not on the way down";
    w.input->PointerUp(0);
    // The two extra frames would show a click that repeats after the release.
    w.Frame(3);
    EXPECT_EQ(w.Count("Pause"), 1);
}

TEST_F(UiButtons, TouchOnTheLabelGoesToTheButton) {
    Tap({540, 950}, {541, 951});
    EXPECT_EQ(w.Count("Pause"), 1);
}

TEST_F(UiButtons, ReleaseOutsideDoesNotClick) {
    Tap({500, 950}, {500, 1200});
    EXPECT_EQ(w.Count("Pause"), 0);
}

TEST_F(UiButtons, PressOutsideThenSlideOntoItDoesNotClick) {
    Tap({500, 1200}, {500, 950});
    EXPECT_EQ(w.Count("Pause"), 0);
}

TEST_F(UiButtons, NotInteractableOrHiddenDoesNothing) {
    button->GetComponent<Button>()->interactable = false;
    Tap({500, 950}, {500, 950});
    EXPECT_FALSE(w.ui->Press(*button));
    button->GetComponent<Button>()->interactable = true;
    button->SetActive(false);
    w.Frame();
    Tap({500, 950}, {500, 950});
    EXPECT_FALSE(w.ui->Press(*button));
    EXPECT_EQ(w.Count("Pause"), 0);
}

TEST_F(UiButtons, PressRunsTheBindingsAndUnknownNamesRunNothing) {
    // One of these three bindings can run: the unknown name is logged, and the one with no target
    // is skipped without a log line. A binding that fails neither stops the later ones nor makes
    // Press return false.
    button->GetComponent<Button>()->onClick = {w.Bind("Nope"), w.Bind("Pause"), UiAction{nullptr, "Pause"}};
    EXPECT_TRUE(w.ui->Press(*button));
    EXPECT_EQ(w.recorder->calls, (std::vector<std::string>{"Pause"}));
    // Test engines report an unknown name (play stays silent; see the operation tests).
    ASSERT_EQ(w.log.Captured().size(), 1u);
    EXPECT_EQ(w.log.Captured().front().text, "no operation 'Nope' on 'Recorder'");
    EXPECT_FALSE(w.ui->Press(w.recorder->gameObject())) << "not a control";
}

TEST_F(UiButtons, FingerOnTheUiIsMarkedForGameplay) {
    w.input->PointerDown(0, {500, 950});
    w.Frame();
    w.input->PointerMove(0, {500, 1500});  // leaving the button keeps the finger the UI's
    w.Frame();
    w.input->PointerUp(0);
    w.Frame(2);
    // Four frames run but three values are expected: the frame that handles the release still
    // counts as the UI's, and the one after it adds nothing.
    EXPECT_EQ(w.recorder->overUi, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(w.ui->PointerOverUi(0));
    w.recorder->overUi.clear();
    w.input->PointerDown(0, {100, 100});
    w.Frame();
    EXPECT_EQ(w.recorder->overUi, (std::vector<bool>{false}));
}

TEST_F(UiButtons, SecondFingerPressesWhileTheFirstSteers) {
    // Finger 1 goes down first, on an empty spot, and stays down. It must neither block the press
    // of finger 0 nor be marked as over the UI because of it.
    w.input->PointerDown(1, {100, 100});
    w.Frame();
    w.input->PointerDown(0, {500, 950});
    w.input->PointerMove(1, {100, 300});
    w.Frame();
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_EQ(w.Count("Pause"), 1);
    EXPECT_FALSE(w.ui->PointerOverUi(1));
}

TEST_F(UiButtons, CanceledTouchDoesNotClick) {
    w.input->PointerDown(0, {500, 950});
    w.Frame();
    // The finger is still over the button at this point, so a cancel must end the press without
    // counting as a lift.
    w.input->CancelAll();
    w.Frame(2);
    EXPECT_EQ(w.Count("Pause"), 0);
}

namespace {

// A 0..10 slider across 140..940 x 900..1000 with a fill.
class UiSliders : public ::testing::Test {
protected:
    // The slider is 800 pixels wide for a range of 10, so 80 pixels make one unit. The fill has
    // raycast off, so touches meet the slider itself, and its right anchor follows the normalized
    // value.
    UiSliders() {
        GameObject* canvas = w.MakeCanvas();
        GameObject* go = w.ImageAt("Music", canvas, Box(140, 900, 940, 1000));
        slider = go->AddComponent<Slider>();
        slider->maxValue = 10;
        slider->onValueChanged = {w.Bind("Changed")};
        GameObject* fill = w.ImageAt("Fill", go, test::Placement{}, false);
        slider->fillRect = fill->GetComponent<RectTransform>();
        w.Frame();
    }
    test::UiWorld w;
    Slider* slider = nullptr;
};

} // namespace

TEST_F(UiSliders, DragSetsTheValueFromTheFingersPlace) {
    w.input->PointerDown(0, {540, 950});
    w.Frame();
    // (540 - 140) / 800 is half of the range, so 5; the move to x 340 below gives 200 / 800, so
    // 2.5.
    EXPECT_FLOAT_EQ(slider->value, 5);
    w.input->PointerMove(0, {340, 2000});  // off the slider vertically: still followed
    w.Frame();
    EXPECT_FLOAT_EQ(slider->value, 2.5f);
    w.input->PointerMove(0, {5000, 950});
    w.Frame();
    EXPECT_FLOAT_EQ(slider->value, 10) << "clamped";
    w.input->PointerUp(0);
    w.Frame();
    // One call for each change, to 5, 2.5 and 10; the release leaves the value alone and adds
    // none.
    EXPECT_EQ(w.Count("Changed"), 3);
    w.Frame();
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
    EXPECT_EQ(w.ui->ScreenRect(slider->fillRect->gameObject()), (Rect{140, 900, 800, 100}));
}

TEST_F(UiSliders, WholeNumbersRound) {
    slider->wholeNumbers = true;
    // 0.37 of the width is 3.7 on the 0..10 range, which rounds to 4.
    w.input->PointerDown(0, {140 + 800 * 0.37f, 950});
    w.Frame();
    EXPECT_EQ(slider->value, 4);
}

TEST_F(UiSliders, SlideSetsTheValueAndNotifiesOnlyOnChange) {
    EXPECT_TRUE(w.ui->Slide(slider->gameObject(), 2.5f));
    // The same value again is accepted, and so returns true, but is not reported as a change.
    EXPECT_TRUE(w.ui->Slide(slider->gameObject(), 2.5f));
    EXPECT_FLOAT_EQ(slider->value, 2.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_EQ(w.Count("Changed"), 1);
    // A value below the range is clamped to 0 and accepted; a slider that is not interactable
    // refuses and keeps its value.
    EXPECT_TRUE(w.ui->Slide(slider->gameObject(), -3));
    EXPECT_EQ(slider->value, 0);
    slider->interactable = false;
    EXPECT_FALSE(w.ui->Slide(slider->gameObject(), 7));
    EXPECT_EQ(slider->value, 0);
}

// The check mark covers the toggle and takes raycasts, so the tap made while it is shown lands on
// the mark and must be passed up to the toggle. Press changes isOn and the graphic at once; no
// frame runs before they are checked.
TEST(UiToggles, PressFlipsAndShowsTheGraphic) {
    test::UiWorld w;
    GameObject* canvas = w.MakeCanvas();
    GameObject* go = w.ImageAt("Vibrate", canvas, Box(0, 0, 100, 100));
    auto* toggle = go->AddComponent<Toggle>();
    GameObject* check = w.ImageAt("Check", go, test::Placement{});
    toggle->graphic = check;
    toggle->onValueChanged = {w.Bind("Changed")};
    w.Frame();
    EXPECT_FALSE(check->activeSelf()) << "the layout pass matches the graphic to isOn";
    EXPECT_TRUE(w.ui->Press(*go));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->activeSelf());
    w.input->PointerDown(0, {50, 50});
    w.Frame();
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->activeSelf());
    EXPECT_EQ(w.Count("Changed"), 2);
}

// With no button under the finger the drag begins on the press itself, before any movement. Each
// drag entry is the movement since the last one, not since the press: from y 130 to 900 gives 770.
TEST(UiDrags, HandlerAndBehavioursSeeTheDrag) {
    test::UiWorld w;
    GameObject* canvas = w.MakeCanvas();
    GameObject* pad = w.Element("Pad", canvas, Box(0, 0, 1080, 600));
    auto* handler = pad->AddComponent<DragHandler>();
    auto* reader = pad->AddComponent<test::DragReader>();
    handler->onEndDrag = {w.Bind("Pause")};
    w.Frame();
    w.input->PointerDown(0, {500, 100});
    w.Frame();
    EXPECT_TRUE(handler->dragging());
    w.input->PointerMove(0, {500, 130});
    w.Frame();
    w.Frame();  // held still: no drag call
    w.input->PointerMove(0, {520, 900});  // beyond the pad: still its drag
    w.Frame();
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"begin", "drag 0,30", "drag 20,770", "end"}));
    EXPECT_EQ(w.Count("Pause"), 1);
    EXPECT_FALSE(handler->dragging());
}

// drag lists the calls the page's reader must see. It stays empty while the finger is within the
// slop, so a tap on a tile does not even begin a drag.
struct HandOverCase {
    const char* name;
    bool interactable;  // the button under the finger
    float moveX;        // how far the finger moves before it lifts (the slop is 27 pixels here)
    bool clicked;
    std::vector<std::string> drag;
};

class UiDragHandOver : public ::testing::TestWithParam<HandOverCase> {};

// Tiles on a swiped page: a finger that goes down on a tile and moves on swipes the page.
TEST_P(UiDragHandOver, AFingerMovingOffAButtonGoesToTheDragHandlerAboveIt) {
    const HandOverCase& c = GetParam();
    test::UiWorld w;
    GameObject* pad = w.Element("Pad", w.MakeCanvas(), Box(0, 0, 1080, 600));
    pad->AddComponent<DragHandler>();
    auto* reader = pad->AddComponent<test::DragReader>();
    GameObject* tile = w.ImageAt("Tile", pad, Box(400, 200, 600, 400));
    auto* button = tile->AddComponent<Button>();
    button->interactable = c.interactable;
    button->onClick = {w.Bind("Pause")};
    w.Frame();
    w.input->PointerDown(0, {500, 300});
    w.Frame();
    // A move of -200 or 150 ends at x 300 or 650, off the tile at 400..600. The first drag call
    // carries the whole distance from the press, so the part spent inside the slop is not lost.
    w.input->PointerMove(0, {500 + c.moveX, 300});
    w.Frame();
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_EQ(w.Count("Pause"), c.clicked ? 1 : 0);
    EXPECT_EQ(reader->seen, c.drag);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, UiDragHandOver,
    ::testing::Values(HandOverCase{"AWobbleStillClicks", true, 20, true, {}},
                      HandOverCase{"AMovePastTheSlopDragsFromThePress", true, -200, false, {"begin", "drag -200,0", "end"}},
                      HandOverCase{"ALockedButtonPassesTheDragToo", false, 150, false, {"begin", "drag 150,0", "end"}},
                      HandOverCase{"ALockedButtonNeverClicks", false, 0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiDrags, AButtonWithNoDragHandlerAboveKeepsTheFinger) {
    test::UiWorld w;
    GameObject* tile = w.ImageAt("Tile", w.MakeCanvas(), Box(400, 200, 600, 400));
    tile->AddComponent<Button>()->onClick = {w.Bind("Pause")};
    w.Frame();
    w.input->PointerDown(0, {500, 300});
    w.Frame();
    // 60 pixels is past the slop, yet x 560 is still on the tile, and with no drag handler above
    // there is nothing to hand the finger to.
    w.input->PointerMove(0, {560, 300});
    w.Frame();
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_EQ(w.Count("Pause"), 1) << "lifted over the button: a click, as before";
}

TEST(UiDrags, GoingToTheBackgroundEndsTheDrag) {
    test::UiWorld w;
    GameObject* pad = w.Element("Pad", w.MakeCanvas(), Box(0, 0, 1080, 600));
    auto* handler = pad->AddComponent<DragHandler>();
    auto* reader = pad->AddComponent<test::DragReader>();
    w.Frame();
    w.input->PointerDown(0, {500, 100});
    w.Frame();
    // No release is sent. Pausing must end the drag itself, and resuming with the finger still
    // down must not begin another.
    w.engine.SetApplicationPaused(true);
    w.engine.SetApplicationPaused(false);
    w.Frame();
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(handler->dragging());
}

// A button bound to a panel switch opens one panel and closes another; a destroyed target is
// skipped instead of crashing the click.
TEST(PanelSwitches, ButtonSwitchesPanelsAndSkipsGoneTargets) {
    test::UiWorld w;
    GameObject* canvas = w.MakeCanvas();
    GameObject* menu = w.ImageAt("Menu", canvas, Box(0, 0, 1080, 1920), false);
    GameObject* shop = w.ImageAt("Shop", canvas, Box(0, 0, 1080, 1920), false);
    GameObject* gone = w.ImageAt("Gone", canvas, Box(0, 0, 10, 10), false);
    shop->SetActive(false);
    GameObject* open = w.ImageAt("OpenShop", menu, Box(400, 900, 680, 1000));
    auto* sw = open->AddComponent<PanelSwitch>();
    sw->show = {Ref<GameObject>(shop), Ref<GameObject>(gone)};
    sw->hide = {Ref<GameObject>(menu), Ref<GameObject>(gone)};
    // The binding points at the button's own object, where the PanelSwitch sits. The button lies
    // inside the menu, so the click hides its own parent.
    open->AddComponent<Button>()->onClick = {UiAction{Ref<GameObject>(open), "Switch"}};
    w.engine.Destroy(gone);
    w.Frame();

    w.input->PointerDown(0, {500, 950});
    w.Frame();
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
}
