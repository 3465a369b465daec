#pragma once
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/ui/Ui.h"
#include "game/scenery/DayNightSetting.h"

namespace game {

// The menu's lighting setting: two mutually exclusive toggles, real-time mode (day or night by
// the device clock's hour) and night mode (always night), and the menu's day and night looks:
// the sun's colour, the background and loading pictures, the sky decorations and the sky's
// exposure. The clock is read when a look is applied, not while the menu stays open.
class DayNightModes : public rc::Behaviour {
public:
    static inline rc::Ref<DayNightModes> instance;  // set at start

    std::string DayMode;                              // = ""    background picture of the day look (sprite path)
    rc::Ref<rc::GameObject> DaySky;                   // = none  shown by day
    std::string NightMode;                            // = ""    background picture of the night look
    rc::Ref<rc::GameObject> NightSky;                 // = none  shown by night
    rc::Ref<rc::Image> BackgroundRawImage;            // filled at start: the image on this object
    rc::Ref<rc::GameObject> directionalLightObject;   // = none  the scene's sun object
    rc::Ref<rc::Light> directionalLight;              // filled at start from directionalLightObject
    rc::Ref<rc::Image> LoadingackgroundRawImage;      // = none  the loading screen's background
    rc::Ref<rc::GameObject> LoadingDaySky;            // = none
    rc::Ref<rc::GameObject> LoadingNightSky;          // = none
    rc::Ref<rc::GameObject> levelNightMode;           // = none  extra decoration shown only by night
    rc::Ref<rc::Toggle> toggleNature;                 // = none  real-time mode toggle
    rc::Ref<rc::Toggle> toggleNight;                  // = none  night mode toggle
    rc::Color dayAmbient{0.55f, 0.55f, 0.6f, 1};      // = (0.55, 0.55, 0.6)
    rc::Color nightAmbient{0.22f, 0.26f, 0.45f, 1};   // = (0.22, 0.26, 0.45)  moonlit blue
    float daySunIntensity = 1;                        // = 1
    float nightSunIntensity = 0.8f;                   // = 0.8

    void Start() override;
    void OnDestroy() override;

    void DayNightMode();
    void RealTimeMode();
    void Nightmode();

    static void Register(rc::TypeRegistry& types);

private:
    void Apply(DayNightSetting::Look look);
    void SetPicture(const std::string& sprite);
};

} // namespace game
