#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace rc {

class Resources;

// Surface description: a shader name, a main colour and named float properties ("_Exposure").
struct Material {
    std::string name;
    std::string shader = "lit";  // "lit", "unlit", "skybox"
    Color color{1, 1, 1, 1};
    Color tint{1, 1, 1, 1};      // skybox: sky colour towards the horizon
    std::map<std::string, float, std::less<>> floats;

    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
    bool HasProperty(std::string_view property) const { return floats.find(property) != floats.end(); }

    // Resource files: {"kind": "material", "shader": "skybox", "color": [r,g,b,a], "floats": {"_Exposure": 1}}
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
