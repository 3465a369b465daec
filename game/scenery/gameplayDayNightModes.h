#pragma once
#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Ui.h"
#include "game/scenery/DayNightSetting.h"

namespace game {

// Lights a level by the stored lighting setting (real time or night) and lets the player change
// it from the pause card with the same pair of toggles as the menu. The look is chosen when the
// level starts and when a toggle changes; it does not follow the clock during play. The
// toggles' handlers work while the game is paused, since nothing here waits on game time.
class gameplayDayNightModes : public rc::Behaviour {
public:
    static inline rc::Ref<gameplayDayNightModes> instance;  // set at start

    rc::Ref<rc::GameObject> directionalLightObject;  // = none  the scene's sun object
    rc::Ref<rc::Light> directionalLight;              // filled at start from directionalLightObject
    rc::Ref<rc::GameObject> pointLight;               // = none  carries the night lamp's Light
    rc::Ref<rc::Toggle> toggleNature;                 // = none  real-time mode toggle
    rc::Ref<rc::Toggle> toggleNight;                  // = none  night mode toggle
    std::shared_ptr<const rc::Material> ramp;         // = none  the ramps' material: its colour tints every ramp
    std::shared_ptr<const rc::Material> fence;        // = none  the fences' material
    // Beyond the sun's colour: the ambient light and the sun's strength of each look, so a
    // night is deep blue and moonlit but the track and the ball stay readable.
    rc::Color dayAmbient{0.45f, 0.45f, 0.5f, 1};      // = (0.45, 0.45, 0.5)
    rc::Color nightAmbient{0.26f, 0.3f, 0.5f, 1};     // = (0.26, 0.3, 0.5)  moonlit blue
    float daySunIntensity = 1;                        // = 1
    float nightSunIntensity = 0.9f;                   // = 0.9

    static constexpr rc::Color kFenceNight{0.8f, 0.8f, 0.8f, 1};
    static constexpr rc::Color kRampNight{0.83f, 0.83f, 0.83f, 1};

    void Start() override;
    void OnDestroy() override;

    void GpDayNightModes();
    void RealTimeMode();
    void Nightmode();
    void gameObjectDayMode();
    void gameObjectNightMode();

    static void Register(rc::TypeRegistry& types);

private:
    void Apply(DayNightSetting::Look look);
    void SetPointLight(bool on);
};

} // namespace game
