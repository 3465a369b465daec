#pragma once
#include <optional>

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
// bottom left); arrows, WASD, space and escape (and the phone's back key) are keys.
class DesktopInput {
public:
    explicit DesktopInput(rc::Input& input) : input_(input) {}

    void SetWindowSize(int width, int height);  // in SDL's mouse units
    AppLife Handle(const SDL_Event& event);

    rc::Vec2 ToScreen(int x, int y) const;
    static std::optional<rc::Key> MapKey(SDL_Scancode code);
    static AppLife MapWindowEvent(Uint8 windowEvent);

private:
    static std::optional<int> PointerOf(Uint8 button);

    rc::Input& input_;
    rc::Vec2 window_{540, 960};
};

} // namespace app
