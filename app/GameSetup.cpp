#include "app/GameSetup.h"

#include <cstdio>

#include "app/StoreDump.h"

#include "engine/ads/Ads.h"
#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Cameras.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Ui.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreSystem.h"
#include "game/GameTypes.h"
#include "game/ads/AdSetting.h"

namespace app {

namespace {

// Headless runs are reachable until a scenario says otherwise.
void InstallReachability(rc::Engine& engine, const RunOptions& options) {
    if (options.headless)
        engine.AddService<rc::Reachability>(std::make_unique<rc::ManualReachability>());
    else
        engine.AddService<rc::Reachability>(std::make_unique<rc::SystemReachability>());
}

// Sharing goes through the emulated bridge; on the desktop its text lands on the clipboard.
void InstallSharing(rc::Engine& engine, const RunOptions& options) {
    rc::Clipboard* clipboard = nullptr;
    if (options.headless)
        clipboard = &engine.AddService<rc::Clipboard>(std::make_unique<rc::RecordingClipboard>());
    else
        clipboard = &engine.AddService<rc::Clipboard>(std::make_unique<rc::SdlClipboard>(engine.log()));
    engine.AddService<rc::AndroidBridge>(std::make_unique<rc::EmulatedAndroidBridge>(engine.log(), clipboard));
}

// Headless runs read a fixed size unless told one, so their log lines stay the same everywhere.
void InstallDeviceMemory(rc::Engine& engine, const RunOptions& options) {
    if (options.memoryMb > 0) {
        engine.AddService<rc::DeviceMemory>(std::make_unique<rc::FixedDeviceMemory>(options.memoryMb));
    } else if (options.headless) {
        engine.AddService<rc::DeviceMemory>(std::make_unique<rc::FixedDeviceMemory>(RunOptions::kHeadlessMemoryMb));
    } else {
        auto system = std::make_unique<rc::SystemDeviceMemory>();
        if (!system->error().empty())
            engine.log().Error("device memory: " + system->error() + "; taking " + std::to_string(rc::SystemDeviceMemory::kFallbackMb) + " MB");
        engine.AddService<rc::DeviceMemory>(std::move(system));
    }
}

// The game's local clock: fixed headless or when --clock gives a time, else the system's.
std::unique_ptr<rc::Clock> MakeClock(const RunOptions& options) {
    if (auto at = rc::LocalDateTime::Parse(options.clock)) return std::make_unique<rc::ManualClock>(*at);
    if (options.headless) return std::make_unique<rc::ManualClock>();
    return std::make_unique<rc::SystemClock>();
}

} // namespace

void InstallGame(rc::Engine& engine, const RunOptions& options) {
    rc::Clock& clockRef = engine.AddService<rc::Clock>(MakeClock(options));

    auto store = rc::KeyValueStore::Open(options.dataDir / "settings.db", engine.log(), clockRef);
    rc::KeyValueStore& storeRef = engine.AddService(std::move(store));
    engine.AddService(std::make_unique<rc::StoreSystem>(storeRef));

    // Input first: its frame hook turns the events of the last frame into this frame's touches.
    rc::InstallInput(engine);
    // Before the UI: a full-screen ad takes the frame's input before the UI and the game see it.
    rc::InstallAds(engine, {options.adProfile, !options.headless});
    rc::InstallPhysics(engine);
    rc::InstallAnim(engine);
    rc::InstallCamera(engine);
    // After input: the UI takes its pointer events from this frame's touches.
    rc::InstallUi(engine);
    rc::InstallTweens(engine);
    rc::RegisterAudioTypes(engine.types());
    rc::RegisterPhysicsTypes(engine.types());
    rc::RegisterAnimTypes(engine.types());
    rc::RegisterCameraTypes(engine.types());
    rc::RegisterUiTypes(engine.types());
    rc::SceneLoader::Register(engine.types());
    rc::RegisterRenderTypes(engine.types());
    rc::RegisterAdTypes(engine.types());
    rc::InstallAudio(engine, !options.headless);
    rc::InstallRenderSettings(engine);
    if (options.headless)
        engine.AddService<rc::UrlOpener>(std::make_unique<rc::RecordingUrlOpener>(engine.log()));
    else
        engine.AddService<rc::UrlOpener>(std::make_unique<rc::SystemUrlOpener>(engine.log()));
    InstallReachability(engine, options);
    InstallDeviceMemory(engine, options);
    InstallSharing(engine, options);
    game::RegisterGameTypes(engine.types());
    game::AdSetting::RegisterLoader(engine.resources());
    game::RegisterGameResources(engine.resources());
    // The prototype rig's scene comes after the player's scenes, whose build indices stay.
    std::vector<std::string> scenes = engine.scenes().buildList();
    scenes.push_back("Prototype");
    engine.scenes().SetBuildList(std::move(scenes));
}

std::unique_ptr<rc::Engine> CreateGame(const RunOptions& options, rc::Log& log) {
    rc::EngineConfig config;
    config.contentDir = options.contentDir;
    config.seed = options.seed;
    config.log = &log;
    auto engine = std::make_unique<rc::Engine>(config);
    InstallGame(*engine, options);
    return engine;
}

int FinalExitCode(rc::Engine& engine) {
    auto* store = engine.Service<rc::KeyValueStore>();
    if (store && store->HasPendingChanges()) {
        engine.log().Error("store: values not saved: " + store->File().string() + " could not be written");
        return 1;
    }
    return engine.exitCode();
}

void DumpStore(rc::Engine& engine) {
    auto* store = engine.Service<rc::KeyValueStore>();
    if (!store) return;
    for (const auto& [key, value] : store->All()) std::printf("%s=%s\n", EscapeStoreKey(key).c_str(), rc::KeyValueStore::FormatValue(value).c_str());
    std::fflush(stdout);
}

} // namespace app
