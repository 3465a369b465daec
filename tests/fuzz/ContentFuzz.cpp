// Feeds arbitrary bytes to the content loader as a scene and as a resource file, on a headless
// engine with every game type registered: whatever the bytes, loading must end in a build or
// in error lines, never a crash, a hang or an exception out of the loader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ContentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {

namespace fs = std::filesystem;

struct Harness {
    fs::path root;
    rc::Log log;
    std::unique_ptr<rc::Engine> engine;

    Harness() {
        // Beside the run (scripts/fuzz runs each target in a scratch folder of its own).
        std::string pattern = (fs::current_path() / "content-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "content" / "resources");
        fs::create_directories(root / "data");
        log.SetCapture(false);
        rc::EngineConfig config;
        config.contentDir = root / "content";
        config.log = &log;
        engine = std::make_unique<rc::Engine>(config);
        app::RunOptions options;
        options.headless = true;
        options.dataDir = root / "data";
        options.contentDir = config.contentDir;
        app::InstallGame(*engine, options);
    }
};

Harness& Get() {
    static Harness harness;
    return harness;
}

void BuildAsScene(rc::Engine& engine, std::string_view text) {
    std::string error;
    auto doc = rc::JsonReader::Parse(text, error);
    if (!doc) return;
    rc::ContentBuilder builder(engine, "Fuzz.json");
    if (auto roots = builder.BuildScene(*doc))
        for (rc::GameObject* root : *roots) engine.DestroyUnbuilt(root);
}

template <class T>
void LoadAs(rc::Engine& engine, const char* path) {
    std::string error;
    engine.resources().TryLoad(typeid(T), path, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = Get();
    rc::Engine& engine = *h.engine;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    BuildAsScene(engine, text);

    {
        std::ofstream out(h.root / "content" / "resources" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine.resources().ClearCache();
    // As a template: built, then discarded unbuilt, so no behaviour runs on fuzzed values.
    if (auto prefab = engine.resources().Load<rc::Prefab>("Fuzz")) {
        rc::ContentBuilder builder(engine, prefab->file);
        if (rc::GameObject* root = builder.BuildTemplate(prefab->doc, nullptr)) engine.DestroyUnbuilt(root);
    }
    LoadAs<rc::AudioClip>(engine, "Fuzz");
    LoadAs<rc::Material>(engine, "Fuzz");
    LoadAs<rc::Mesh>(engine, "Fuzz");
    LoadAs<rc::CollisionMesh>(engine, "Fuzz");
    LoadAs<rc::AnimatorController>(engine, "Fuzz");
    LoadAs<rc::TimelineAsset>(engine, "Fuzz");
    engine.resources().ClearCache();
    engine.Frame(1.0 / 60);
    return 0;
}
