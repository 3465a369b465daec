#pragma once
#include <string>
#include <string_view>

namespace rc {
class Engine;
class GameObject;
}  // namespace rc

namespace app {

// What a window shows when the game cannot run (a scene or level template that cannot be
// built): the world is cleared and a full-screen panel names the fault, so a player sees
// why instead of an empty world. Built in code, since the content itself may be what is broken.
class ErrorScreen {
public:
    static constexpr size_t kLineLength = 40;  // characters per line at the reference width

    // Destroys every object and puts up the panel; returns its root ("ErrorScreen", with the
    // children "Title" and "Message").
    static rc::GameObject* Show(rc::Engine& engine, std::string_view fault);
    // The fault broken into lines of at most kLineLength characters, at spaces or after '/'
    // where it can be.
    static std::string Wrap(std::string_view text);
};

} // namespace app
