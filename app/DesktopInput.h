#pragma once
#include <map>
#include <optional>
#include <utility>

#include <SDL2/SDL.h>

#include "engine/core/MathTypes.h"
#include "engine/input/Key.h"

namespace rc {
class Input;
}

namespace app {

// What a window event means for the app's life.
enum class AppLife { None, Background, Foreground, Quit };

// Turns SDL events into the input layer's pointers and keys: the left mouse button is
// pointer 0, the right one pointer 1, positions in the logical screen's pixels (origin at the
// bottom left); fingers on a touch screen are pointers from kFirstFingerPointer up, each the
// lowest id free when it lands; arrows, WASD, space and escape (and the phone's back key) are keys.
class DesktopInput {
public:
    static constexpr int kFirstFingerPointer = 2;  // after the two mouse buttons

    explicit DesktopInput(rc::Input& input) : input_(input) {}

    void SetWindowSize(int width, int height);  // in SDL's mouse units
    AppLife Handle(const SDL_Event& event);

    rc::Vec2 ToScreen(int x, int y) const;
    rc::Vec2 FingerToScreen(float x, float y) const;  // x, y: 0..1 across the window from its top left
    static std::optional<rc::Key> MapKey(SDL_Scancode code);
    static AppLife MapWindowEvent(Uint8 windowEvent);

private:
    static std::optional<int> PointerOf(Uint8 button);
    void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);

    using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;

    rc::Input& input_;
    rc::Vec2 window_{540, 960};
    std::map<FingerKey, int> fingers_;  // fingers down, by their pointer id
};

} // namespace app
