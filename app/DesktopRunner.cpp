#include "app/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <sys/resource.h>

#include "app/DesktopInput.h"
#include "app/DesktopLife.h"
#include "app/ErrorScreen.h"
#include "app/FramePacer.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftwareRasterizer.h"

namespace app {

namespace {

struct SdlVideo {
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ~SdlVideo() { SDL_Quit(); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using ContextPtr = std::unique_ptr<void, ContextDeleter>;

int FallBackToHeadless(rc::Log& log, const RunOptions& options, const std::string& why) {
    log.Error(why + "; running headless without a window");
    RunOptions headless = options;
    headless.headless = true;
    int code = RunHeadless(headless);
    if (!options.screenshot.empty()) {
        log.Error("no screenshot saved: there is no window to draw in");
        return code ? code : 1;
    }
    return code;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    size_t k = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

bool SaveScreenshot(rc::Log& log, rc::GlRenderer& renderer, const std::string& file) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    std::string error;
    if (!renderer.ReadPixels(pixels, w, h) || !rc::PngWriter::Write(file, w, h, pixels, error)) {
        log.Error(error.empty() ? "cannot read the frame for " + file : error);
        return false;
    }
    log.Info("saved " + file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

// The most memory the process has held in RAM so far, as the kernel counts it.
long PeakResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

constexpr int kMultisamples = 4;

struct SdlPaceClock final : PaceClock {
    double Now() const override {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
};
struct ThreadSleeper final : PaceSleeper {
    void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

double DisplayRefreshHz(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Multisampling on a software rasteriser stores and resolves four samples a pixel on the CPU:
// dearer than the whole rest of the frame.
bool DrawsOnTheCpu() {
    using GetString = const rc::gl::GLubyte* (*)(rc::gl::GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const rc::gl::GLubyte* name = getString ? getString(rc::gl::RENDERER) : nullptr;
    return name && rc::SoftwareRasterizer::Is(reinterpret_cast<const char*>(name));
}

} // namespace

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

int RunDesktop(const RunOptions& options) {
    rc::Log log;
    log.SetConsole(true);

    // Touches and the mouse are pointers of their own; no emulation of one by the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlVideo video;
    if (!video.ok) return FallBackToHeadless(log, options, std::string("cannot start SDL video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    WindowPtr window;
    ContextPtr context;
    // Multisampling where the driver offers it; a window or context that cannot have it is
    // made again without.
    for (int samples : {kMultisamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        context.reset();
        window.reset(SDL_CreateWindow("rollcourse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                                      options.windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (window) context.reset(SDL_GL_CreateContext(window.get()));
        if (context && (samples == 0 || !DrawsOnTheCpu())) break;
        if (context) log.Info("the OpenGL driver draws on the CPU: no multisampling");
    }
    if (!window) return FallBackToHeadless(log, options, std::string("cannot open a window: ") + SDL_GetError());
    if (!context) return FallBackToHeadless(log, options, std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError());
    int samplesGot = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samplesGot) != 0) samplesGot = 0;
    SDL_GL_SetSwapInterval(1);

    rc::EngineConfig config;
    config.contentDir = options.contentDir;
    config.seed = options.seedGiven ? options.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    config.log = &log;
    // Declared after the window and context: the renderer frees its GPU names while they live.
    rc::Engine engine(config);
    RunOptions windowed = options;
    windowed.headless = false;
    InstallGame(engine, windowed);
    auto gl = std::make_unique<rc::GlRenderer>(log, SDL_GL_GetProcAddress, engine.resources().Load<rc::FontAtlas>(rc::FontAtlas::kDefaultResource));
    if (!gl->ok()) {
        gl.reset();
        engine.Shutdown();
        return FallBackToHeadless(log, options, "the OpenGL context cannot run the renderer");
    }
    // After InstallGame, so the camera system has moved the camera when the frame is drawn.
    rc::GlRenderer& renderer = engine.AddService(std::move(gl));
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(window.get(), &drawableW, &drawableH);
    std::string windowLine = "window " + std::to_string(options.windowWidth) + "x" + std::to_string(options.windowHeight);
    windowLine.append(", drawable ").append(std::to_string(drawableW)).append("x").append(std::to_string(drawableH));
    windowLine.append(samplesGot > 1 ? ", multisampling " + std::to_string(samplesGot) + "x" : std::string(", no multisampling"));
    windowLine.append(", ").append(renderer.glDescription());
    log.Info(windowLine);

    rc::Input* input = engine.Service<rc::Input>();
    rc::Input fallbackInput;
    DesktopInput desktopInput(input ? *input : fallbackInput);
    auto resize = [&] {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window.get(), &w, &h);
        renderer.SetDrawableSize(w, h);
        SDL_GetWindowSize(window.get(), &w, &h);
        desktopInput.SetWindowSize(w, h);
        // The logical screen stays 1080 wide and takes the window's shape, so the UI layout
        // follows its anchors when the window is resized (1080x1920 at the default 540x960).
        if (input && w > 0 && h > 0) input->screenSize = rc::Vec2(1080, 1080.f * static_cast<float>(h) / static_cast<float>(w));
    };
    resize();

    if (!engine.scenes().LoadNow(options.scene)) engine.Fail("cannot start: scene '" + options.scene + "' could not be loaded");
    // A fault that ends the game (the scene or its level template cannot be built) is shown in
    // the window until the player closes it; the exit code stays 1.
    bool showingFault = false;
    auto showFault = [&] {
        if (showingFault || !engine.quitRequested() || engine.failure().empty()) return;
        showingFault = true;
        ErrorScreen::Show(engine, engine.failure());
    };
    showFault();

    const bool capture = !options.screenshot.empty();
    // Screenshot runs are tests and tools: as fast as they can, unless a cap is asked for.
    const bool paced = !capture || options.fpsGiven;
    SdlPaceClock paceClock;
    ThreadSleeper sleeper;
    FramePacer pacer(paceClock, sleeper, DisplayRefreshHz(window.get()), options.fps);
    // A window plays until it is closed, unless a number of frames is asked for (benchmarks,
    // soak runs): then it closes after them and reports its frame times like any run.
    const int frameLimit = capture ? std::max(options.frames, 1) : options.framesGiven ? options.frames : -1;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    std::vector<double> frameMs;
    DesktopLife life(frameLimit >= 0);
    bool quit = false;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit && (showingFault || !engine.quitRequested()) && (frameLimit < 0 || static_cast<int>(frameMs.size()) < frameLimit)) {
        if (paced && !life.paused()) {
            // Game time stopped (the pause panel): a low rate that any input wakes at once,
            // once whatever moves on real time (a panel opening) has settled.
            const auto* tweens = engine.Service<rc::TweenSystem>();
            if (engine.time().timeScale == 0 && !(tweens && tweens->AnyRealTimeRunning())) {
                if (double left = pacer.Remaining(PaceState::Idle); left > 0)
                    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(left * 1000)));
                pacer.BeginFrame(PaceState::Idle);
            } else {
                pacer.WaitForNextFrame(PaceState::Playing);
            }
        }
        SDL_Event event;
        // While in the background the loop sleeps on events instead of drawing.
        bool got = life.paused() ? SDL_WaitEventTimeout(&event, 250) : SDL_PollEvent(&event);
        while (got) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
            AppLife change = desktopInput.Handle(event);
            if (change == AppLife::Quit) quit = true;
            // Back from the background: the time away is not a frame.
            if (life.Apply(change, engine) && !life.paused()) last = SDL_GetPerformanceCounter();
            got = SDL_PollEvent(&event);
        }
        if (quit || life.paused()) continue;
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = std::min(static_cast<double>(now - last) / ticksPerSecond, 0.1);
        last = now;
        // The first frame has no previous one to measure from.
        engine.Frame(frameMs.empty() ? 1.0 / 60 : seconds);
        showFault();
        if (capture && static_cast<int>(frameMs.size()) + 1 == frameLimit && !SaveScreenshot(log, renderer, options.screenshot))
            engine.Quit(1);
        const Uint64 swapStart = SDL_GetPerformanceCounter();
        SDL_GL_SwapWindow(window.get());
        const Uint64 swapEnd = SDL_GetPerformanceCounter();
        pacer.NoteSwap(static_cast<double>(swapEnd - swapStart) / ticksPerSecond);
        frameMs.push_back(static_cast<double>(swapEnd - now) / ticksPerSecond * 1000);
    }

    engine.Shutdown();
    const int64_t frames = renderer.framesDrawn();
    const double callsPerFrame = frames ? static_cast<double>(renderer.totalDrawCalls()) / static_cast<double>(frames) : 0;
    log.Info("frames " + std::to_string(frameMs.size()) + ", p50 " + Fixed(Percentile(frameMs, 0.5), 2) + " ms, p99 " +
             Fixed(Percentile(frameMs, 0.99), 2) + " ms, draw calls per frame " + Fixed(callsPerFrame, 1));
    log.Info("peak resident memory " + std::to_string(PeakResidentMegabytes()) + " MB");
    int code = FinalExitCode(engine);
    if (options.dumpStore) DumpStore(engine);
    return code;
}

} // namespace app
