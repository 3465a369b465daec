/*
 * Splits text with b, i, color and size tags into runs of uniform style. ParseRichText scans for
 * tags and passes the plain stretches between them to RunBuilder, which stamps each with the style
 * in force. Text has to be added before the tag after it is applied, or it would take the wrong
 * style. Tags that are unknown or malformed stay in the text as typed.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace rc {
namespace {

std::optional<Color> ParseColor(std::string_view v) {
    // Quotes come off only as a matching pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    static constexpr std::array<std::pair<std::string_view, Color>, 8> kNamed{{
        {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.647f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    }};
    for (const auto& [name, c] : kNamed)
        if (v == name) return c;
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    Color c{0, 0, 0, 1};
    // Reads two hex digits per channel: "#ff8000" gives 1, about 0.502 and 0, and alpha stays 1
    // unless nine characters supply it.
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        unsigned byte = 0;
        auto [p, ec] = std::from_chars(v.data() + 1 + i * 2, v.data() + 3 + i * 2, byte, 16);
        // Parsing stops at the first character that is not a hex digit, so the end pointer must be
        // checked too.
        if (ec != std::errc() || p != v.data() + 3 + i * 2) return std::nullopt;
        c[static_cast<int>(i)] = byte / 255.f;
    }
    return c;
}

std::optional<float> ParseSize(std::string_view v) {
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole value must be a number, so "12px" fails; writing the test as !(f > 0) also rejects
    // NaN.
    if (ec != std::errc() || p != v.data() + v.size() || !(f > 0)) return std::nullopt;
    return f;
}

// Colours and sizes are stacks whose bottom entry is the base style, while bold and italic are
// nesting counts. The four are independent, so tags of different kinds may close in any order.
class RunBuilder {
public:
    RunBuilder(Color color, float size) : colors_{color}, sizes_{size} {}

    // Applies the tag inside <...>; false: not a tag we know, show it as text.
    bool Apply(std::string_view tag) {
        if (tag == "b") return ++bold_, true;
        if (tag == "i") return ++italic_, true;
        // A closing tag with nothing open returns false and is shown as text.
        if (tag == "/b") return bold_ > 0 && (--bold_, true);
        if (tag == "/i") return italic_ > 0 && (--italic_, true);
        if (tag == "/color") return Pop(colors_);
        if (tag == "/size") return Pop(sizes_);
        if (tag.starts_with("color=")) {
            auto c = ParseColor(tag.substr(6));
            return c && (colors_.push_back(*c), true);
        }
        if (tag.starts_with("size=")) {
            auto s = ParseSize(tag.substr(5));
            return s && (sizes_.push_back(*s), true);
        }
        return false;
    }
    void Add(std::string_view text) {
        if (text.empty()) return;
        TextRun style{"", colors_.back(), sizes_.back(), bold_ > 0, italic_ > 0};
        // Text in an unchanged style joins the last run, so "a<b></b>b" gives the single run "ab".
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            if (last.color == style.color && last.fontSize == style.fontSize && last.bold == style.bold && last.italic == style.italic) {
                last.text += text;
                return;
            }
        }
        style.text = text;
        runs_.push_back(std::move(style));
    }
    // Empties the builder, so it comes last.
    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    template <class V>
    static bool Pop(std::vector<V>& stack) {
        // Keeping the last entry also means back() in Add has something to read.
        if (stack.size() < 2) return false;  // the base style is not a tag
        stack.pop_back();
        return true;
    }
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
    int italic_ = 0;
    std::vector<TextRun> runs_;
};

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    RunBuilder b(baseColor, baseSize);
    size_t plain = 0;  // start of text not yet added
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        size_t close = text.find('>', i + 1);
        // With no '>' left there can be no more tags, and the rest is added after the loop.
        if (close == std::string_view::npos) break;
        size_t nextOpen = text.find('<', i + 1);
        // When there is no further '<', npos is the largest value and the test lets the tag
        // through.
        if (nextOpen < close) continue;  // "a < b <b>": this '<' is text
        b.Add(text.substr(plain, i - plain));
        if (b.Apply(text.substr(i + 1, close - i - 1))) {
            plain = close + 1;
            i = close;
        } else {
            // The rejected tag stays pending and is added along with the text that follows it.
            plain = i;  // shown as typed
        }
    }
    b.Add(text.substr(plain));
    return b.Take();
}

} // namespace rc
