/*
 * Applies the stored day or night look to a level's sun, sky, night lamp and two shared materials.
 * Start and both toggle handlers end in GpDayNightModes, which asks DayNightSetting for the look,
 * applies it and logs the result. The handlers store the toggles' state first, because
 * GpDayNightModes reads the setting back through Prefs of its own. They reach the object to
 * relight through the static instance, so Start has to set that before anything else runs.
 */
#include "game/scenery/gameplayDayNightModes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"
#include "game/common/Prefs.h"

namespace game {

namespace {

// A material asset is shared by every renderer that draws it: the look tints them all at once,
// and the tint stays on the asset until the next look, as the level's content expects.
void SetMaterialColor(const std::shared_ptr<const rc::Material>& material, rc::Color color) {
    // The fields hold pointers to const, so the tint has to cast that away to write to the asset.
    // An unset material is skipped.
    if (material) const_cast<rc::Material&>(*material).color = color;
}

std::string FormatExposure(std::optional<float> exposure) {
    if (!exposure) return "no sky";
    char buf[32];
    std::snprintf(buf, sizeof buf, "sky exposure %g", static_cast<double>(*exposure));
    return buf;
}

} // namespace

void gameplayDayNightModes::Start() {
    instance = this;
    directionalLight = directionalLightObject ? directionalLightObject->GetComponent<rc::Light>() : nullptr;
    Prefs prefs(engine());
    // RealTimeMode stores the setting from the toggles before lighting the level; the other branch
    // lights it from what is already stored.
    if (DayNightSetting::StartStep(prefs, engine().log(), "gameplayDayNightModes", toggleNature.get(), toggleNight.get()))
        RealTimeMode();
    else
        GpDayNightModes();
}

void gameplayDayNightModes::OnDestroy() {
    // Cleared only while it still names this object, so destroying an old one does not drop a
    // newer one that has started since.
    if (instance.get() == this) instance = nullptr;
}

void gameplayDayNightModes::GpDayNightModes() {
    Prefs prefs(engine());
    const rc::LocalDateTime now = DayNightSetting::Now(engine());
    const DayNightSetting::Look look = DayNightSetting::LookFor(prefs, now.hour);
    // Unchanged leaves the lights and materials as they are, and must stop here: Apply treats
    // every look other than Night as day.
    if (look == DayNightSetting::Look::Unchanged) {
        engine().log().Info("gameplayDayNightModes: " + DayNightSetting::Describe(prefs, now, look));
        return;
    }
    Apply(look);
    const rc::RenderSettings* settings = engine().Service<rc::RenderSettings>();
    // Read after Apply, so the log line gives the exposure that the look left on the sky. Without
    // render settings or a skybox it says "no sky".
    const rc::Material* sky = settings ? settings->skybox() : nullptr;
    engine().log().Info("gameplayDayNightModes: " + DayNightSetting::Describe(prefs, now, look) + ", " +
                        FormatExposure(sky ? std::optional<float>(sky->GetFloat("_Exposure", 1)) : std::nullopt));
}

void gameplayDayNightModes::Apply(DayNightSetting::Look look) {
    const bool night = look == DayNightSetting::Look::Night;
    // In the order of the look's rows: sun, lamp, sky, then the two materials.
    DayNightSetting::ApplySky(engine(), directionalLight.get(), look, night ? nightAmbient : dayAmbient,
                              night ? nightSunIntensity : daySunIntensity);
    SetPointLight(night);
    if (night)
        gameObjectNightMode();
    else
        gameObjectDayMode();
}

void gameplayDayNightModes::SetPointLight(bool on) {
    if (!pointLight) return;
    // Only the Light component is switched; the object that carries it stays active.
    if (rc::Light* lamp = pointLight->GetComponent<rc::Light>()) lamp->SetEnabled(on);
}

void gameplayDayNightModes::RealTimeMode() {
    Prefs prefs(engine());
    DayNightSetting::StoreFromNature(prefs, toggleNature.get(), toggleNight.get());
    // With no instance the choice is still stored, and the next level start picks it up.
    if (gameplayDayNightModes* self = instance.get()) self->GpDayNightModes();
}

void gameplayDayNightModes::Nightmode() {
    Prefs prefs(engine());
    DayNightSetting::StoreFromNight(prefs, toggleNature.get(), toggleNight.get());
    if (gameplayDayNightModes* self = instance.get()) self->GpDayNightModes();
}

void gameplayDayNightModes::gameObjectDayMode() {
    // White has to be written, not assumed: a night tint from an earlier level stays on the shared
    // assets until it is replaced.
    SetMaterialColor(fence, {1, 1, 1, 1});
    SetMaterialColor(ramp, {1, 1, 1, 1});
}

void gameplayDayNightModes::gameObjectNightMode() {
    SetMaterialColor(fence, kFenceNight);
    SetMaterialColor(ramp, kRampNight);
}

void gameplayDayNightModes::Register(rc::TypeRegistry& types) {
    types.Add<gameplayDayNightModes>("gameplayDayNightModes")
        .Field("directionalLightObject", &gameplayDayNightModes::directionalLightObject)
        .Field("pointLight", &gameplayDayNightModes::pointLight)
        .Field("toggleNature", &gameplayDayNightModes::toggleNature)
        .Field("toggleNight", &gameplayDayNightModes::toggleNight)
        .Field("ramp", &gameplayDayNightModes::ramp)
        .Field("fence", &gameplayDayNightModes::fence)
        .Field("dayAmbient", &gameplayDayNightModes::dayAmbient)
        .Field("nightAmbient", &gameplayDayNightModes::nightAmbient)
        .Field("daySunIntensity", &gameplayDayNightModes::daySunIntensity, rc::FieldRange::AtLeast(0))
        .Field("nightSunIntensity", &gameplayDayNightModes::nightSunIntensity, rc::FieldRange::AtLeast(0))
        .Op("GpDayNightModes", &gameplayDayNightModes::GpDayNightModes)
        .Op("RealTimeMode", &gameplayDayNightModes::RealTimeMode)
        .Op("Nightmode", &gameplayDayNightModes::Nightmode)
        .Op("gameObjectDayMode", &gameplayDayNightModes::gameObjectDayMode)
        .Op("gameObjectNightMode", &gameplayDayNightModes::gameObjectNightMode);
}

} // namespace game
