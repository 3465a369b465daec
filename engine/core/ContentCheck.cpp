#include "engine/core/ContentCheck.h"

#include <algorithm>

#include "engine/core/ContentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace rc {

namespace fs = std::filesystem;

namespace {
// Sorted, so the lines come in the same order on every machine.
std::vector<fs::path> FilesUnder(const fs::path& dir, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    auto add = [&](const fs::directory_entry& e) {
        std::error_code fileEc;
        if (e.is_regular_file(fileEc)) files.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied | fs::directory_options::follow_directory_symlink, ec)) add(e);
    else
        for (const auto& e : fs::directory_iterator(dir, ec)) add(e);
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

ContentCheckCounts ContentCheck::Run() {
    counts_ = {};
    loaderErrors_.clear();
    const fs::path scenes = engine_.resources().contentDir() / "scenes";
    std::error_code ec;
    if (!fs::is_directory(scenes, ec)) Fault(scenes, "/", "no scenes folder");
    for (const fs::path& file : FilesUnder(scenes, false))
        if (file.extension() == ".json") CheckScene(file);
    CheckBuildList(scenes);
    for (const fs::path& file : FilesUnder(engine_.resources().resourcesDir(), true)) CheckResource(file);
    return counts_;
}

// The walk above reads only the regular files there are; a scene of the build list that is
// missing, or is a folder or a FIFO, would stop play at its load and must not pass a check.
void ContentCheck::CheckBuildList(const fs::path& scenes) {
    for (const std::string& name : engine_.scenes().buildList()) {
        const fs::path file = scenes / (name + ".json");
        std::error_code ec;
        const fs::file_status status = fs::status(file, ec);
        if (!fs::exists(status)) Fault(file, "/", "scene '" + name + "' of the build list has no file");
        else if (!fs::is_regular_file(status)) Fault(file, "/", "scene '" + name + "' of the build list is not a regular file");
    }
}

void ContentCheck::Fault(const fs::path& file, const std::string& jsonPath, const std::string& what) {
    ++counts_.faults;
    engine_.log().Error(file.string() + ": " + jsonPath + ": " + what);
}

void ContentCheck::FaultFromLoader(const fs::path& file, const std::string& error) {
    // One fault, one line: a resource read from two files (a sprite and its sidecar) that fails
    // is met from both.
    if (!loaderErrors_.insert(error).second) return;
    // Loaders mostly name the file and the JSON path themselves; the rest get them added.
    if (error.starts_with(file.string() + ":")) {
        ++counts_.faults;
        engine_.log().Error(error);
    } else {
        Fault(file, "/", error);
    }
}

void ContentCheck::CheckScene(const fs::path& file) {
    ++counts_.scenes;
    std::string error;
    auto doc = Resources::ReadJson(file, error);
    if (!doc) return FaultFromLoader(file, error);
    ContentBuilder builder(engine_, file.string());
    builder.SetChecking(true);
    auto roots = builder.BuildScene(*doc);
    if (doc->is_object() && doc->contains("settings"))
        for (const SettingsRule& rule : settingsRules_) rule((*doc)["settings"], builder);
    counts_.faults += builder.errorCount();
    if (roots)
        for (GameObject* root : *roots) engine_.DestroyUnbuilt(root);
}

void ContentCheck::CheckResource(const fs::path& file) {
    const fs::path relative = file.lexically_relative(engine_.resources().resourcesDir());
    const std::string resourcePath = fs::path(relative).replace_extension().generic_string();
    const std::string extension = file.extension().string();
    // Licences and notes beside the resources they describe are no resources.
    if (extension.empty() || extension == ".txt" || extension == ".md") return;
    if (extension == ".json") {
        std::string error;
        auto doc = Resources::ReadJson(file, error);
        if (!doc) {
            ++counts_.resources;
            return FaultFromLoader(file, error);
        }
        if (doc->is_object() && !doc->contains("kind")) return CheckTemplate(file, *doc);
        ++counts_.resources;
        return CheckKind(file, resourcePath, *doc);
    }
    ++counts_.resources;
    std::vector<std::type_index> types = engine_.resources().TypesReading(extension);
    if (types.empty()) return Fault(file, "/", "no resource type is read from '" + extension + "' files");
    // One of the types that read the extension must take the file.
    std::string firstError;
    for (std::type_index type : types) {
        std::string error;
        if (engine_.resources().TryLoad(type, resourcePath, error)) return;
        if (firstError.empty()) firstError = error;
    }
    FaultFromLoader(file, firstError);
}

void ContentCheck::CheckTemplate(const fs::path& file, const Json& doc) {
    ++counts_.templates;
    ContentBuilder builder(engine_, file.string());
    builder.SetChecking(true);
    GameObject* root = builder.BuildTemplate(doc, nullptr);
    counts_.faults += builder.errorCount();
    if (root) engine_.DestroyUnbuilt(root);
}

void ContentCheck::CheckKind(const fs::path& file, const std::string& resourcePath, const Json& doc) {
    if (!doc.is_object()) return Fault(file, "/", "a resource file must be one JSON object");
    const Json& kind = doc["kind"];
    if (!kind.is_string()) return Fault(file, "/kind", "expected the resource kind as a string");
    bool known = false;
    for (const Kind& k : kinds_)
        if (k.name == kind.get<std::string>()) {
            known = true;
            LoadAs(k, file, resourcePath);
        }
    if (!known) Fault(file, "/kind", "unknown resource kind '" + kind.get<std::string>() + "'");
}

void ContentCheck::LoadAs(const Kind& kind, const fs::path& file, const std::string& resourcePath) {
    std::string error;
    auto resource = engine_.resources().TryLoad(kind.type, resourcePath, error);
    if (!resource) return FaultFromLoader(file, error);
    if (!kind.verify) return;
    if (std::string fault = kind.verify(resource.get()); !fault.empty()) FaultFromLoader(file, fault);
}

} // namespace rc
