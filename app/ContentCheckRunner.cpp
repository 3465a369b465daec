#include "app/ContentCheckRunner.h"

#include <unistd.h>

#include "app/GameSetup.h"
#include "engine/ads/AdProfile.h"
#include "game/progress/AppLinks.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdSetting.h"

namespace app {

namespace {

// The scene settings the renderer reads by resource path.
void CheckSkybox(const rc::Json& settings, rc::FieldSink& sink) {
    if (!settings.is_object() || !settings.contains("skybox")) return;
    const rc::Json& sky = settings["skybox"];
    if (!sky.is_string()) return sink.Fail("/settings/skybox", "expected a resource path");
    std::string error;
    if (!sink.LoadResource(typeid(rc::Material), sky.get<std::string>(), error)) sink.Fail("/settings/skybox", error);
}

// Drawing falls back to a plain rectangle for a sprite that is not there; a check says so.
void CheckSprite(rc::Component& c, rc::FieldSink& sink, const std::string& path) {
    const std::string& sprite = static_cast<rc::Image&>(c).sprite;
    if (sprite.empty()) return;
    std::string error;
    if (!sink.LoadResource(typeid(rc::Sprite), sprite, error)) sink.Fail(path + "/fields/sprite", error);
}

// A label whose font is not there draws in the regular face; a check says so.
void CheckFont(rc::Component& c, rc::FieldSink& sink, const std::string& path) {
    const std::string& font = static_cast<rc::Text&>(c).font;
    if (font.empty()) return;
    std::string error;
    if (!sink.LoadResource(typeid(rc::FontAtlas), font, error)) sink.Fail(path + "/fields/font", error);
}

// Every ad network profile beside the scenes reads clean (a broken one would play fill-all).
void CheckAdProfiles(const std::filesystem::path& contentDir, rc::Log& log) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "ads", ec))
        if (entry.path().extension() == ".json") rc::ad_profile::Load(entry.path().string(), contentDir, log);
}

// The window draws every label in the regular face and bold ones in the bold face. No content
// file names them, so the walk over the files there are would pass a folder without them.
void CheckFaces(const rc::Resources& resources, rc::Log& log) {
    for (const char* face : {rc::FontAtlas::kDefaultResource, rc::FontAtlas::kBoldResource}) {
        const std::filesystem::path file = resources.resourcesDir() / (std::string(face) + ".ttf");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) log.Error(file.string() + ": /: the window's font '" + face + "' is missing");
    }
}

// The check must not touch the player's saved progress: its store lives in a scratch folder.
class ScratchFolder {
public:
    ScratchFolder() : path_(std::filesystem::temp_directory_path() / ("rollcourse-check-" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::create_directories(path_, ec);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

int RunContentCheck(const RunOptions& options) {
    rc::Log log;
    log.SetConsole(true);
    log.SetCapture(true);  // every error line counts, also those of loaders and registration
    ScratchFolder scratch;
    RunOptions o = options;
    o.headless = true;
    o.dataDir = scratch.path();
    int exitCode = 0;
    {
        std::unique_ptr<rc::Engine> engine = CreateGame(o, log);
        engine->types().AddCheck(typeid(rc::Image), CheckSprite);
        engine->types().AddCheck(typeid(rc::Text), CheckFont);
        rc::ContentCheck check(*engine);
        check.AddKind("clip", typeid(rc::AudioClip));
        check.AddKind("material", typeid(rc::Material), [](const void* m) { return static_cast<const rc::Material*>(m)->textureError; });
        check.AddKind("mesh", typeid(rc::Mesh));
        check.AddKind("animator", typeid(rc::AnimatorController));
        check.AddKind("timeline", typeid(rc::TimelineAsset));
        check.AddKind("sprite", typeid(rc::Sprite));
        check.AddKind("adsettings", typeid(game::AdSetting));
        check.AddKind(rc::RenderPipelineAsset::kKind, typeid(rc::RenderPipelineAsset));
        check.AddKind(game::AppLinks::kKind, typeid(game::AppLinks));
        check.AddSettingsRule(CheckSkybox);
        rc::ContentCheckCounts counts = check.Run();
        CheckAdProfiles(options.contentDir, log);
        CheckFaces(engine->resources(), log);
        int faults = log.Count(rc::LogLevel::Error);
        log.Info("content check of " + options.contentDir.string() + ": " + std::to_string(counts.scenes) + " scenes, " +
                 std::to_string(counts.templates) + " templates, " + std::to_string(counts.resources) + " other resources; " +
                 (faults == 0 ? std::string("no faults") : std::to_string(faults) + (faults == 1 ? " fault" : " faults")));
        exitCode = faults > 0 || engine->exitCode() != 0 ? 1 : 0;
    }
    return exitCode;
}

} // namespace app
