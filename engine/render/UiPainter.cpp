#include "engine/render/UiPainter.h"

#include <algorithm>

namespace rc {

float UiPainter::Scale(Vec2 screenPixels) {
    return std::max(std::min(screenPixels.x / kReferenceScreen.x, screenPixels.y / kReferenceScreen.y), 1e-3f);
}

void UiPainter::Paint(std::span<const LabelItem> labels, const FontAtlas& font, Vec2 screenPixels, std::vector<TextVertex>& out) {
    out.clear();
    if (!font.loaded()) return;
    const float scale = Scale(screenPixels);
    float top = kMargin * scale;
    for (const LabelItem& label : labels) {
        const float px = std::max(label.fontSize, 1.f) * scale;
        const float k = px / FontAtlas::kBakedPixels;
        Vec2 pen(kMargin * scale, top + font.ascent() * k);
        for (char c : label.text) {
            if (c == '\n') {
                pen = Vec2(kMargin * scale, pen.y + px * kLineSpacing);
                continue;
            }
            const FontAtlas::Glyph& g = font.glyph(c);
            Vec2 p0 = pen + g.offset * k;
            Vec2 p1 = p0 + g.size * k;
            if (g.size.x > 0 && g.size.y > 0) {
                TextVertex a{p0, g.uvMin, label.color};
                TextVertex b{{p1.x, p0.y}, {g.uvMax.x, g.uvMin.y}, label.color};
                TextVertex c2{p1, g.uvMax, label.color};
                TextVertex d{{p0.x, p1.y}, {g.uvMin.x, g.uvMax.y}, label.color};
                out.insert(out.end(), {a, b, c2, a, c2, d});
            }
            pen.x += g.advance * k;
        }
        top = pen.y - font.ascent() * k + px * kLineSpacing;
    }
}

} // namespace rc
