#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace rc {

class Resources;

// An object template: the JSON of one object tree, built into the scene by Engine::Instantiate.
struct Prefab {
    nlohmann::json doc;
    std::string file;  // for error lines
    std::string path;  // resource path

    static void RegisterLoader(Resources& resources);
};

} // namespace rc
