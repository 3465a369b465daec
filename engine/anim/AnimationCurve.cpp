/*
 * Evaluates keyframed curves and reads them from JSON. A lookup folds the time into the range of
 * the keys, finds the keys around it by binary search, and either blends them with a cubic or, for
 * switches, holds the earlier one. Folding and searching both rely on keys in time order: FromJson
 * enforces it, and code that fills the list itself has to keep it. Tangents left out of the
 * content are worked out once all keys are read, since they depend on the neighbours on both
 * sides.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

// Keys at the same time give 0, where the slope would divide by zero.
float Secant(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.f;
}

std::optional<CurveWrap> WrapFromName(const std::string& s) {
    if (s == "clamp") return CurveWrap::Clamp;
    if (s == "loop") return CurveWrap::Loop;
    if (s == "pingpong") return CurveWrap::PingPong;
    return std::nullopt;
}

} // namespace

// Needs at least one key, as it reads the first and the last; both callers test for that.
float AnimationCurve::WrapTime(float t) const {
    float t0 = keys.front().time, t1 = keys.back().time;
    float len = t1 - t0;
    bool before = t < t0;
    // The last key's time counts as inside, so a looping curve reads its last key there and starts
    // over only after it. Keys that all share one time leave no length to repeat, and the
    // remainder below would be undefined, so they end here too.
    if ((!before && t <= t1) || len <= 0) return std::clamp(t, t0, t1);
    CurveWrap mode = before ? preWrap : postWrap;
    if (mode == CurveWrap::Clamp) return before ? t0 : t1;
    float u = std::fmod(t - t0, len);
    // fmod keeps the sign of its first argument. With keys from 0 to 2, t = -0.5 gives -0.5, which
    // becomes 1.5.
    if (u < 0) u += len;
    if (mode == CurveWrap::Loop) return t0 + u;
    // Ping-pong: even laps run forwards, odd laps backwards.
    auto lap = static_cast<int64_t>(std::floor((t - t0) / len));
    // With keys from 0 to 2, t = 2.5 is lap 1 with u = 0.5 and reads at 1.5; t = -0.5 is lap -1
    // with u = 1.5 and reads at 0.5. In C++ -1 % 2 is -1, so comparing with 0 also works for laps
    // before the first key.
    return (lap % 2 == 0) ? t0 + u : t1 - u;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || std::isnan(t)) return keys.front().value;
    t = WrapTime(t);
    // Must come before the search: from the last key on, upper_bound returns the end, and there
    // would be no key b to read.
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than t, so a is the last key at or before it.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    if (it == keys.begin()) return keys.front().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;  // > 0: upper_bound never stops inside a jump
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per second while s runs from 0 to 1, hence the factor dt. Keys (0, 0) and (2,
    // 4) with tangents of 2 give at t = 1: 0 + 0.5 + 2 - 0.5 = 2, the middle of the straight line.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::EvaluateStepped(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() > 1 && !std::isnan(t)) t = WrapTime(t);
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    return it == keys.begin() ? keys.front().value : (it - 1)->value;
}

void AnimationCurve::SmoothTangents(size_t i) {
    if (i >= keys.size()) return;
    Keyframe& k = keys[i];
    // A neighbour at the same time counts as absent, so a key at a jump takes its slope from its
    // other side alone.
    bool hasLeft = i > 0 && keys[i - 1].time < k.time;
    bool hasRight = i + 1 < keys.size() && keys[i + 1].time > k.time;
    float m = 0;
    if (hasLeft && hasRight) {
        float d0 = Secant(keys[i - 1], k), d1 = Secant(k, keys[i + 1]);
        if (d0 * d1 > 0) {
            // The slope through both neighbours, limited so the segments stay monotone.
            m = (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time);
            // Keys (0, 0), (1, 1), (2, 11) have secants 1 and 10: the slope through the neighbours
            // is 5.5, cut to 3 * 1 = 3 for the middle key.
            float limit = 3 * std::min(std::fabs(d0), std::fabs(d1));
            m = std::copysign(std::min(std::fabs(m), limit), d0);
        }
    } else if (hasLeft) {
        m = Secant(keys[i - 1], k);
    } else if (hasRight) {
        m = Secant(k, keys[i + 1]);
    }
    k.inTangent = k.outTangent = m;
}

// The keys are stored as given, so t1 must not lie before t0.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 > t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float v) { return AnimationCurve({{0, v, 0, 0}}); }

std::optional<AnimationCurve> AnimationCurve::FromJson(const Json& j, const std::string& basePath, ContentFault& fault) {
    static const char* kShape = "expected a curve: {\"keys\": [[time, value], ...]} or an array of keys";
    AnimationCurve curve;
    // Both content forms end in the same loop: an object is exchanged for its "keys" member, and
    // keysPath moves along so that faults name the right place.
    const Json* keysJson = &j;
    std::string keysPath = basePath;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "keys") continue;
            if (key != "preWrap" && key != "postWrap") {
                fault.Set(basePath + PointerStep(key), "unknown key (keys, preWrap, postWrap)");
                return std::nullopt;
            }
            // The type is tested first because get would throw on a value that is not a string.
            auto mode = it.value().is_string() ? WrapFromName(it.value().get<std::string>()) : std::nullopt;
            if (!mode) {
                fault.Set(basePath + "/" + key, "expected \"clamp\", \"loop\" or \"pingpong\"");
                return std::nullopt;
            }
            (key == "preWrap" ? curve.preWrap : curve.postWrap) = *mode;
        }
        if (!j.contains("keys")) {
            fault.Set(basePath + "/keys", "missing: " + std::string(kShape));
            return std::nullopt;
        }
        keysJson = &j["keys"];
        keysPath = basePath + "/keys";
    }
    if (!keysJson->is_array()) {
        fault.Set(keysPath, kShape);
        return std::nullopt;
    }
    std::vector<size_t> smooth;
    for (size_t i = 0; i < keysJson->size(); ++i) {
        const Json& k = (*keysJson)[i];
        std::string keyPath = keysPath + "/" + std::to_string(i);
        // Three numbers are refused: tangents come as a pair or not at all.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !std::all_of(k.begin(), k.end(), [](const Json& x) { return x.is_number(); })) {
            fault.Set(keyPath, "expected [time, value] or [time, value, inTangent, outTangent]");
            return std::nullopt;
        }
        float f[4] = {0, 0, 0, 0};
        for (size_t n = 0; n < k.size(); ++n)
            if (!FiniteFloat(k[n], f[n])) {
                fault.Set(keyPath + "/" + std::to_string(n), "number out of range");
                return std::nullopt;
            }
        Keyframe key{f[0], f[1], f[2], f[3]};
        // Only a step back in time is refused; equal times pass, as they make a jump.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            fault.Set(keyPath + "/0", "keys must be in time order");
            return std::nullopt;
        }
        // Takes the size before the push, which is the index the new key is about to get.
        if (k.size() == 2) smooth.push_back(curve.keys.size());
        curve.keys.push_back(key);
    }
    for (size_t i : smooth) curve.SmoothTangents(i);
    return curve;
}

} // namespace rc
