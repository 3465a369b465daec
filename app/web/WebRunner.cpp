#include "app/web/WebRunner.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <emscripten.h>

#include "app/BrowserSync.h"
#include "app/DesktopInput.h"
#include "app/DesktopLife.h"
#include "app/ErrorScreen.h"
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/store/KeyValueStore.h"

namespace app {

namespace {

double Seconds() { return emscripten_get_now() / 1000.0; }

// One game per page.
class WebGame {
public:
    static WebGame* instance;

    explicit WebGame(const RunOptions& options) : options_(options) {}
    ~WebGame() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool Start() {
        log_.SetConsole(true);
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(std::string("cannot start SDL video: ") + SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
        // The page's style sizes the canvas (a portrait box filling the page); resizable makes
        // SDL follow it, and high DPI gives the canvas the device's pixels.
        window_ = SDL_CreateWindow("rollcourse", 0, 0, options_.windowWidth, options_.windowHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return Fail(std::string("cannot open the canvas: ") + SDL_GetError());
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail(std::string("cannot get a WebGL 2 context: ") + SDL_GetError());

        rc::EngineConfig config;
        config.contentDir = options_.contentDir;
        config.seed = options_.seedGiven ? options_.seed : static_cast<uint64_t>(emscripten_get_now() * 1000);
        config.log = &log_;
        engine_ = std::make_unique<rc::Engine>(config);
        InstallGame(*engine_, options_);
        if (options_.dumpStore) {
            log_.Info("store as found:");
            DumpStore(*engine_);
        }
        auto gl = std::make_unique<rc::GlRenderer>(log_, SDL_GL_GetProcAddress,
                                                   engine_->resources().Load<rc::FontAtlas>(rc::FontAtlas::kDefaultResource));
        if (!gl->ok()) return Fail("the WebGL 2 context cannot run the renderer");
        if (EM_ASM_INT({ return Module.storageUnreadable || Module.storageTaken ? 1 : 0; })) sync_.Block();
        renderer_ = &engine_->AddService(std::move(gl));
        input_ = engine_->Service<rc::Input>();
        if (!input_) return Fail("no input service");
        desktopInput_ = std::make_unique<DesktopInput>(*input_);
        Resize();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        log_.Info("canvas " + std::to_string(w) + "x" + std::to_string(h) + ", " + renderer_->glDescription());
        if (!engine_->scenes().LoadNow(options_.scene)) engine_->Fail("cannot start: scene '" + options_.scene + "' could not be loaded");
        ShowFault();
        started_ = Seconds();
        last_ = started_;
        return true;
    }

    void Frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
        if (!life_.paused() && !stopped_) {
            const double now = Seconds();
            // The first frame has no previous one to measure from; a tab the browser stopped
            // drawing gives no frame of its time away.
            const double seconds = frames_ == 0 ? 1.0 / 60 : std::min(now - last_, 0.1);
            last_ = now;
            engine_->Frame(seconds);
            ShowFault();
            SDL_GL_SwapWindow(window_);
            NoteFrame(Seconds() - now);
            if (engine_->quitRequested() && !showingFault_) Stop();
        }
        SyncIfDue();
    }

    void SyncDone(bool ok, const std::string& error) {
        sync_.Finished(ok, error, Seconds());
        PublishState();
        // A hidden page gets no frames to retry from: a timer brings the retry instead.
        if (!ok && (life_.paused() || stopped_))
            emscripten_async_call([](void*) { if (instance) instance->SyncIfDue(); }, nullptr,
                                  static_cast<int>(sync_.retryPause() * 1000) + 1);
    }

private:
    bool Fail(const std::string& why) {
        log_.Error(why + "; the game cannot run in this browser");
        return false;
    }

    void Resize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        renderer_->SetDrawableSize(w, h);
        SDL_GetWindowSize(window_, &w, &h);
        desktopInput_->SetWindowSize(w, h);
        // As on the desktop: the logical screen stays 1080 wide and takes the canvas's shape.
        if (w > 0 && h > 0) input_->screenSize = rc::Vec2(1080, 1080.f * static_cast<float>(h) / static_cast<float>(w));
    }

