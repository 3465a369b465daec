#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace rc {

class GameObject;
class RenderSettings;

enum class LightType {
    Directional,  // the scene's sun (or moon): its colour, intensity and facing light the scene
    Point,        // a lamp: lit while enabled, with its glow shown
};

// A light on its object. A directional light hands its colour, intensity and the direction its
// transform faces (+z) to the scene's RenderSettings every frame, paused or not, so code that
// changes the light sees the change on the next drawn frame. A point light lights what lies
// within its range while it is enabled (RenderSettings::lamp), and shows its `glow` object (a
// bulb, a halo) meanwhile.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;  // = Directional  (integer in content: 0 directional, 1 point)
    Color color{1, 1, 1, 1};                  // = white
    float intensity = 1;                      // = 1     multiplies the colour
    float range = 10;                         // = 10    point lights: world units of reach
    Ref<GameObject> glow;                     // = none  shown while a point light is enabled

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Register(class TypeRegistry& types);

private:
    void Publish();
    void PublishLamp(RenderSettings& settings) const;
    void ShowGlow(bool on);
};

} // namespace rc
