/*
 * Computes eased progress and converts eases to and from names and numbers. Evaluate settles the
 * two ends itself and hands only the times between them to Shape. The name table is indexed by the
 * enum's value, and naming, parsing and decoding all rely on that.
 */
#include "engine/anim/TweenEase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace rc {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Must keep the order of the Ease enum. A new ease needs its entry at the same position here and a
// case in Shape.
constexpr std::array<std::string_view, 18> kNames{
    "Linear",    "InSine",     "OutSine",  "InOutSine", "InQuad",   "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic", "InOutCubic", "InBack",  "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InBounce", "OutBounce", "InOutBounce",
};

// Four parabolas that meet at height 1. Each later piece shifts t to its own lowest point, then
// adds that point's height: 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Shape(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        // Goes past 1 before settling: at t = 0.5, u is -0.5 and the result is about 1.088.
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // The first half is the bounce mirrored in time and value, the second half the plain one.
        // At t = 0.25, OutBounce(0.5) is 0.765625, which gives about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

} // namespace

// A NaN time fails the t > 0 test and gives 0.
float Evaluate(Ease ease, float t) {
    // The formulas land near, not on, the ends (elastic's is 2^-10 off): pin them so a tween
    // finishes exactly on its target.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Shape(ease, t);
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // The bounds check keeps a value outside the enum from reading past the table.
    return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
    auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) return std::nullopt;
    return static_cast<Ease>(it - kNames.begin());
}

Ease EaseFromName(std::string_view name, Log& log) {
    if (auto e = ParseEase(name)) return *e;
    log.Error("unknown easing '" + std::string(name) + "', using Linear");
    return Ease::Linear;
}

// On failure out keeps its earlier value. Numbers follow the table, so 4 is InQuad; a fraction
// such as 4.0 is refused.
void FieldCodec<Ease>::Decode(const Json& v, Ease& out, FieldSink& sink, const std::string& path) {
    if (v.is_string()) {
        auto e = ParseEase(v.get<std::string>());
        if (!e) return sink.Fail(path, "unknown easing '" + v.get<std::string>() + "'");
        out = *e;
        return;
    }
    if (!v.is_number_integer()) return sink.Fail(path, "expected an easing name");
    auto n = v.get<int64_t>();
    if (n < 0 || n >= static_cast<int64_t>(kNames.size())) return sink.Fail(path, "easing number out of range");
    out = static_cast<Ease>(n);
}

} // namespace rc
