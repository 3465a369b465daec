#pragma once
#include <optional>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace rc {

class Log;

// The shape of a tween's progress over its normalised time.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Progress at t (clamped to 0..1). Every ease gives exactly 0 at 0 and 1 at 1; the back and
// elastic ones overshoot in between.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);  // exact names: "OutQuad"
// An unknown name gives Linear and the line "unknown easing 'NAME', using Linear".
Ease EaseFromName(std::string_view name, Log& log);

// Content gives an easing by name ("OutBack") or by its number in the list above.
template <>
struct FieldCodec<Ease> {
    static void Decode(const Json& v, Ease& out, FieldSink& sink, const std::string& path);
};

} // namespace rc
