#pragma once
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Clock.h"
#include "engine/render/Light.h"
#include "engine/ui/Ui.h"

namespace game {

class Prefs;

// The lighting setting that the menu (DayNightModes) and a level (gameplayDayNightModes) share:
// real-time mode lights the scene by the hour of the device's clock, night mode is always night.
// It lives in the stored pair "NaturalMode"/"NightMode": (1, 0) real time, (0, 1) night. Each
// scene applies its own look; the rules of the setting are these, in one place.
class DayNightSetting {
public:
    enum class Look { Unchanged, Day, Night };
    static constexpr int kLastDayHour = 16;  // real time: 00:00 to 16:59 is day, 17:00 to 23:59 night

    // Neither key has been stored: a fresh installation, which starts in real-time mode.
    static bool FreshInstall(const Prefs& prefs);
    // The start step both scenes share. A fresh installation stores "NaturalMode" = 1 and
    // switches the real-time toggle on: true, and the caller runs its RealTimeMode() (the
    // first write). Otherwise the toggles show the stored pair (ShowStored): false, and the
    // caller applies its look.
    static bool StartStep(Prefs& prefs, rc::Log& log, std::string_view who, rc::Toggle* nature, rc::Toggle* night);
    // The four tests of the stored keys in turn, a later one overriding an earlier one. A pair
    // that is neither (1, 0) nor (0, 1) (a damaged save) is named in an error line from `who`
    // and left as found: only the player's next choice writes the keys.
    static void ShowStored(const Prefs& prefs, rc::Log& log, std::string_view who, rc::Toggle* nature, rc::Toggle* night);
    // The real-time toggle changed: store what it now shows and switch the night toggle to match.
    static void StoreFromNature(Prefs& prefs, const rc::Toggle* nature, rc::Toggle* night);
    // The night toggle changed: the same from its side.
    static void StoreFromNight(Prefs& prefs, rc::Toggle* nature, const rc::Toggle* night);
    // What the stored keys and the hour (0 to 23) call for.
    static Look LookFor(const Prefs& prefs, int hour);
    // The engine's local clock; a bare engine without one reads the system's.
    static rc::LocalDateTime Now(const rc::Engine& engine);
    // "real-time mode at 12:00: day look" / "night mode: night look", for the log line of a look.
    static std::string Describe(const Prefs& prefs, const rc::LocalDateTime& now, Look look);

    // The sky and sun of a look, shared by the menu and a level.
    struct Sky {
        rc::Color sunColor;
        float exposure;       // the sky material's "_Exposure"
    };
    static constexpr Sky kDaySky{{1, 1, 1, 1}, 1};
    static constexpr Sky kNightSky{{0.502f, 0.502f, 0.502f, 1}, 0.22f};
    // Colours the sun, sets the scene's sky exposure, its ambient light and whether the disc in
    // the sky is the moon. Returns the exposure now on the sky (none: the scene has no sky).
    static std::optional<float> ApplySky(rc::Engine& engine, rc::Light* sun, Look look, rc::Color ambient, float sunIntensity);
};

} // namespace game
