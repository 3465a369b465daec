/*
 * Feeds hand-built SDL events to DesktopInput and checks what Input reports, then checks how
 * window and app events pause and resume the engine. Handle passes pointer and key events on to
 * Input and returns an AppLife value, which is None for events that leave the app's life alone.
 * The pointer and key tests poll Input once after each group of events, because touch phases and
 * key presses are judged from one poll to the next. DesktopLife takes the AppLife value and tells
 * the engine only when the paused state changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/DesktopInput.h"
#include "app/DesktopLife.h"
#include "engine/ads/AdNetwork.h"
#include "engine/input/Input.h"
#include "tests/support/TestEngine.h"

namespace app {
namespace {

using rc::Key;
using rc::TouchPhase;
using rc::Vec2;

// The which field names the mouse an event came from. SDL_TOUCH_MOUSEID there marks a mouse event
// that SDL made from a touch, and the case using it expects no touch, since the finger event
// already counts.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event Down(int x, int y, Uint8 button = SDL_BUTTON_LEFT) { return Button(SDL_MOUSEBUTTONDOWN, button, x, y); }
SDL_Event Up(int x, int y, Uint8 button = SDL_BUTTON_LEFT) { return Button(SDL_MOUSEBUTTONUP, button, x, y); }
// The state is the mask of buttons held during the move, such as SDL_BUTTON_LMASK. With 0 the
// mouse only hovers, which must give no touch.
SDL_Event Motion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}
// x, y: 0..1 across the window from its top left, as SDL reports fingers.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    // A finger is known by its device and its id together: id 1 on device 1 and id 1 on device 2
    // are two touches.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Only the scancode is filled in, the physical place of the key, because that is what MapKey
// takes.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// One touch as Input should report it, in logical units. The delta stays zero in cases where the
// pointer does not move.
struct TouchExpect {
    int fingerId;
    Vec2 position;
    TouchPhase phase;
    Vec2 delta{0, 0};
};

// Only the last frame is checked. Earlier frames build up the state it needs, such as the press
// that a drag or a release follows.
struct PointerCase {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;  // events fed before each frame's poll
    std::vector<TouchExpect> lastFrame;          // touches of the last frame
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const PointerCase& c) { return os << c.name; }

class DesktopPointers : public ::testing::TestWithParam<PointerCase> {};

// A 540x960 window onto the 1080x1920 logical screen: window pixels count double, and y flips
// to grow upwards from the bottom.
TEST_P(DesktopPointers, MapToLogicalTouches) {
    rc::Input input;
    DesktopInput desktop(input);
    desktop.SetWindowSize(540, 960);
    for (const auto& frame : GetParam().frames) {
        // Pointer events never change the app's life, so even the ignored ones must return None.
        for (const SDL_Event& e : frame) EXPECT_EQ(desktop.Handle(e), AppLife::None);
        input.Poll(1.f / 60);
    }
    const auto& expected = GetParam().lastFrame;
    // Fatal on a mismatch, because the loop below would otherwise ask for touches that are not
    // there. Order matters as well: touch i is compared with entry i, and the tables list touches
    // by rising fingerId.
    ASSERT_EQ(input.touchCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        rc::Touch t = input.GetTouch(static_cast<int>(i));
        EXPECT_EQ(t.fingerId, expected[i].fingerId);
        EXPECT_EQ(t.position, expected[i].position);
        EXPECT_EQ(t.phase, expected[i].phase);
        EXPECT_EQ(t.deltaPosition, expected[i].delta);
    }
}

// A press at window (270, 240) lands at x = 270 * 2 = 540 and y = (960 - 240) * 2 = 1440. A drag
// from y 480 up to 380 covers 100 window pixels, so the touch ends at (960 - 380) * 2 = 1160 with
// a delta of +200.
const PointerCase kPointers[] = {
    {"LeftButtonIsPointerZero", {{Down(270, 240)}}, {{0, {540, 1440}, TouchPhase::Began}}},
    {"BottomLeftCornerIsTheOrigin", {{Down(0, 960)}}, {{0, {0, 0}, TouchPhase::Began}}},
    {"RightButtonIsPointerOne", {{Down(54, 96, SDL_BUTTON_RIGHT)}}, {{1, {108, 1728}, TouchPhase::Began}}},
    {"BothButtonsAreTwoTouches",
     {{Down(10, 10), Down(20, 20, SDL_BUTTON_RIGHT)}},
     {{0, {20, 1900}, TouchPhase::Began}, {1, {40, 1880}, TouchPhase::Began}}},
    {"DragUpTheWindowMovesUp",
     {{Down(270, 480)}, {Motion(270, 380, SDL_BUTTON_LMASK)}},
     {{0, {540, 1160}, TouchPhase::Moved, {0, 200}}}},
    {"RightDragMovesPointerOne",
     {{Down(100, 100, SDL_BUTTON_RIGHT)}, {Motion(110, 100, SDL_BUTTON_RMASK)}},
     {{1, {220, 1720}, TouchPhase::Moved, {20, 0}}}},
    {"ReleaseEndsTheTouch", {{Down(270, 480)}, {Up(270, 480)}}, {{0, {540, 960}, TouchPhase::Ended}}},
    {"HoveringIsNoTouch", {{Motion(100, 100, 0)}}, {}},
    {"MiddleButtonIsNoTouch", {{Down(100, 100, SDL_BUTTON_MIDDLE)}}, {}},
    {"MouseEventsMadeFromTouchesAreIgnored", {{Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)}}, {}},
};
INSTANTIATE_TEST_SUITE_P(Mouse, DesktopPointers, ::testing::ValuesIn(kPointers),
                         [](const auto& info) { return std::string(info.param.name); });

// Fingers come after the mouse's pointers 0 and 1, whatever ids the device gives them.
const PointerCase kFingers[] = {
    {"FingerIsThePointerAfterTheMouse", {{Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)}}, {{2, {540, 1440}, TouchPhase::Began}}},
    {"TwoFingersTakeTheNextIds",
     {{Finger(SDL_FINGERDOWN, 900, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 5, 0.125f, 0.5f)}},
     {{2, {270, 480}, TouchPhase::Began}, {3, {135, 960}, TouchPhase::Began}}},
    {"SameFingerIdOnTwoDevicesIsTwoTouches",
     {{Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f, 1), Finger(SDL_FINGERDOWN, 1, 0.125f, 0.5f, 2)}},
     {{2, {270, 480}, TouchPhase::Began}, {3, {135, 960}, TouchPhase::Began}}},
    {"FingerAndMouseAtOnce",
     {{Down(270, 240), Finger(SDL_FINGERDOWN, 0, 0.25f, 0.75f)}},
     {{0, {540, 1440}, TouchPhase::Began}, {2, {270, 480}, TouchPhase::Began}}},
    {"FingerDragUpMovesUp",
     {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f)}},
     {{2, {540, 1440}, TouchPhase::Moved, {0, 480}}}},
    {"LiftedFingerEnds",
     {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)}},
     {{2, {540, 960}, TouchPhase::Ended}}},
    {"LiftedFingersIdIsReused",
     {{Finger(SDL_FINGERDOWN, 10, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 11, 0.25f, 0.75f)},
      {Finger(SDL_FINGERUP, 10, 0.5f, 0.5f)},
      {Finger(SDL_FINGERDOWN, 12, 0.125f, 0.5f)}},
     {{2, {135, 960}, TouchPhase::Began}, {3, {270, 480}, TouchPhase::Stationary}}},
    {"FingerOffTheWindowIsClampedToItsEdge", {{Finger(SDL_FINGERDOWN, 3, 1.5f, -0.25f)}}, {{2, {1080, 1920}, TouchPhase::Began}}},
    {"MotionOfAFingerNeverDownIsIgnored", {{Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f)}}, {}},
    {"LiftOfAFingerNeverDownIsIgnored", {{Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)}}, {}},
};
// Finger fractions scale straight to the logical screen: 0.25 from the top gives y = (1 - 0.25) *
// 1920 = 1440. Positions outside 0..1 are clamped first, so (1.5, -0.25) becomes (1, 0) and lands
// at (1080, 1920). In the reuse case fingers 10 and 11 take pointers 2 and 3; once 10 has lifted,
// finger 12 gets the free 2 while 11 keeps 3.
INSTANTIATE_TEST_SUITE_P(Touch, DesktopPointers, ::testing::ValuesIn(kFingers),
                         [](const auto& info) { return std::string(info.param.name); });

// The axis is null for keys that drive no axis, and axisValue is then not looked at.
struct KeyCase {
    const char* name;
    SDL_Scancode code;
    Key key;
    const char* axis;
    float axisValue;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }

class DesktopKeys : public ::testing::TestWithParam<KeyCase> {};

// Follows one key through three polls: pressed, still held while the system repeats it, and
// released. GetKeyDown and GetKeyUp hold for the poll that saw the change, while GetKey stays true
// for as long as the key is down.
TEST_P(DesktopKeys, PressAndReleaseFeedTheKeyAndItsAxis) {
    rc::Input input;
    DesktopInput desktop(input);
    desktop.Handle(KeyEvent(SDL_KEYDOWN, GetParam().code));
    input.Poll(1.f / 60);
    EXPECT_TRUE(input.GetKeyDown(GetParam().key));
    if (GetParam().axis) {
        EXPECT_EQ(input.GetAxisRaw(GetParam().axis), GetParam().axisValue);
    }
    desktop.Handle(KeyEvent(SDL_KEYDOWN, GetParam().code, true));  // auto-repeat: no new press
    input.Poll(1.f / 60);
    EXPECT_FALSE(input.GetKeyDown(GetParam().key));
    EXPECT_TRUE(input.GetKey(GetParam().key));
    desktop.Handle(KeyEvent(SDL_KEYUP, GetParam().code));
    input.Poll(1.f / 60);
    EXPECT_TRUE(input.GetKeyUp(GetParam().key));
}

// Left and down pull their axis to -1, right and up to +1. The arrows and the letter keys share
// the two axes but keep their own Key values.
const KeyCase kKeys[] = {
    {"LeftArrow", SDL_SCANCODE_LEFT, Key::Left, "Horizontal", -1},
    {"RightArrow", SDL_SCANCODE_RIGHT, Key::Right, "Horizontal", 1},
    {"UpArrow", SDL_SCANCODE_UP, Key::Up, "Vertical", 1},
    {"DownArrow", SDL_SCANCODE_DOWN, Key::Down, "Vertical", -1},
    {"A", SDL_SCANCODE_A, Key::A, "Horizontal", -1},
    {"D", SDL_SCANCODE_D, Key::D, "Horizontal", 1},
    {"W", SDL_SCANCODE_W, Key::W, "Vertical", 1},
    {"S", SDL_SCANCODE_S, Key::S, "Vertical", -1},
    {"Space", SDL_SCANCODE_SPACE, Key::Space, nullptr, 0},
    {"Escape", SDL_SCANCODE_ESCAPE, Key::Escape, nullptr, 0},
    {"PhoneBack", SDL_SCANCODE_AC_BACK, Key::Back, nullptr, 0},
};
INSTANTIATE_TEST_SUITE_P(Keyboard, DesktopKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// MapKey's result tests false for a key the game has no use for.
TEST(DesktopKeysOther, UnmappedKeysAreIgnored) {
    EXPECT_FALSE(DesktopInput::MapKey(SDL_SCANCODE_Q));
    EXPECT_FALSE(DesktopInput::MapKey(SDL_SCANCODE_RETURN));
}

// One SDL event and the AppLife value that Handle must return for it.
struct LifeCase {
    const char* name;
    SDL_Event event;
    AppLife life;
};

std::ostream& operator<<(std::ostream& os, const LifeCase& c) { return os << c.name; }

// Window events share one SDL type, and the kind of change sits in window.event.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// For events whose type alone says everything, such as SDL_QUIT.
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class DesktopLifeEvents : public ::testing::TestWithParam<LifeCase> {};

TEST_P(DesktopLifeEvents, MapToTheAppsLife) {
    rc::Input input;
    DesktopInput desktop(input);
    EXPECT_EQ(desktop.Handle(GetParam().event), GetParam().life);
}

// Losing the focus counts as going to the background even while the window stays visible. A new
// size returns None, and closing the window means the same as SDL_QUIT.
const LifeCase kLife[] = {
    {"Minimised", Window(SDL_WINDOWEVENT_MINIMIZED), AppLife::Background},
    {"Hidden", Window(SDL_WINDOWEVENT_HIDDEN), AppLife::Background},
    {"FocusLost", Window(SDL_WINDOWEVENT_FOCUS_LOST), AppLife::Background},
    {"Restored", Window(SDL_WINDOWEVENT_RESTORED), AppLife::Foreground},
    {"FocusGained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), AppLife::Foreground},
    {"Resized", Window(SDL_WINDOWEVENT_SIZE_CHANGED), AppLife::None},
    {"WindowClosed", Window(SDL_WINDOWEVENT_CLOSE), AppLife::Quit},
    {"Quit", Plain(SDL_QUIT), AppLife::Quit},
    {"PhoneGoesToBackground", Plain(SDL_APP_WILLENTERBACKGROUND), AppLife::Background},
    {"PhoneComesBack", Plain(SDL_APP_DIDENTERFOREGROUND), AppLife::Foreground},
};
INSTANTIATE_TEST_SUITE_P(Window, DesktopLifeEvents, ::testing::ValuesIn(kLife),
                         [](const auto& info) { return std::string(info.param.name); });

// Records what the engine tells behaviours.
class LifeRecorder : public rc::Behaviour {
public:
    // Kept in the order of the calls, so a test can check the sequence as well as the number of
    // calls.
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

// One trip to the background often brings several events, such as focus lost and then minimised.
// Apply returns true only for the one that changes the state, so behaviours hear of each change
// once.
TEST(DesktopLifeState, BackgroundPausesOnceAndForegroundResumesOnce) {
    rc::Log log;
    rc::Engine engine(rc::test::CapturingConfig(log));
    auto* rec = engine.CreateObject("Recorder")->AddComponent<LifeRecorder>();
    // Added before the first life event, so that the service is there to be told about the
    // background.
    rc::AdNetwork& ads = engine.AddService(std::make_unique<rc::AdNetwork>(engine));
    rc::test::Frames(engine, 1);
    DesktopLife life;
    EXPECT_FALSE(life.Apply(AppLife::Foreground, engine));  // already playing
    EXPECT_TRUE(life.Apply(AppLife::Background, engine));
    EXPECT_FALSE(life.Apply(AppLife::Background, engine));  // minimised after losing focus
    EXPECT_TRUE(life.paused());
    EXPECT_TRUE(ads.inBackground()) << "the ad network hears it too";
    EXPECT_TRUE(life.Apply(AppLife::Foreground, engine));
    EXPECT_FALSE(ads.inBackground());
    EXPECT_FALSE(life.paused());
    // Going away blurs before it pauses, and coming back resumes before it focuses. The two calls
    // to Apply that returned false left no entry, so the list holds exactly four.
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// A window given a number of frames (a benchmark) plays them all, focused or not.
TEST(DesktopLifeState, AMeasuredRunPlaysOnWhenAnotherWindowTakesTheFocus) {
    rc::Log log;
    rc::Engine engine(rc::test::CapturingConfig(log));
    auto* rec = engine.CreateObject("Recorder")->AddComponent<LifeRecorder>();
    rc::test::Frames(engine, 1);
    // With true, going to the background is ignored: Apply returns false, paused() stays false and
    // no behaviour hears of it.
    DesktopLife life(true);
    EXPECT_FALSE(life.Apply(AppLife::Background, engine));
    EXPECT_FALSE(life.paused());
    EXPECT_TRUE(rec->seen.empty());
}

} // namespace
} // namespace app
