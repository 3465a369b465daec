/*
 * Registers the loaders for render resources, adds two services to the engine, and hooks into
 * scene loading to refill one of them. For each scene the callback starts from default settings
 * and lays the skybox, ambient light and distances of the scene's JSON over them. A distance out
 * of range or an ambient colour that is not numeric is logged and leaves the default, so the scene
 * still loads.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/Sprite.h"

namespace rc {

namespace {

std::string Metres(double m) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", m);
    return text;
}

// A distance in metres, kept when the scene names none and kept (with an error line) when the
// scene's value is not a usable one.
void ReadDistance(Log& log, const std::string& scene, const Json& json, const char* key, float low, float high, float& value) {
    if (!json.contains(key)) return;
    const Json& v = json[key];
    // The type test must come first, since get<double> throws on a value that is no number. Both
    // limits themselves are allowed.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low || v.get<double>() > high) {
        log.Error("scene '" + scene + "': settings/" + key + ": expected a number of metres from " + Metres(low) + " to " +
                  Metres(high) + "; using " + Metres(value));
        return;
    }
    value = v.get<float>();
}

void ReadDistances(Log& log, const std::string& scene, const Json& json, RenderSettings& settings) {
    ReadDistance(log, scene, json, "shadowDistance", 1, 1000, settings.shadowDistance);
    ReadDistance(log, scene, json, "fogStart", 0, 100000, settings.fogStart);
    ReadDistance(log, scene, json, "fogEnd", 0, 100000, settings.fogEnd);
    // Checked after both reads because a scene may name only one of the two, which is then held
    // against the other's default. Equal values are refused too, so the fog always has a depth to
    // grow over: fogStart 200 with fogEnd 150 gives an end of 201.
    if (settings.fogEnd <= settings.fogStart) {
        log.Error("scene '" + scene + "': settings/fogEnd: must lie beyond fogStart (" + Metres(settings.fogStart) + "); using " +
                  Metres(settings.fogStart + 1));
        settings.fogEnd = settings.fogStart + 1;
    }
}

} // namespace

void InstallRenderSettings(Engine& engine) {
    Material::RegisterLoader(engine.resources());
    Mesh::RegisterLoader(engine.resources());
    Sprite::RegisterLoader(engine.resources());
    FontAtlas::RegisterLoader(engine.resources());
    RenderPipelineAsset::RegisterLoader(engine.resources());
    // Chosen once at start by the game; unlike the scene's look it outlives scene loads.
    engine.AddService(std::make_unique<RenderConfiguration>());
    RenderSettings& settings = engine.AddService(std::make_unique<RenderSettings>());
    // The callback keeps references to the engine and to the settings service, so both must live
    // as long as it can be called.
    engine.scenes().OnSceneSettings([&engine, &settings](const SceneInfo& scene, const Json& json) {
        // Assigned in place, which keeps references to the service valid while clearing what the
        // previous scene set. A scene whose settings are no object ends up with these defaults.
        settings = RenderSettings{};
        if (!json.is_object()) return;
        if (json.contains("skybox") && json["skybox"].is_string())
            settings.SetSkybox(engine.resources().Load<Material>(json["skybox"].get<std::string>()).get());
        // Only the first three numbers are used; alpha is set to 1.
        if (json.contains("ambient") && json["ambient"].is_array() && json["ambient"].size() >= 3) {
            const Json& a = json["ambient"];
            if (a[0].is_number() && a[1].is_number() && a[2].is_number())
                settings.ambientLight = Color(a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), 1);
            else
                engine.log().Error("scene '" + scene.name + "': settings/ambient: expected numbers");
        }
        // Comes last and works on the freshly reset settings, so the fallback values it reports
        // are the defaults, not those of the scene before.
        ReadDistances(engine.log(), scene.name, json, settings);
    });
}

} // namespace rc
