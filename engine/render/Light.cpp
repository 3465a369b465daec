/*
 * Lights write themselves into the engine's one RenderSettings, on enabling and again in every
 * LateUpdate. Directional lights overwrite the sun fields, so of several the last to publish wins.
 * Point lights compete for a single lamp slot, which goes to the strongest of the current frame.
 * Disabling retracts no published value; it hides a point light's glow.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"

namespace rc {

void Light::OnEnable() {
    Publish();
    ShowGlow(true);
}

void Light::LateUpdate() { Publish(); }

void Light::OnDisable() { ShowGlow(false); }

void Light::Publish() {
    RenderSettings* settings = engine().Service<RenderSettings>();
    if (!settings) return;
    if (type == LightType::Point) {
        PublishLamp(*settings);
        return;
    }
    settings->sunColor = color;
    settings->sunIntensity = intensity;
    const Vec3 facing = transform().rotation() * Vec3(0, 0, 1);
    // A vector of almost no length cannot be normalized without NaNs, so the previous direction
    // stays.
    if (glm::length(facing) > 1e-6f) settings->sunDirection = glm::normalize(facing);
}

void Light::PublishLamp(RenderSettings& settings) const {
    const int64_t frame = engine().time().frameCount;
    const Vec3 light = Vec3(color) * intensity;
    RenderSettings::Lamp& lamp = settings.lamp;
    // A stamp from another frame means the slot is unclaimed, so even a weak light takes it.
    // Within a frame the score is colour length times range: (2,0,0) at range 10 scores 20 and
    // beats (3,0,0) at range 5. A tie keeps the holder.
    const bool stronger = lamp.frame != frame || glm::length(light) * range > glm::length(lamp.color) * lamp.range;
    if (stronger) lamp = {transform().position(), light, range, frame};
}

void Light::ShowGlow(bool on) {
    if (type == LightType::Point && glow) glow->SetActive(on);
}

void Light::Register(TypeRegistry& types) {
    types.Add<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity, FieldRange::AtLeast(0))
        .Field("range", &Light::range, FieldRange::Above(0))
        .Field("glow", &Light::glow)
        .Check([](Light& light, FieldSink& sink, const std::string& path) {
            // Publish treats whatever is not Point as directional, so a stray integer would
            // silently drive the sun.
            if (light.type != LightType::Directional && light.type != LightType::Point)
                sink.Fail(path + "/fields/type", "expected 0 (directional) or 1 (point)");
        });
}

} // namespace rc
