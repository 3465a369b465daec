/*
 * Checks how tagged text becomes a list of styled runs, first by calling ParseRichText on a table
 * of inputs, then through a Text component. The table cases start from a white, size 48 base; tags
 * change it for the text they enclose, and closing one returns to the enclosing style. Markup that
 * is unknown, malformed or unmatched stays in the text as typed.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace rc;

namespace rc {
// GoogleTest finds this by argument-dependent lookup, so it must stay in TextRun's namespace for
// failures to print readable runs.
inline void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" " << r.color.x << "," << r.color.y << "," << r.color.z << "," << r.color.w << " size " << r.fontSize
        << (r.bold ? " b" : "") << (r.italic ? " i" : "") << "}";
}
} // namespace rc

namespace {

const Color W{1, 1, 1, 1};
const Color Red{1, 0, 0, 1};

struct RunsCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;  // base: white, 48
};

// Trailing flags left out are false: {"b", W, 48, false, true} is italic only. Neighbours with
// equal style form one run, so "a<b></b>b" gives a single "ab". In #00ff0080 the last pair is
// alpha, 0x80 = 128, hence 128 / 255.
const RunsCase kRuns[] = {
    {"Plain", "120", {{"120", W, 48}}},
    {"Empty", "", {}},
    {"Bold", "<b>Level</b> 3", {{"Level", W, 48, true}, {" 3", W, 48}}},
    {"Italic", "a<i>b</i>", {{"a", W, 48}, {"b", W, 48, false, true}}},
    {"Colour", "<color=#ff0000>x</color>y", {{"x", Red, 48}, {"y", W, 48}}},
    {"ColourWithAlpha", "<color=#00ff0080>x", {{"x", {0, 1, 0, 128 / 255.f}, 48}}},
    {"NamedColour", "<color=red>x</color>", {{"x", Red, 48}}},
    {"Size", "<size=20>s</size>x", {{"s", W, 20}, {"x", W, 48}}},
    {"Nested", "<b><color=#ff0000>a<i>b</i></color></b>c", {{"a", Red, 48, true}, {"b", Red, 48, true, true}, {"c", W, 48}}},
    {"NestedSizesUnwind", "<size=10>a<size=20>b</size>c</size>", {{"a", W, 10}, {"b", W, 20}, {"c", W, 10}}},
    {"LeftOpenLastsToTheEnd", "<b>x", {{"x", W, 48, true}}},
    {"EmptyTagsMerge", "a<b></b>b", {{"ab", W, 48}}},
    {"UnknownTagShownAsTyped", "<u>x</u>", {{"<u>x</u>", W, 48}}},
    {"BadColourShownAsTyped", "<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>", W, 48}}},
    {"BadSizeShownAsTyped", "<size=-3>x", {{"<size=-3>x", W, 48}}},
    {"StrayCloseShownAsTyped", "a</b>", {{"a</b>", W, 48}}},
    {"LessThanInText", "1 < 2 <b>ok</b>", {{"1 < 2 ", W, 48}, {"ok", W, 48, true}}},
    {"UnclosedBracket", "a <b", {{"a <b", W, 48}}},
};

} // namespace

class RichTextRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(RichTextRuns, Parse) { EXPECT_EQ(ParseRichText(GetParam().text, W, 48), GetParam().runs); }

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ui, RichTextRuns, ::testing::ValuesIn(kRuns), [](const auto& info) { return std::string(info.param.name); });

TEST(TextRuns, TagsAreTextUnlessRichTextIsOn) {
    Text t;
    t.text = "<b>3</b>";
    t.color = Red;
    t.fontSize = 30;
    EXPECT_EQ(t.Runs(), (std::vector<TextRun>{{"<b>3</b>", Red, 30}}));
    t.richText = true;
    EXPECT_EQ(t.Runs(), (std::vector<TextRun>{{"3", Red, 30, true}}));
}
