#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/platform/Clock.h"

namespace app {

// A scenario file read into typed steps; every value has been checked, so running it needs
// no further look at the JSON.
namespace step {

struct Frames {
    int count = 0;
};
struct Seconds {
    double seconds = 0;
    bool real = false;  // also moves the wall clock
};
struct TouchDown {
    std::optional<float> x, y;  // pixels; the middle of the screen when absent
};
struct TouchUp {};
struct Drag {
    rc::Vec2 by{0, 0};  // pixels in all
    int frames = 1;
};
struct DragUi {
    std::string path;
    rc::Vec2 by{0, 0};
    int frames = 1;
};
struct Press {
    std::string path;
};
struct Slide {
    std::string path;
    float value = 0;
};
// The phone's back key (Escape on the desktop), pressed for one frame.
struct Back {};
struct Background {};
struct Foreground {};
// Closes the full-screen ad on screen as the player would, then runs one frame. watched: a
// rewarded ad is first played to its end (its reward is granted); otherwise it closes as it
// stands, and a rewarded ad closed before its end grants nothing.
struct CloseAd {
    bool watched = false;
};
struct SetClock {
    rc::LocalDateTime at;
};
struct SetNetwork {
    bool reachable = true;
};

struct ExpectActive {
    std::string path;
    bool is = true;
};
struct ExpectText {
    std::string path, equals;
};
struct ExpectStore {
    std::string key;
    std::variant<int64_t, double> equals;
    std::string shown;  // the expected value as written, for the failure line
};
struct ExpectAbsent {
    std::string key;
};
struct ExpectLog {
    std::string line;
    std::optional<int> count;  // exactly this many such lines so far; none: at least one
};
struct ExpectPosition {
    std::string path;
    rc::Vec3 near{0, 0, 0};
    float within = 0.5f;
};
struct ExpectTag {
    std::string path, equals;
};
struct ExpectScene {
    std::string name;
};
// An AudioSource's state; each part is checked only when given.
struct ExpectSound {
    std::string path;
    std::optional<float> volume;  // within 0.001
    std::optional<std::string> clip;  // the clip's resource path
    std::optional<bool> playing;
};
struct ExpectSprite {
    std::string path, equals;  // an Image's sprite path
};

} // namespace step

using ScenarioStep = std::variant<step::Frames, step::Seconds, step::TouchDown, step::TouchUp, step::Drag, step::DragUi, step::Press,
                                  step::Slide, step::Back, step::Background, step::Foreground, step::CloseAd, step::SetClock, step::SetNetwork, step::ExpectActive,
                                  step::ExpectText, step::ExpectStore, step::ExpectAbsent, step::ExpectLog, step::ExpectPosition,
                                  step::ExpectTag, step::ExpectScene, step::ExpectSound, step::ExpectSprite>;

using StoredValue = std::variant<int32_t, float>;

struct Scenario {
    std::optional<std::string> scene;
    std::optional<uint64_t> seed;
    std::optional<rc::LocalDateTime> clock;
    std::optional<bool> network;
    std::optional<std::string> adProfile;
    std::vector<std::pair<std::string, StoredValue>> store;  // set before the first scene loads
    // The scenario (a file name in the same folder, without ".json") whose stored settings this
    // one starts from: a test runs that one first on the same data folder, as a restart of the
    // program. The program itself only reads the name.
    std::optional<std::string> after;
    std::vector<ScenarioStep> steps;
};

} // namespace app
