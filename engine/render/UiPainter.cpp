#include "engine/render/UiPainter.h"

#include <algorithm>
#include <array>

#include "engine/render/NineSlice.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace rc {

float UiPainter::Scale(Vec2 window) {
    return std::max(std::min(window.x / kReferenceScreen.x, window.y / kReferenceScreen.y), 1e-3f);
}

void UiPainter::Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, float shear, std::vector<TextVertex>& out, const Box* clip) {
    if (clip) {
        const Vec2 lo = glm::max(p0, Vec2(clip->left, clip->top));
        const Vec2 hi = glm::min(p1, Vec2(clip->left + clip->width, clip->top + clip->height));
        if (hi.x <= lo.x || hi.y <= lo.y) return;  // wholly outside
        if (lo != p0 || hi != p1) {
            // The atlas coordinates are cut in step. A slanted (italic) glyph is cut as if
            // upright, its slant kept in proportion: close enough for a letter at a mask's edge.
            const Vec2 size = glm::max(p1 - p0, Vec2(1e-6f));
            const Vec2 a = (lo - p0) / size, b = (hi - p0) / size;
            shear *= b.y - a.y;
            const Vec2 uvSize = uv1 - uv0;
            uv1 = uv0 + uvSize * b;
            uv0 = uv0 + uvSize * a;
            p0 = lo;
            p1 = hi;
        }
    }
    TextVertex a{{p0.x + shear, p0.y}, uv0, color};
    TextVertex b{{p1.x + shear, p0.y}, {uv1.x, uv0.y}, color};
    TextVertex c{p1, uv1, color};
    TextVertex d{{p0.x, p1.y}, {uv0.x, uv1.y}, color};
    out.insert(out.end(), {a, b, c, a, c, d});
}

size_t UiPainter::BreakLines(std::span<const TextRun> runs, float pxPerReference, Faces faces, Color tint, std::vector<Line>& lines) {
    size_t used = 0;
    auto next = [&]() -> Line& {
        if (used == lines.size()) lines.emplace_back();
        Line& line = lines[used++];
        line.spans.clear();
        line.width = line.height = line.ascent = line.alignedWidth = 0;
        return line;
    };
    next();
    for (const TextRun& run : runs) {
        const float px = std::max(run.fontSize, 1.f) * pxPerReference;
        const bool boldFace = run.bold && faces.bold;
        const FontAtlas& font = boldFace ? *faces.bold : *faces.regular;
        std::string_view rest = run.text;
        while (true) {
            size_t br = rest.find('\n');
            std::string_view piece = rest.substr(0, br);
            Line& line = lines[used - 1];
            line.spans.push_back({piece, run.color * tint, px, run.bold, run.italic, &font, run.bold && !boldFace});
            line.height = std::max(line.height, px * kLineSpacing);
            line.ascent = std::max(line.ascent, font.ascent() * px / FontAtlas::kBakedPixels);
            for (char ch : piece) {
                line.width += font.glyph(ch).advance * px / FontAtlas::kBakedPixels;
                if (ch != ' ') line.alignedWidth = line.width;
            }
            if (br == std::string_view::npos) break;
            next();
            rest = rest.substr(br + 1);
        }
    }
    // An empty last line (text ending in a break) still takes its height.
    for (size_t i = 1; i < used; ++i)
        if (lines[i].height == 0) {
            lines[i].height = lines[i - 1].height;
            lines[i].ascent = lines[i - 1].ascent;
        }
    return used;
}

void UiPainter::Glyphs(const Span& span, Vec2& pen, std::vector<TextVertex>& out, const Box* clip) {
    const FontAtlas& font = *span.font;
    const float k = span.px / FontAtlas::kBakedPixels;
    const float embolden = std::max(1.f, span.px / 24);
    for (char ch : span.text) {
        const FontAtlas::Glyph& g = font.glyph(ch);
        if (g.size.x > 0 && g.size.y > 0) {
            Vec2 p0 = pen + g.offset * k;
            Vec2 p1 = p0 + g.size * k;
            float shear = span.italic ? (p1.y - p0.y) * 0.2f : 0;
            Quad(p0, p1, g.uvMin, g.uvMax, span.color, shear, out, clip);
            if (span.embolden) Quad(p0 + Vec2(embolden, 0), p1 + Vec2(embolden, 0), g.uvMin, g.uvMax, span.color, shear, out, clip);
        }
        pen.x += g.advance * k;
    }
}

