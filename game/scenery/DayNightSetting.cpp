/*
 * Keeps the lighting setting as two preference keys, NaturalMode and NightMode, that are meant to
 * be opposites: 1 and 0 for real time, 0 and 1 for night. StartStep or ShowStored brings the
 * toggles into line with the keys, and the two StoreFrom methods write the keys from a toggle.
 * LookFor turns the keys and an hour into a look, and ApplySky puts that look on the sun and the
 * render settings.
 */
#include "game/scenery/DayNightSetting.h"

#include <cstdio>

#include "engine/render/RenderSettings.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"

namespace game {

namespace {

void Show(rc::Toggle* toggle, bool on) {
    // Without notifying: the handlers that a change from here would run store the same pair.
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

// Both keys are written together, so a stored choice is one of the two valid pairs.
void StorePair(Prefs& prefs, bool realTime) {
    prefs.SetInt(StoredKeys::NaturalMode, realTime ? 1 : 0);
    prefs.SetInt(StoredKeys::NightMode, realTime ? 0 : 1);
}

} // namespace

// A single key present is enough to count as an earlier choice.
bool DayNightSetting::FreshInstall(const Prefs& prefs) {
    return !prefs.HasKey(StoredKeys::NaturalMode) && !prefs.HasKey(StoredKeys::NightMode);
}

// On a fresh install only NaturalMode is written; returning true tells the caller to store the
// full pair and draw. Otherwise the keys are only read.
bool DayNightSetting::StartStep(Prefs& prefs, rc::Log& log, std::string_view who, rc::Toggle* nature, rc::Toggle* night) {
    if (FreshInstall(prefs)) {
        prefs.SetInt(StoredKeys::NaturalMode, 1);
        Show(nature, true);
        return true;
    }
    ShowStored(prefs, log, who, nature, night);
    return false;
}

void DayNightSetting::ShowStored(const Prefs& prefs, rc::Log& log, std::string_view who, rc::Toggle* nature, rc::Toggle* night) {
    const int32_t natural = prefs.GetInt(StoredKeys::NaturalMode);
    const int32_t nightMode = prefs.GetInt(StoredKeys::NightMode);
    if (!((natural == 1 && nightMode == 0) || (natural == 0 && nightMode == 1))) {
        std::string line(who);
        line += ": the stored lighting setting NaturalMode=" + std::to_string(natural);
        line += " NightMode=" + std::to_string(nightMode);
        line += " is neither real time nor night; left as found";
        log.Error(line);
    }
    // The tests run in order, so NightMode has the last word: a stored 1 and 1 ends with the night
    // toggle on, 0 and 0 with the nature toggle on.
    if (natural == 1) Show(nature, true), Show(night, false);
    if (natural == 0) Show(nature, false), Show(night, true);
    if (nightMode == 1) Show(night, true), Show(nature, false);
    if (nightMode == 0) Show(night, false), Show(nature, true);
}

// The nature toggle decides and the other is set to its opposite. Switched off, it stores
// NaturalMode 0 and NightMode 1, so one mode is chosen either way.
void DayNightSetting::StoreFromNature(Prefs& prefs, const rc::Toggle* nature, rc::Toggle* night) {
    const bool realTime = nature && nature->isOn;
    Show(night, !realTime);
    StorePair(prefs, realTime);
}

// The mirror case: switching night off selects real time.
void DayNightSetting::StoreFromNight(Prefs& prefs, rc::Toggle* nature, const rc::Toggle* night) {
    const bool nightOn = night && night->isOn;
    Show(nature, !nightOn);
    StorePair(prefs, !nightOn);
}

DayNightSetting::Look DayNightSetting::LookFor(const Prefs& prefs, int hour) {
    // kLastDayHour itself still counts as day.
    if (prefs.GetInt(StoredKeys::NaturalMode) == 1) return hour <= kLastDayHour ? Look::Day : Look::Night;
    if (prefs.GetInt(StoredKeys::NightMode) == 1) return Look::Night;
    return Look::Unchanged;
}

rc::LocalDateTime DayNightSetting::Now(const rc::Engine& engine) {
    // A registered clock service takes precedence over the system clock, so the hour can be
    // supplied from outside.
    if (const rc::Clock* clock = engine.Service<rc::Clock>()) return clock->Now();
    return rc::SystemClock().Now();
}

std::string DayNightSetting::Describe(const Prefs& prefs, const rc::LocalDateTime& now, Look look) {
    std::string mode;
    if (prefs.GetInt(StoredKeys::NaturalMode) == 1) {
        char at[16];
        std::snprintf(at, sizeof at, "%02d:%02d", now.hour, now.minute);
        mode = "real-time mode at ";
        mode += at;
    } else if (prefs.GetInt(StoredKeys::NightMode) == 1) {
        mode = "night mode";
    } else {
        mode = "no mode stored";
    }
    mode += ": ";
    mode += look == Look::Day ? "day look" : look == Look::Night ? "night look" : "look unchanged";
    return mode;
}

// Returns the exposure it set, or nothing when there are no render settings or no skybox material.
// The sun, and the ambient light if settings exist, have changed by then even so.
std::optional<float> DayNightSetting::ApplySky(rc::Engine& engine, rc::Light* sun, Look look, rc::Color ambient, float sunIntensity) {
    const Sky& sky = look == Look::Night ? kNightSky : kDaySky;
    if (sun) {
        sun->color = sky.sunColor;
        sun->intensity = sunIntensity;
    }
    rc::RenderSettings* settings = engine.Service<rc::RenderSettings>();
    if (!settings) return std::nullopt;
    settings->ambientLight = ambient;
    settings->night = look == Look::Night ? 1.f : 0.f;  // the moon's disc in the sky, not the sun's
    rc::Material* material = settings->skybox();
    if (!material) return std::nullopt;
    material->SetFloat("_Exposure", sky.exposure);
    return sky.exposure;
}

} // namespace game
