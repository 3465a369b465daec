#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace rc {

class Engine;

struct ContentCheckCounts {
    int scenes = 0;
    int templates = 0;
    int resources = 0;  // every other resource file (text files, such as licences, are left out)
    int faults = 0;
};

// Builds every scene and template under the content folder and loads every other resource,
// without running any of it, so that faults play would meet only when something is used (a
// misspelt operation, a missing target or resource, a broken template spawned late) are
// reported at once: one error line "<file>: <JSON path>: <what>" each.
class ContentCheck {
public:
    // A check of a scene's "settings" object; faults go to the sink, paths from the file's root.
    using SettingsRule = std::function<void(const Json& settings, FieldSink& sink)>;

    explicit ContentCheck(Engine& engine) : engine_(engine) {}

    // JSON resources name what they are with "kind"; files of this kind must load as the type.
    // A JSON file without "kind" is an object template.
    // A loaded resource may still hold a fault its loader let pass (a material whose texture is
    // missing draws plain): verify names it, or returns "".
    using Verify = std::function<std::string(const void* resource)>;
    void AddKind(std::string kind, std::type_index type, Verify verify = {}) { kinds_.push_back({std::move(kind), type, std::move(verify)}); }
    void AddSettingsRule(SettingsRule rule) { settingsRules_.push_back(std::move(rule)); }

    ContentCheckCounts Run();

private:
    void CheckScene(const std::filesystem::path& file);
    void CheckBuildList(const std::filesystem::path& scenesDir);
    void CheckResource(const std::filesystem::path& file);
    void CheckTemplate(const std::filesystem::path& file, const Json& doc);
    void CheckKind(const std::filesystem::path& file, const std::string& resourcePath, const Json& doc);
    struct Kind {
        std::string name;
        std::type_index type;
        Verify verify;
    };
    void LoadAs(const Kind& kind, const std::filesystem::path& file, const std::string& resourcePath);
    void Fault(const std::filesystem::path& file, const std::string& jsonPath, const std::string& what);
    void FaultFromLoader(const std::filesystem::path& file, const std::string& error);

    Engine& engine_;
    std::vector<Kind> kinds_;
    std::vector<SettingsRule> settingsRules_;
    ContentCheckCounts counts_;
    std::set<std::string> loaderErrors_;  // said once each
};

} // namespace rc