template <class Use>
void UiPainter::Lay(std::span<const Line> lines, Box box, Vec2 align, Use& use, std::vector<TextVertex>& out, const Box* clip) {
    float total = 0;
    for (const Line& l : lines) total += l.height;
    float y = box.top + (box.height - total) * (1 - align.y);
    for (const Line& line : lines) {
        Vec2 pen(box.left + (box.width - line.alignedWidth) * align.x, y + line.ascent);
        for (const Span& s : line.spans) {
            use(nullptr, s.font);
            Glyphs(s, pen, out, clip);
        }
        y += line.height;
    }
}

// The picture across box, cut at the fill (a share of its width), and trimmed to the part
// of it that shows: a software rasteriser blends every pixel a quad covers, seen or not. The
// trim keeps a margin for the filter's reach (two texels, more where the picture is drawn
// below its size and its smaller mip levels spread further).
void UiPainter::VisibleQuad(const Sprite& sprite, Box box, float shown, Color color, std::vector<TextVertex>& out, const Box* clip) {
    const Vec2 size(static_cast<float>(std::max(sprite.width, 1)), static_cast<float>(std::max(sprite.height, 1)));
    const Vec2 texelsPerPixel(size.x * shown / box.width, size.y / box.height);
    const Vec2 margin = 2.f * glm::max(Vec2(1), texelsPerPixel);
    const float u0 = std::max(0.f, (sprite.visible.x - margin.x) / size.x);
    const float v0 = std::max(0.f, (sprite.visible.y - margin.y) / size.y);
    const float u1 = std::min(shown, (sprite.visible.z + margin.x) / size.x);
    const float v1 = std::min(1.f, (sprite.visible.w + margin.y) / size.y);
    if (sprite.visible.z <= sprite.visible.x || u1 <= u0 || v1 <= v0) return;  // nothing shows
    const Vec2 p0(box.left + box.width * u0 / shown, box.top + box.height * v0);
    const Vec2 p1(box.left + box.width * u1 / shown, box.top + box.height * v1);
    Quad(p0, p1, {u0, v0}, {u1, v1}, color, 0, out, clip);
}

Vec4 UiPainter::SliceBorder(const Image& image, const Sprite& sprite) {
    return image.border != Vec4(0) ? glm::max(image.border, Vec4(0)) : sprite.border;
}

