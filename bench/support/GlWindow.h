#pragma once
#include <string>

struct SDL_Window;

namespace rc::support {

// A desktop window with an OpenGL 3.3 core context current, as the desktop front end opens
// it, for measuring frames drawn by the real renderer (under Xvfb in CI).
class GlWindow {
public:
    GlWindow(int width, int height);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Empty when the window and context are up; otherwise why not.
    const std::string& error() const { return error_; }
    // Takes the window's pending events, as the desktop loop does each frame, and shows the frame.
    void Present();
    static void* GetProc(const char* name);

private:
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

} // namespace rc::support
