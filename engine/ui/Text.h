#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace rc {

// A text label. The UI layer lays it out and draws it; code sets `text`.
class Text : public Component {
public:
    std::string text;           // = ""     what the label shows
    Color color{1, 1, 1, 1};    // = white
    float fontSize = 48;        // = 48     pixels at the reference resolution
    bool richText = false;      // = false  <b>, <i>, <color=#rrggbb>, <size=n> tags

    static void Register(class TypeRegistry& types);
};

} // namespace rc
