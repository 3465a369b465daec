#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/render/Sprite.h"

namespace rc {

class Resources;

// Surface description: a shader name, a main colour, an optional texture, a Blinn-Phong
// highlight, emitted light, and named float properties ("_Exposure"). The colour's alpha says
// how much of what lies behind shows through: below 1 the surface is blended, drawn after the
// opaque ones.
struct Material {
    std::string name;
    std::string shader = "lit";  // "lit", "unlit", "skybox"
    Color color{1, 1, 1, 1};
    Color tint{1, 1, 1, 1};      // skybox: sky colour towards the horizon
    std::map<std::string, float, std::less<>> floats;

    std::string texture;                          // = ""      resource path of a picture ("Textures/Wood"); none: plain colour
    std::shared_ptr<const Sprite> textureImage;   // = none    the picture, loaded with the material
    std::string textureError;                     // = ""      why the named picture did not load (drawn plain then)
    Vec2 tiling{1, 1};                            // = 1, 1    texture repeats per unit (of world size on boxes, of UV elsewhere)
    float specular = 0;                           // = 0       highlight strength, 0..1
    float shininess = 16;                         // = 16      highlight exponent, 1..512: higher is smaller and sharper
    Color emission{0, 0, 0, 1};                   // = black   light of its own, added after lighting (rgb)

    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
    bool HasProperty(std::string_view property) const { return floats.find(property) != floats.end(); }
    bool blended() const { return color.w < 1; }

    // Resource files: {"kind": "material", "shader": "lit", "color": [r,g,b,a], "alpha": 0.4,
    // "texture": "Textures/Wood", "tiling": [u, v] or one number, "specular": 0.5, "shininess": 32,
    // "emission": [r,g,b], "floats": {"_Exposure": 1}}. "alpha" sets the colour's alpha.
    // A texture that does not load leaves the material plain, with the reason in textureError.
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
