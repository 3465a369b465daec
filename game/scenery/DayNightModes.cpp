/*
 * Applies the stored lighting setting to the menu and stores it anew when a toggle changes. Start
 * collects the light and images, then lets DayNightSetting bring toggles and preferences into
 * step. RealTimeMode and Nightmode each store the pair of keys and then run DayNightMode, which
 * picks a look from the keys and the hour and passes it to Apply. The preferences are the link
 * between these steps, so they must be written before DayNightMode reads them.
 */
#include "game/scenery/DayNightModes.h"

#include <cstdio>

#include "engine/core/TypeRegistry.h"
#include "game/common/Prefs.h"

namespace game {

namespace {

// Unset decorations are skipped, so a scene may leave them out.
void Show(const rc::Ref<rc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

void DayNightModes::Start() {
    instance = this;
    // With no sun object the light stays null, and ApplySky then leaves the sun out.
    directionalLight = directionalLightObject ? directionalLightObject->GetComponent<rc::Light>() : nullptr;
    BackgroundRawImage = gameObject().GetComponent<rc::Image>();
    if (LoadingackgroundRawImage) LoadingackgroundRawImage = LoadingackgroundRawImage->gameObject().GetComponent<rc::Image>();
    // The night picture stands until a look is applied, and stays if the stored keys select none.
    SetPicture(NightMode);
    Prefs prefs(engine());
    // True only on a fresh install, where StartStep has just switched toggleNature on without
    // notifying. RealTimeMode then reads that toggle and stores the full pair, NaturalMode 1 and
    // NightMode 0, before drawing.
    if (DayNightSetting::StartStep(prefs, engine().log(), "DayNightModes", toggleNature.get(), toggleNight.get()))
        RealTimeMode();
    else
        DayNightMode();
}

void DayNightModes::OnDestroy() {
    // A later instance may have taken the reference in its own Start, and that one must be kept.
    if (instance.get() == this) instance = nullptr;
}

void DayNightModes::DayNightMode() {
    Prefs prefs(engine());
    const rc::LocalDateTime now = DayNightSetting::Now(engine());
    const DayNightSetting::Look look = DayNightSetting::LookFor(prefs, now.hour);
    std::string line = "DayNightModes: " + DayNightSetting::Describe(prefs, now, look);
    // Unchanged must not reach Apply, which would treat anything but Night as day.
    if (look != DayNightSetting::Look::Unchanged) {
        Apply(look);
        char exposure[48];
        std::snprintf(exposure, sizeof exposure, ", sky exposure %g",
                      static_cast<double>((look == DayNightSetting::Look::Night ? DayNightSetting::kNightSky : DayNightSetting::kDaySky).exposure));
        line += exposure;
    }
    engine().log().Info(line);
}

void DayNightModes::Apply(DayNightSetting::Look look) {
    const bool night = look == DayNightSetting::Look::Night;
    // In the order of the look's rows: sun, pictures, sky decorations, sky, night decoration.
    DayNightSetting::ApplySky(engine(), directionalLight.get(), look, night ? nightAmbient : dayAmbient,
                              night ? nightSunIntensity : daySunIntensity);
    SetPicture(night ? NightMode : DayMode);
    Show(DaySky, !night);
    Show(LoadingDaySky, !night);
    Show(NightSky, night);
    Show(LoadingNightSky, night);
    Show(levelNightMode, night);
}

void DayNightModes::SetPicture(const std::string& sprite) {
    if (BackgroundRawImage) BackgroundRawImage->sprite = sprite;
    if (LoadingackgroundRawImage) LoadingackgroundRawImage->sprite = sprite;
}

void DayNightModes::RealTimeMode() {
    Prefs prefs(engine());
    DayNightSetting::StoreFromNature(prefs, toggleNature.get(), toggleNight.get());
    // The redraw goes to the instance that started last, which need not be this object. With none
    // alive, the setting is still stored.
    if (DayNightModes* self = instance.get()) self->DayNightMode();
}

void DayNightModes::Nightmode() {
    Prefs prefs(engine());
    DayNightSetting::StoreFromNight(prefs, toggleNature.get(), toggleNight.get());
    if (DayNightModes* self = instance.get()) self->DayNightMode();
}

void DayNightModes::Register(rc::TypeRegistry& types) {
    // BackgroundRawImage and directionalLight are not registered as fields because Start fills
    // them in.
    types.Add<DayNightModes>("DayNightModes")
        .Field("DayMode", &DayNightModes::DayMode)
        .Field("DaySky", &DayNightModes::DaySky)
        .Field("NightMode", &DayNightModes::NightMode)
        .Field("NightSky", &DayNightModes::NightSky)
        .Field("directionalLightObject", &DayNightModes::directionalLightObject)
        .Field("LoadingackgroundRawImage", &DayNightModes::LoadingackgroundRawImage)
        .Field("LoadingDaySky", &DayNightModes::LoadingDaySky)
        .Field("LoadingNightSky", &DayNightModes::LoadingNightSky)
        .Field("levelNightMode", &DayNightModes::levelNightMode)
        .Field("toggleNature", &DayNightModes::toggleNature)
        .Field("toggleNight", &DayNightModes::toggleNight)
        .Field("dayAmbient", &DayNightModes::dayAmbient)
        .Field("nightAmbient", &DayNightModes::nightAmbient)
        .Field("daySunIntensity", &DayNightModes::daySunIntensity, rc::FieldRange::AtLeast(0))
        .Field("nightSunIntensity", &DayNightModes::nightSunIntensity, rc::FieldRange::AtLeast(0))
        .Op("DayNightMode", &DayNightModes::DayNightMode)
        .Op("RealTimeMode", &DayNightModes::RealTimeMode)
        .Op("Nightmode", &DayNightModes::Nightmode);
}

} // namespace game
