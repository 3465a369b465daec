/*
 * Turns a label's text into styled runs and keeps the last result, so the work is repeated only
 * when the text, colour, size or rich text flag differs.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RichText.h"

namespace rc {

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text, color, fontSize);
    if (text.empty()) return {};
    return {TextRun{text, color, fontSize, false, false}};
}

// The reference points into the cache, so a later call made after a change overwrites what it
// refers to.
const std::vector<TextRun>& Text::CachedRuns() const {
    RunCache& c = cache_;
    // Alignment and font are not compared because Runs does not use them.
    if (c.valid && c.text == text && c.color == color && c.fontSize == fontSize && c.richText == richText) return c.runs;
    c.runs = Runs();
    c.text.assign(text);
    c.color = color;
    c.fontSize = fontSize;
    c.richText = richText;
    c.valid = true;
    return c.runs;
}

void Text::Register(TypeRegistry& types) {
    types.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize, FieldRange::Above(0))
        .Field("richText", &Text::richText)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("enabled", &Text::enabled);
}

} // namespace rc
