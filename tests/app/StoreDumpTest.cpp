/*
 * Feeds raw store keys through EscapeStoreKey and compares each result with the exact text
 * expected, control bytes, broken UTF-8 and the empty key included. Each table row runs as its own
 * test, named after the row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/StoreDump.h"

namespace app {
namespace {

struct KeyCase {
    const char* name;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
    std::string key;
    std::string shown;
};

class StoreDumpKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(StoreDumpKey, PrintsOnOneLine) { EXPECT_EQ(EscapeStoreKey(GetParam().key), GetParam().shown); }

using namespace std::string_literals;

// The "s" suffix keeps the NUL, where a plain literal would end at "level". The C1 row is split in
// two because \x9b would otherwise take the 2 as another hex digit.
const KeyCase kKeys[] = {
    {"PlainKeyAsToday", "MusicSlider", "MusicSlider"},
    {"SpacesAndPunctuation", "Ball 3-unlocked.v2", "Ball 3-unlocked.v2"},
    {"Newline", "level\nlevel", "level\\nlevel"},
    {"CarriageReturnAndTab", "a\rb\tc", "a\\rb\\tc"},
    {"Nul", "level\0x"s, "level\\0x"},
    {"Escape", "\x1b[31mred", "\\x1b[31mred"},
    {"Delete", "a\x7f", "a\\x7f"},
    {"Backslash", "a\\n", "a\\\\n"},
    {"EqualsSign", "a=1", "a\\=1"},
    {"Utf8StaysReadable", "Münze", "Münze"},
    {"C1ControlInUtf8", "a\xc2\x9b" "2J", "a\\xc2\\x9b2J"},
    {"InvalidUtf8", "a\xff\xfe", "a\\xff\\xfe"},
    {"CutUtf8", "a\xc3", "a\\xc3"},
    {"OverlongUtf8", "\xc0\xaf", "\\xc0\\xaf"},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Dump, StoreDumpKey, ::testing::ValuesIn(kKeys), [](const auto& info) { return info.param.name; });

} // namespace
} // namespace app
