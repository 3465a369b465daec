// How controls and panels look while they change: a held button is drawn darker and smaller,
// a control that cannot be pressed is drawn dimmed, and panels fade and grow in and out. The
// look is drawn only: touches meet the laid-out rectangles throughout.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/TweenSystem.h"
#include "tests/engine/ui/UiTestWorld.h"

using namespace rc;
using test::Box;

namespace {

// Searches the laid-out elements, so a hidden object, which is not among them, gives null. The
// result points at an entry of that list; the tests look it up again after each frame.
const UiElement* ElementOf(const UiSystem& ui, const GameObject* go) {
    for (const UiElement& e : ui.elements())
        if (e.object.get() == go) return &e;
    return nullptr;
}

// A canvas at the reference screen with a button at 400..680 x 900..1000 (a label on it) and
// a drag surface at 0..1080 x 0..400.
struct LookRig {
    test::UiWorld w;
    GameObject* button = nullptr;
    GameObject* label = nullptr;
    GameObject* surface = nullptr;
    LookRig() {
        GameObject* canvas = w.MakeCanvas();
        button = w.ImageAt("Button", canvas, Box(400, 900, 680, 1000));
        button->AddComponent<Button>()->onClick = {w.Bind("Pause")};
        label = w.Element("Label", button, test::Placement{});
        label->AddComponent<Text>()->text = "GO";
        surface = w.ImageAt("Surface", canvas, Box(0, 0, 1080, 400));
        surface->AddComponent<DragHandler>();
        w.Frame();
    }
    // Needs an object that is active and laid out, since a null from ElementOf would be
    // dereferenced here.
    const UiElement& Of(const GameObject* go) const { return *ElementOf(*w.ui, go); }
};

struct LookCase {
    const char* name;
    std::function<void(LookRig&)> act;  // before one more frame
    bool buttonPressed;                 // drawn darker and smaller
    bool buttonDisabled;
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class ControlLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(ControlLooks, FollowTheFingerAndTheInteractableFlag) {
    LookRig rig;
    const LookCase& c = GetParam();
    c.act(rig);
    rig.w.Frame();
    const Button& b = *rig.button->GetComponent<Button>();
    const UiElement& button = rig.Of(rig.button);
    const UiElement& label = rig.Of(rig.label);
    const Rect laidOut{400, 900, 280, 100};
    EXPECT_EQ(button.rect, laidOut) << "touches meet the laid-out rectangle";
    // Disabled wins over pressed: a held button that is not interactable shows the disabled colour
    // and keeps its full size.
    const Color tint = c.buttonDisabled ? b.disabledColor : c.buttonPressed ? b.pressedColor : Color(1);
    EXPECT_EQ(button.tint, tint);
    EXPECT_EQ(label.tint, tint) << "the look covers what is drawn on the button";
    const float k = c.buttonPressed ? b.pressedScale : 1;
    EXPECT_NEAR(button.drawRect.width, 280 * k, 1e-3f);
    EXPECT_NEAR(button.drawRect.height, 100 * k, 1e-3f);
    EXPECT_NEAR(button.drawRect.center().x, 540, 1e-3f) << "about its pivot";
    EXPECT_NEAR(button.drawRect.center().y, 950, 1e-3f);
    EXPECT_NEAR(button.drawScale.x, k, 1e-5f);
    // The drag surface has no look of its own, so it must stay untinted and full size in each
    // case, even when it is the one held.
    const UiElement& surface = rig.Of(rig.surface);
    EXPECT_EQ(surface.tint, Color(1));
    EXPECT_EQ(surface.drawRect, surface.rect);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlLooks,
    testing::Values(
        LookCase{"Untouched", [](LookRig&) {}, false, false},
        LookCase{"HeldOverIt", [](LookRig& r) { r.w.input->PointerDown(0, {500, 950}); }, true, false},
        LookCase{"HeldThenMovedOff",
                 [](LookRig& r) {
                     r.w.input->PointerDown(0, {500, 950});
                     // The frame in between makes the press land on the button first, so the case
                     // tests a press that left the button and not one that missed it.
                     r.w.Frame();
                     r.w.input->PointerMove(0, {500, 1300});
                 },
                 false, false},
        LookCase{"MovedOffAndBackOn",
                 [](LookRig& r) {
                     r.w.input->PointerDown(0, {500, 950});
                     r.w.Frame();
                     r.w.input->PointerMove(0, {500, 1300});
                     r.w.Frame();
                     // The look depends on where the finger is now, for a press that began on the
                     // button: back over it, the button is drawn held again.
                     r.w.input->PointerMove(0, {520, 960});
                 },
                 true, false},
        LookCase{"Released",
                 [](LookRig& r) {
                     r.w.input->PointerDown(0, {500, 950});
                     r.w.Frame();
                     r.w.input->PointerUp(0);
                     r.w.Frame();
                 },
                 false, false},
        LookCase{"NotInteractable", [](LookRig& r) { r.button->GetComponent<Button>()->interactable = false; }, false, true},
        LookCase{"NotInteractableAndHeld",
                 [](LookRig& r) {
                     r.button->GetComponent<Button>()->interactable = false;
                     r.w.input->PointerDown(0, {500, 950});
                 },
                 false, true},
        LookCase{"DragSurfaceHeld", [](LookRig& r) { r.w.input->PointerDown(0, {500, 200}); }, false, false}),
    testing::PrintToStringParamName());

// The button is drawn smaller while held, but a finger that lifts near its laid-out edge (outside
// the drawn one) still clicks it.
TEST(ControlLook, ALiftAtTheLaidOutEdgeOfAHeldButtonClicks) {
    LookRig rig;
    rig.w.input->PointerDown(0, {402, 902});
    rig.w.Frame();
    // Makes sure that the point really is outside what is drawn. The drawn left edge is 540 - 140
    // * pressedScale, so x 402 is outside for scales below about 0.986.
    ASSERT_FALSE(rig.Of(rig.button).drawRect.Contains({402, 902}));
    rig.w.input->PointerUp(0);
    rig.w.Frame();
    EXPECT_EQ(rig.w.Count("Pause"), 1);
}

// A dimmed full-screen panel whose card holds a button bound to "Pause", closed by a PanelSwitch
// control; the panel opens and closes through its transition on real time.
struct PanelRig {
    test::UiWorld w;
    GameObject* panel = nullptr;
    GameObject* card = nullptr;
    GameObject* button = nullptr;
    GameObject* close = nullptr;
    PanelTransition* transition = nullptr;
    // Under is a full-screen button below the panel that records Changed, so a touch the panel
    // lets through can be counted. The close control runs Hide on its own PanelSwitch, which goes
    // through the panel's transition. With tweens false there is no tween system, and the panel
    // switches without any fade.
    explicit PanelRig(bool tweens = true) {
        if (tweens) InstallTweens(w.engine);
        GameObject* canvas = w.MakeCanvas();
        w.ImageAt("Under", canvas, Box(0, 0, 1080, 1920))->AddComponent<Button>()->onClick = {w.Bind("Changed")};
        panel = w.ImageAt("Panel", canvas, Box(0, 0, 1080, 1920));
        panel->SetActive(false);
        card = w.ImageAt("Card", panel, Box(140, 500, 940, 1400));
        button = w.ImageAt("Button", card, Box(100, 100, 400, 250));
        button->AddComponent<Button>()->onClick = {w.Bind("Pause")};
        close = w.ImageAt("Close", card, Box(600, 700, 750, 850));
        auto* sw = close->AddComponent<PanelSwitch>();
        sw->hide = {Ref<GameObject>(panel)};
        close->AddComponent<Button>()->onClick = {UiAction{Ref<GameObject>(close), "Hide"}};
        transition = panel->AddComponent<PanelTransition>();
        // The card is the part that grows and shrinks; the fade covers the whole panel.
        transition->card = card;
        w.Frame();
    }
    const UiElement* Of(const GameObject* go) const { return ElementOf(*w.ui, go); }
    // Aims at laid-out places, so it works while the card is still drawn smaller. The press and
    // the release each get a frame.
    void Tap(Vec2 at) {
        w.input->PointerDown(0, at);
        w.Frame();
        w.input->PointerUp(0);
        w.Frame();
    }
    // The card's corner at 140, 500 plus the middle of the button within the card, 250, 175.
    static constexpr Vec2 kButton{390, 675};  // the card's button on the screen
};

TEST(PanelTransitions, OpeningFadesInAndGrowsOnRealTimeWhileGameTimeIsStopped) {
    PanelRig rig;
    // With game time at a standstill, a transition driven by it would stay at its start and the
    // checks after the 12 frames below would fail.
    rig.w.engine.time().timeScale = 0;
    rig.panel->SetActive(true);
    rig.w.Frame();
    const float firstAlpha = rig.Of(rig.panel)->tint.w;
    // One frame in, the 800-pixel card must be drawn less than 760 wide.
    const float firstWidth = rig.Of(rig.card)->drawRect.width;
    EXPECT_LT(firstAlpha, 0.2f);
    EXPECT_LT(firstWidth, 800 * 0.95f);
    EXPECT_FLOAT_EQ(rig.Of(rig.card)->rect.width, 800) << "the layout itself does not move";
    EXPECT_FLOAT_EQ(rig.Of(rig.button)->tint.w, firstAlpha) << "everything under the panel fades with it";
    rig.w.Frame(12);  // past 0.18 s
    EXPECT_FLOAT_EQ(rig.Of(rig.panel)->tint.w, 1);
    EXPECT_FLOAT_EQ(rig.Of(rig.card)->drawRect.width, 800);
}

// Taps right after a panel opens (as scenarios make them) meet its settled layout.
TEST(PanelTransitions, AnOpeningPanelTakesTapsAtOnce) {
    PanelRig rig;
    rig.panel->SetActive(true);
    rig.w.Frame();
    // The card is still drawn smaller here, so the button is not yet drawn where it will settle;
    // the tap aims at the settled place and must hit.
    rig.Tap(PanelRig::kButton);
    EXPECT_EQ(rig.w.Count("Pause"), 1);
    EXPECT_TRUE(rig.w.ui->Press(*rig.button));
}

TEST(PanelTransitions, AClosingPanelStaysDrawnButTakesNoTouchesThenGoes) {
    PanelRig rig;
    rig.panel->SetActive(true);
    // 15 frames let the opening finish, so the drop of the tint below 1 further down is due to the
    // closing.
    rig.w.Frame(15);
    rig.Tap({815, 1275});  // the close control
    rig.w.Frame();
    EXPECT_TRUE(rig.panel->activeSelf()) << "still closing";
    EXPECT_TRUE(rig.transition->closing());
    EXPECT_LT(rig.Of(rig.panel)->tint.w, 1);
    EXPECT_FALSE(rig.w.ui->Press(*rig.button)) << "a closing panel takes no presses";
    // This point lies over both the card's button and Under. Touches pass by the closing panel
    // with its children, so the full-screen button below gets the click.
    rig.Tap(PanelRig::kButton);
    EXPECT_EQ(rig.w.Count("Pause"), 0) << "nor touches";
    EXPECT_EQ(rig.w.Count("Changed"), 1) << "they go to what lies under it";
    rig.w.Frame(12);
    EXPECT_FALSE(rig.panel->activeSelf());

    // Opened again, it starts from the beginning, ready to take touches.
    rig.panel->SetActive(true);
    rig.w.Frame();
    // Showing the panel has to clear the closing state, or it would go on refusing touches.
    EXPECT_FALSE(rig.transition->closing());
    EXPECT_LT(rig.Of(rig.panel)->tint.w, 0.2f);
    rig.Tap(PanelRig::kButton);
    EXPECT_EQ(rig.w.Count("Pause"), 1);
}

TEST(PanelTransitions, CodeThatHidesAClosingPanelLeavesItReadyToOpen) {
    PanelRig rig;
    rig.panel->SetActive(true);
    rig.w.Frame(15);
    rig.transition->Close();
    rig.w.Frame(3);
    // Hides the panel in the middle of its closing, without going through the transition. The 20
    // hidden frames and the 15 after reopening are each long enough for a close, so a tween left
    // alive would have time to hide the panel again.
    rig.panel->SetActive(false);
    rig.w.Frame(20);
    rig.panel->SetActive(true);
    rig.w.Frame(15);
    EXPECT_TRUE(rig.panel->activeSelf()) << "the old close tween is gone";
    EXPECT_FALSE(rig.transition->closing());
    EXPECT_FLOAT_EQ(rig.Of(rig.panel)->tint.w, 1);
}

TEST(PanelTransitions, WithoutTweensPanelsOpenAndCloseAtOnce) {
    PanelRig rig(false);
    rig.panel->SetActive(true);
    rig.w.Frame();
    EXPECT_FLOAT_EQ(rig.Of(rig.panel)->tint.w, 1);
    // No frame runs before the check, so without tweens Hide must deactivate the panel within the
    // call.
    PanelTransition::Hide(*rig.panel);
    EXPECT_FALSE(rig.panel->activeSelf());
}

} // namespace
