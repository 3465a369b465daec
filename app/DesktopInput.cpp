/*
 * Translates SDL events into pointer and key calls on the input layer. Handle is the entry: it
 * sends fingers to HandleFinger, looks up keys and buttons in the Map and PointerOf helpers, and
 * returns only window and app changes to its caller. Positions pass through ToScreen or
 * FingerToScreen, which rely on the size last given to SetWindowSize and on the input's
 * screenSize.
 */
#include "app/DesktopInput.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace app {

void DesktopInput::SetWindowSize(int width, int height) {
    // A side of zero or less becomes 1, because ToScreen divides by both.
    window_ = rc::Vec2(width > 0 ? width : 1, height > 0 ? height : 1);
}

rc::Vec2 DesktopInput::ToScreen(int x, int y) const {
    rc::Vec2 screen = input_.screenSize;
    // SDL counts y down from the top, so it is flipped. In a 540x960 window with a 1080x1920
    // screen, the mouse at (270, 240) gives (540, 1440).
    return rc::Vec2(static_cast<float>(x) / window_.x * screen.x, (window_.y - static_cast<float>(y)) / window_.y * screen.y);
}

rc::Vec2 DesktopInput::FingerToScreen(float x, float y) const {
    rc::Vec2 screen = input_.screenSize;
    // SDL can report a finger that slid just off the window a little outside 0..1.
    return rc::Vec2(std::clamp(x, 0.f, 1.f) * screen.x, (1 - std::clamp(y, 0.f, 1.f)) * screen.y);
}

void DesktopInput::HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    // Finger ids are paired with their touch device, so equal ids on two devices stay apart.
    const FingerKey key{finger.touchId, finger.fingerId};
    auto it = fingers_.find(key);
    if (type == SDL_FINGERDOWN) {
        if (it == fingers_.end()) {
            // Searches up from 2 for an id not in use: with 2 and 3 down, lifting 2 lets the next
            // finger take 2 again. A repeated down for a known finger keeps its id.
            int id = kFirstFingerPointer;
            while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
            it = fingers_.emplace(key, id).first;
        }
        input_.PointerDown(it->second, FingerToScreen(finger.x, finger.y));
        return;
    }
    if (it == fingers_.end()) return;  // it landed before we were listening
    if (type == SDL_FINGERMOTION) {
        input_.PointerMove(it->second, FingerToScreen(finger.x, finger.y));
        return;
    }
    // The pointer is released before the erase, which invalidates the iterator and frees the id
    // for the next finger.
    input_.PointerUp(it->second);
    fingers_.erase(it);
}

std::optional<rc::Key> DesktopInput::MapKey(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_LEFT: return rc::Key::Left;
    case SDL_SCANCODE_RIGHT: return rc::Key::Right;
    case SDL_SCANCODE_UP: return rc::Key::Up;
    case SDL_SCANCODE_DOWN: return rc::Key::Down;
    case SDL_SCANCODE_A: return rc::Key::A;
    case SDL_SCANCODE_D: return rc::Key::D;
    case SDL_SCANCODE_W: return rc::Key::W;
    case SDL_SCANCODE_S: return rc::Key::S;
    case SDL_SCANCODE_SPACE: return rc::Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return rc::Key::Escape;
    default: return std::nullopt;
    }
}

AppLife DesktopInput::MapWindowEvent(Uint8 windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST: return AppLife::Background;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED: return AppLife::Foreground;
    case SDL_WINDOWEVENT_CLOSE: return AppLife::Quit;
    default: return AppLife::None;
    }
}

// Other buttons have no pointer, and Handle ignores them.
std::optional<int> DesktopInput::PointerOf(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 0;
    if (button == SDL_BUTTON_RIGHT) return 1;
    return std::nullopt;
}

AppLife DesktopInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return AppLife::Quit;
    case SDL_APP_WILLENTERBACKGROUND: return AppLife::Background;
    case SDL_APP_DIDENTERFOREGROUND: return AppLife::Foreground;
    case SDL_WINDOWEVENT: return MapWindowEvent(event.window.event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches synthesised as mouse events would press pointer 0 twice.
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        auto id = PointerOf(event.button.button);
        if (!id) break;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input_.PointerDown(*id, ToScreen(event.button.x, event.button.y));
        else
            input_.PointerUp(*id);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        rc::Vec2 p = ToScreen(event.motion.x, event.motion.y);
        bool left = event.motion.state & SDL_BUTTON_LMASK;
        bool right = event.motion.state & SDL_BUTTON_RMASK;
        if (left) input_.PointerMove(0, p);
        if (right) input_.PointerMove(1, p);
        // While the left button is held the move has already gone to pointer 0; otherwise it is
        // reported as a plain mouse move, even when the right button is dragging.
        if (!left) input_.MouseMove(p);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event.tfinger, event.type); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Holding a key makes SDL send further down events; dropping them leaves one KeyDown per
        // press.
        if (event.key.repeat) break;
        auto key = MapKey(event.key.keysym.scancode);
        if (!key) break;
        if (event.type == SDL_KEYDOWN)
            input_.KeyDown(*key);
        else
            input_.KeyUp(*key);
        break;
    }
    default: break;
    }
    return AppLife::None;
}

} // namespace app
