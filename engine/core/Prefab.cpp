/*
 * Registers the loader that reads a ".json" file into a Prefab, keeping the parsed document whole.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Resources.h"

namespace rc {

void Prefab::RegisterLoader(Resources& resources) {
    // Captured by value below, because the loader runs long after this function has returned.
    std::filesystem::path root = resources.resourcesDir();
    resources.RegisterLoader<Prefab>({".json"}, [root](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const Prefab> {
        auto doc = Resources::ReadJson(file, error);
        if (!doc) return nullptr;
        if (!doc->is_object()) {
            error = file.string() + ": a template must be one JSON object";
            return nullptr;
        }
        // Other resources (materials, clips) share the .json extension and say what they are.
        if (doc->contains("kind")) {
            error = file.string() + ": not an object template";
            return nullptr;
        }
        auto p = std::make_shared<Prefab>();
        // Moves the document out, so the checks on it have to come first.
        p->doc = std::move(*doc);
        p->file = file.string();
        // Under the root, Levels/Level3.json becomes "Levels/Level3", with forward slashes on
        // every platform.
        p->path = std::filesystem::relative(file, root).replace_extension().generic_string();
        return p;
    });
}

} // namespace rc