    void Handle(const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: Resize(); break;
            // Only the page's visibility is the app's life: a page that merely lost the
            // keyboard focus is still on screen.
            case SDL_WINDOWEVENT_HIDDEN: ChangeLife(AppLife::Background); break;
            case SDL_WINDOWEVENT_SHOWN: ChangeLife(AppLife::Foreground); break;
            default: break;
            }
            return;
        }
        if (event.type == SDL_APP_TERMINATING) {
            ChangeLife(AppLife::Background);
            return;
        }
        desktopInput_->Handle(event);
    }

    void ChangeLife(AppLife life) {
        if (stopped_ || !life_.Apply(life, *engine_)) return;
        // Going away: the store has just saved; that copy goes to the browser's storage first.
        if (life_.paused()) {
            sync_.Hurry();
            SyncIfDue();
        } else {
            last_ = Seconds();
        }
        PublishState();
    }

    void SyncIfDue() {
        auto* store = engine_->Service<rc::KeyValueStore>();
        if (!store || !sync_.Due(store->fileWrites(), Seconds())) return;
        EM_ASM({ Module.syncData(); });
    }

    void Stop() {
        // The page cannot close itself: the game ends, its last values saved and synced.
        stopped_ = true;
        engine_->Shutdown();
        sync_.Hurry();
        log_.Info("the game has ended; reload the page to play again");
        EM_ASM({ if (Module.setStatus) Module.setStatus('The game has ended; reload the page to play again.'); });
    }

    void ShowFault() {
        if (showingFault_ || !engine_->quitRequested() || engine_->failure().empty()) return;
        showingFault_ = true;
        ErrorScreen::Show(*engine_, engine_->failure());
    }

    void NoteFrame(double seconds) {
        ++frames_;
        if (frames_ == 1) log_.Info("first frame " + std::to_string(static_cast<int>((Seconds() - started_) * 1000)) + " ms after the start");
        recent_.push_back(seconds * 1000);
        if (recent_.size() >= kStatFrames) {
            std::sort(recent_.begin(), recent_.end());
            frameP50_ = recent_[recent_.size() / 2];
            frameP99_ = recent_[recent_.size() * 99 / 100];
            recent_.clear();
        }
        if (frames_ == 1 || frames_ % 30 == 0) PublishState();
    }

    // What the page (and the browser test) can read: Module.game.
    void PublishState() {
        auto* store = engine_ ? engine_->Service<rc::KeyValueStore>() : nullptr;
        const bool kept = store && sync_.Kept(store->fileWrites());
        EM_ASM(
            {
                // In parentheses: the macro would split the object at its commas.
                Module.game = ({frames : $0, frameMsP50 : $1, frameMsP99 : $2, paused : !!$3, kept : !!$4, syncFailures : $5});
            },
            static_cast<double>(frames_), frameP50_, frameP99_, life_.paused() ? 1 : 0, kept ? 1 : 0, sync_.failures());
    }

    static constexpr size_t kStatFrames = 120;

    RunOptions options_;
    rc::Log log_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<rc::Engine> engine_;
    rc::GlRenderer* renderer_ = nullptr;
    rc::Input* input_ = nullptr;
    std::unique_ptr<DesktopInput> desktopInput_;
    DesktopLife life_;
    BrowserSync sync_{log_};
    bool showingFault_ = false;
    bool stopped_ = false;
    double started_ = 0, last_ = 0;
    int64_t frames_ = 0;
    std::vector<double> recent_;
    double frameP50_ = 0, frameP99_ = 0;
};

WebGame* WebGame::instance = nullptr;

void FrameCallback() { WebGame::instance->Frame(); }

} // namespace

void RunWeb(const RunOptions& options) {
    // Lives as long as the page; the browser calls back into it for every frame.
    static std::unique_ptr<WebGame> game;
    game = std::make_unique<WebGame>(options);
    if (!game->Start()) return;
    WebGame::instance = game.get();
    emscripten_set_main_loop(FrameCallback, 0, 0);
}

} // namespace app

// The page's script (page.js) reports the end of a sync here.
extern "C" EMSCRIPTEN_KEEPALIVE void rollcourse_sync_finished(int ok, const char* error) {
    if (app::WebGame::instance) app::WebGame::instance->SyncDone(ok != 0, error ? error : "");
}
