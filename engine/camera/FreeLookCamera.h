#pragma once
#include <string>

#include "engine/camera/CameraRig.h"

namespace rc {

// A virtual camera on three stacked orbits around its follow target. yAxisValue slides it along
// a smooth curve through the orbits (0: bottom, 0.5: middle, 1: top); xAxisValue turns it
// around the target, 0 being behind it (toward -z) looking along +z. It aims at lookAt (or follow).
class FreeLookCamera : public CameraRig {
public:
    struct Orbit {
        float height = 0;  // above the target, world units
        float radius = 0;  // horizontal distance from the target, world units
    };

    Orbit topRig{4.5f, 1.75f};     // = (4.5, 1.75)
    Orbit middleRig{2.5f, 3};      // = (2.5, 3)
    Orbit bottomRig{0.4f, 1.3f};   // = (0.4, 1.3)
    float yAxisValue = 0.5f;       // = 0.5   // 0 bottom .. 1 top; kept in range
    float xAxisValue = 0;          // = 0     // heading, degrees in [-180, 180)
    std::string xAxisInput;        // = ""    // axis added to xAxisValue each frame ("Mouse X"); "": none
    std::string yAxisInput;        // = ""    // axis added to yAxisValue each frame ("Mouse Y"); "": none
    float xAxisSpeed = 300;        // = 300   // degrees per second at an input of 1
    float yAxisSpeed = 2;          // = 2     // axis units per second at an input of 1

    // The height and radius at an axis value (clamped to 0..1).
    Orbit OrbitAt(float y) const;
    void UpdateRig(float deltaTime, const Input* input) override;
};

} // namespace rc

#include "engine/core/TypeRegistry.h"  // FieldCodec

namespace rc {

// In content an orbit is {"height": h, "radius": r}; a missing member keeps its value.
template <>
struct FieldCodec<FreeLookCamera::Orbit> {
    static void Decode(const Json& v, FreeLookCamera::Orbit& out, FieldSink& sink, const std::string& path) {
        if (!v.is_object()) return sink.Fail(path, "expected an object with height and radius");
        FreeLookCamera::Orbit o = out;
        for (const auto& [key, value] : v.items()) {
            float* slot = key == "height" ? &o.height : key == "radius" ? &o.radius : nullptr;
            if (!slot) return sink.Fail(path + "/" + key, "unknown orbit field (height, radius)");
            if (!value.is_number()) return sink.Fail(path + "/" + key, "expected a number");
            if (!FloatInRange(value, *slot)) return sink.Fail(path + "/" + key, "number out of range");
        }
        out = o;
    }
};

} // namespace rc
