/*
 * Opens an SDL window with an OpenGL context and shows the frames drawn into it. The constructor
 * stops at the first step that fails and leaves the reason in error_, so callers check error()
 * before they draw or call Present.
 */
#include "bench/support/GlWindow.h"

#include <SDL2/SDL.h>

namespace rc::support {

GlWindow::GlWindow(int width, int height) {
    videoUp_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!videoUp_) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("rollcourse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    // Measure the frame, not the wait for the display.
    SDL_GL_SetSwapInterval(0);
}

GlWindow::~GlWindow() {
    // Tears down in reverse order of creation; a step the constructor never reached left its
    // member null or false and is skipped.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_Quit();
}

void GlWindow::Present() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_GL_SwapWindow(window_);
}

void* GlWindow::GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

} // namespace rc::support
