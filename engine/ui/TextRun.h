#pragma once
#include <string>

#include "engine/core/MathTypes.h"

namespace rc {

// A stretch of a label in one style, as the renderer draws it.
struct TextRun {
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 48;  // reference pixels
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

} // namespace rc
