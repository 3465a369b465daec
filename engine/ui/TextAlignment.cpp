/*
 * Maps alignment names and numbers to the enum, for callers of ParseTextAlignment and for values
 * decoded from content.
 */
#include "engine/ui/TextAlignment.h"

#include <algorithm>
#include <array>
#include <string>

namespace rc {
namespace {
// Must stay in the enum's order, since an index here is cast straight to it: "MiddleCenter" is at
// index 4, the value of that enumerator.
constexpr std::array<std::string_view, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
} // namespace

std::optional<TextAlignment> ParseTextAlignment(std::string_view name) {
    auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) return std::nullopt;
    return static_cast<TextAlignment>(it - kNames.begin());
}

// On a failure out keeps the value it had.
void FieldCodec<TextAlignment>::Decode(const Json& v, TextAlignment& out, FieldSink& sink, const std::string& path) {
    if (v.is_string()) {
        auto a = ParseTextAlignment(v.get<std::string>());
        if (!a) return sink.Fail(path, "unknown alignment '" + v.get<std::string>() + "'");
        out = *a;
        return;
    }
    if (!v.is_number_integer()) return sink.Fail(path, "expected an alignment name");
    auto n = v.get<int64_t>();
    // Checked before the cast, so only 0 to 8 can become an alignment.
    if (n < 0 || n >= static_cast<int64_t>(kNames.size())) return sink.Fail(path, "alignment number out of range");
    out = static_cast<TextAlignment>(n);
}

} // namespace rc
