#pragma once
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/TextRun.h"

namespace rc {

// Splits marked-up text into runs. Tags: <b>…</b>, <i>…</i>, <color=#rrggbb>…</color> (also
// #rrggbbaa and the names red, green, blue, white, black, yellow, orange, grey), <size=n>…</size>
// (reference pixels). Tags nest; one left open lasts to the end. Anything else that looks like
// a tag (an unknown name, a bad value, a close with nothing open) is shown as typed, as text
// editors of such markup do. Neighbouring runs of the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);

} // namespace rc