void UiPainter::Paint(std::span<const UiElement> elements, Vec2 layoutScreen, std::span<const LabelItem> unplaced,
                      const FontAtlas& font, Vec2 window, std::vector<TextVertex>& out, const DrawList* sprites,
                      std::vector<UiDrawRange>* ranges, Scratch* scratch) {
    Scratch own;
    Scratch& work = scratch ? *scratch : own;
    out.clear();
    if (ranges) ranges->clear();
    if (!font.loaded()) return;
    // Each change of texture starts a new range, so the UI keeps its order. The default font
    // is named none, so every plain rectangle and default label shares its range.
    auto use = [&](const Sprite* sprite, const FontAtlas* face) {
        if (!ranges) return;
        if (face == &font) face = nullptr;
        if (sprite) face = nullptr;
        if (!ranges->empty() && ranges->back().sprite == sprite && ranges->back().font == face) return;
        if (!ranges->empty() && ranges->back().first == out.size()) ranges->pop_back();
        if (!ranges->empty() && ranges->back().sprite == sprite && ranges->back().font == face) return;
        ranges->push_back({out.size(), 0, sprite, face});
    };
    use(nullptr, nullptr);
    const Vec2 layout(std::max(layoutScreen.x, 1.f), std::max(layoutScreen.y, 1.f));
    const Vec2 toWindow = window / layout;
    const float fontScale = std::min(toWindow.x, toWindow.y);
    const FontAtlas* bold = sprites ? sprites->boldFont() : nullptr;

    for (size_t i = 0; i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        const GameObject* go = e.object.get();
        if (!go || e.tint.w <= 0) continue;
        // Layout pixels per reference pixel of what the element draws: its canvas's scale
        // times every scale above it (a panel's transition, a held button).
        const float unit = std::min(e.drawScale.x, e.drawScale.y);
        auto toBox = [&](const Rect& r) {
            return Box{r.x * toWindow.x, (layout.y - r.y - r.height) * toWindow.y, r.width * toWindow.x, r.height * toWindow.y};
        };
        const Box clipBox = toBox(e.drawClip);
        const Box* clip = e.clipped ? &clipBox : nullptr;
        if (clip && (clip->width <= 0 || clip->height <= 0)) continue;  // its masks leave nothing to show
        // A see-through image (a blocker that only takes touches) is not painted: it would blend
        // nothing over every pixel it spans.
        if (const Image* image = go->GetComponent<Image>(); image && image->enabled && image->color.w * e.tint.w > 0) {
            Box b = toBox(image->FilledRect(e.drawRect));
            const Sprite* sprite = sprites ? sprites->SpriteOf(*image) : nullptr;
            const Color color = image->color * e.tint;
            if (b.width > 0 && b.height > 0 && sprite && ranges) {
                use(sprite, nullptr);
                const Vec4 border = SliceBorder(*image, *sprite);
                if (border != Vec4(0)) {
                    // Sliced, the fill crops the frame, which keeps its ends round (a slider's fill).
                    const float ppu = image->pixelsPerUnit > 0 ? image->pixelsPerUnit : sprite->pixelsPerUnit;
                    const float px = unit * fontScale / std::max(ppu, 1e-3f);
                    const Vec2 size(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
                    std::array<SliceQuad, 9> parts;
                    const size_t n = NineSlice::Split({b.left, b.top, b.width, b.height}, border * px,
                                                      border / Vec4(size.x, size.y, size.x, size.y), parts);
                    for (size_t k = 0; k < n; ++k) Quad(parts[k].p0, parts[k].p1, parts[k].uv0, parts[k].uv1, color, 0, out, clip);
                } else {
                    VisibleQuad(*sprite, b, std::clamp(image->fillAmount, 0.f, 1.f), color, out, clip);
                }
            } else if (b.width > 0 && b.height > 0) {
                use(nullptr, nullptr);
                Quad({b.left, b.top}, {b.left + b.width, b.top + b.height}, font.solidUv(), font.solidUv(), color, 0, out, clip);
            }
        }
        if (const Text* text = go->GetComponent<Text>(); text && text->enabled && !text->text.empty()) {
            const FontAtlas* own = sprites ? sprites->FontOf(*text) : nullptr;
            const Faces faces{own ? own : &font, own ? nullptr : bold};
            size_t n = BreakLines(text->CachedRuns(), unit * fontScale, faces, e.tint, work.lines);
            Lay({work.lines.data(), n}, toBox(e.drawRect), {AlignX(text->alignment), AlignY(text->alignment)}, use, out, clip);
        }
    }

    const float scale = Scale(window);
    float top = kMargin * scale;
    for (const LabelItem& label : unplaced) {
        TextRun& run = work.label;
        run.text.assign(label.text);
        run.color = label.color;
        run.fontSize = label.fontSize;
        // Counted first: breaking may grow work.lines, and the order of a call's arguments is
        // unspecified (clang reads data() before the call that reallocates it).
        const size_t count = BreakLines({&run, 1}, scale, Faces{&font, nullptr}, Color(1), work.lines);
        std::span<const Line> lines(work.lines.data(), count);
        float height = 0;
        for (const Line& l : lines) height += l.height;
        Lay(lines, Box{kMargin * scale, top, 0, height}, {0, 1}, use, out);
        top += height;
    }
    if (ranges) {
        if (!ranges->empty() && ranges->back().first == out.size()) ranges->pop_back();
        for (size_t i = 0; i < ranges->size(); ++i)
            (*ranges)[i].count = (i + 1 < ranges->size() ? (*ranges)[i + 1].first : out.size()) - (*ranges)[i].first;
    }
}

} // namespace rc
