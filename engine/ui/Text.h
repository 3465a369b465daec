#pragma once
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextRun.h"

namespace rc {

// A text label. The UI layer lays it out and draws it; code sets `text`.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;           // = ""     what the label shows
    Color color{1, 1, 1, 1};    // = white
    float fontSize = 48;        // = 48     pixels at the reference resolution
    bool richText = false;      // = false  <b>, <i>, <color=#rrggbb>, <size=n> tags
    TextAlignment alignment = TextAlignment::UpperLeft;  // = UpperLeft  // content: a name or its number
    std::string font;           // = ""     font resource path ("Fonts/DejaVuSans-Bold"); empty: the regular face

    // What to draw: the parsed runs with richText, else the whole text in one run (the tags
    // shown as typed). Empty text: no runs.
    std::vector<TextRun> Runs() const;
    // The same runs, parsed again only when the text or its style changed since the last call,
    // so drawing an unchanged label every frame does not allocate.
    const std::vector<TextRun>& CachedRuns() const;

    static void Register(class TypeRegistry& types);

private:
    struct RunCache {
        bool valid = false;
        std::string text;
        Color color{1, 1, 1, 1};
        float fontSize = 0;
        bool richText = false;
        std::vector<TextRun> runs;
    };
    mutable RunCache cache_;
};

} // namespace rc
