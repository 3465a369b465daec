#pragma once
#include <optional>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace rc {

// Where a label's lines sit in its rectangle.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 left / bottom, 0.5 centre, 1 right / top: the fraction of the free space before the text.
inline float AlignX(TextAlignment a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AlignY(TextAlignment a) { return 1 - static_cast<int>(a) / 3 * 0.5f; }

std::optional<TextAlignment> ParseTextAlignment(std::string_view name);  // "MiddleCenter"

// Content gives an alignment by name ("LowerRight") or by its number in the list above.
template <>
struct FieldCodec<TextAlignment> {
    static void Decode(const Json& v, TextAlignment& out, FieldSink& sink, const std::string& path);
};

} // namespace rc
