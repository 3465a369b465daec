#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace rc {

void InstallRenderSettings(Engine& engine) {
    Material::RegisterLoader(engine.resources());
    Mesh::RegisterLoader(engine.resources());
    Sprite::RegisterLoader(engine.resources());
    FontAtlas::RegisterLoader(engine.resources());
    RenderSettings& settings = engine.AddService(std::make_unique<RenderSettings>());
    engine.scenes().OnSceneSettings([&engine, &settings](const SceneInfo& scene, const Json& json) {
        settings = RenderSettings{};
        if (!json.is_object()) return;
        if (json.contains("skybox") && json["skybox"].is_string())
            settings.SetSkybox(engine.resources().Load<Material>(json["skybox"].get<std::string>()).get());
        if (json.contains("ambient") && json["ambient"].is_array() && json["ambient"].size() >= 3) {
            const Json& a = json["ambient"];
            if (a[0].is_number() && a[1].is_number() && a[2].is_number())
                settings.ambientLight = Color(a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), 1);
            else
                engine.log().Error("scene '" + scene.name + "': settings/ambient: expected numbers");
        }
    });
}

} // namespace rc
