#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/ContentFault.h"
#include "engine/core/TypeRegistry.h"

namespace rc {

// One editor-set key. Tangents are slopes (value per second) on either side of the key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// What a curve reads before its first key (preWrap) and after its last key (postWrap).
enum class CurveWrap { Clamp, Loop, PingPong };

// A keyframed function of one float: cubic Hermite between keys, using the keys' tangents.
// Outside the keys it holds the end values (Clamp, the default) or repeats (Loop, PingPong).
// No keys reads 0; one key reads its value everywhere. Keys sharing a time make a jump; at
// that time the later key's value is read.
//
// In content a curve is {"keys": [[t, v], [t, v, in, out], ...], "preWrap": "clamp",
// "postWrap": "loop"} or just the array of keys. A key given without tangents gets smooth
// ones: the slope through its neighbours, flat where the key is a peak or a dip (so the curve
// never overshoots its keys there), the slope to the one neighbour at either end (so two keys
// make a straight line).
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // in time order
    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    float Evaluate(float t) const;
    // The value of the last key at or before t (the first key's before it): for switches.
    float EvaluateStepped(float t) const;
    bool empty() const { return keys.empty(); }
    float startTime() const { return keys.empty() ? 0.f : keys.front().time; }
    float endTime() const { return keys.empty() ? 0.f : keys.back().time; }

    // Gives key i the smooth tangents described above.
    void SmoothTangents(size_t i);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: starts and ends at rest.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float v);

    // Reads the content form; on a fault fills it (JSON path under basePath) and returns none.
    static std::optional<AnimationCurve> FromJson(const Json& j, const std::string& basePath, ContentFault& fault);

private:
    float WrapTime(float t) const;
};

template <>
struct FieldCodec<AnimationCurve> {
    static void Decode(const Json& v, AnimationCurve& out, FieldSink& sink, const std::string& path) {
        if (v.is_null()) {
            out = AnimationCurve{};
            return;
        }
        ContentFault fault;
        if (auto curve = AnimationCurve::FromJson(v, path, fault))
            out = std::move(*curve);
        else
            sink.Fail(fault.path, fault.what);
    }
};

} // namespace rc
