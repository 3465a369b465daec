/*
 * Walks a TrueType file's table directory and returns a message for the first offset, count or
 * length found to lead outside its table or the file, or an empty string. Find locates a table and
 * checks that its range lies inside the data; Problem then tests its minimum length before reading
 * its fixed fields. That order matters, because U16 and U32 index the span with no check of their
 * own.
 */
#include "engine/render/FontFileCheck.h"

#include <array>
#include <iterator>
#include <optional>

namespace rc {

namespace {

struct Table {
    uint64_t offset = 0, length = 0;
};

// Big-endian, as TrueType stores its numbers: bytes 1 and 2 give 258. The caller must have checked
// that at + 1 is inside d.
uint32_t U16(std::span<const uint8_t> d, uint64_t at) { return static_cast<uint32_t>(d[at] << 8 | d[at + 1]); }
uint32_t U32(std::span<const uint8_t> d, uint64_t at) { return U16(d, at) << 16 | U16(d, at + 2); }

// The table of that tag, if the directory has it and it lies inside the file.
std::optional<Table> Find(std::span<const uint8_t> d, uint32_t tables, const char* tag) {
    for (uint32_t i = 0; i < tables; ++i) {
        const uint64_t record = 12 + 16 * uint64_t{i};
        if (d[record] != tag[0] || d[record + 1] != tag[1] || d[record + 2] != tag[2] || d[record + 3] != tag[3]) continue;
        const Table t{U32(d, record + 8), U32(d, record + 12)};
        // Two 32-bit values summed in 64 bits cannot wrap round to a small, passing number.
        if (t.offset + t.length > d.size()) return std::nullopt;
        return t;
    }
    return std::nullopt;
}

} // namespace

std::string FontFileCheck::Problem(std::span<const uint8_t> d) {
    if (d.size() < 12) return "too short for a font's table directory";
    const uint32_t tables = U16(d, 4);
    if (12 + 16 * uint64_t{tables} > d.size()) return "its table directory runs past the end of the file";
    struct Need {
        const char* tag;
        uint64_t least;  // bytes the rasteriser reads at fixed places in it
    };
    constexpr Need kNeeds[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 0}, {"maxp", 6}, {"loca", 0}, {"glyf", 0}};
    std::array<Table, std::size(kNeeds)> found;
    for (size_t i = 0; i < found.size(); ++i) {
        const auto t = Find(d, tables, kNeeds[i].tag);
        if (!t) return std::string("table '") + kNeeds[i].tag + "' is missing or runs past the end of the file";
        if (t->length < kNeeds[i].least) return std::string("table '") + kNeeds[i].tag + "' is too short";
        found[i] = *t;
    }
    // The names bind by position, so they must keep the order of kNeeds.
    const auto [cmap, head, hhea, hmtx, maxp, loca, glyf] = found;
    // The character maps' records, and each map's header (its format and length).
    const uint32_t maps = U16(d, cmap.offset + 2);
    if (4 + 8 * uint64_t{maps} > cmap.length) return "its character map directory runs past its table";
    for (uint32_t i = 0; i < maps; ++i) {
        const uint64_t at = U32(d, cmap.offset + 4 + 8 * uint64_t{i} + 4);
        if (at + 4 > cmap.length) return "a character map lies outside its table";
        const uint32_t format = U16(d, cmap.offset + at);
        // Formats from 8 up hold a 32-bit length at byte 4, lower ones 16 bits at byte 2. If the
        // longer header does not fit, cmap.length + 1 makes the next test fail.
        const uint64_t length = format >= 8 ? (at + 8 <= cmap.length ? U32(d, cmap.offset + at + 4) : cmap.length + 1) : U16(d, cmap.offset + at + 2);
        if (at + length > cmap.length) return "a character map runs past its table";
    }
    if (U16(d, hhea.offset + 34) * uint64_t{4} > hmtx.length) return "its horizontal metrics run past their table";
    const uint32_t glyphs = U16(d, maxp.offset + 4);
    const bool longOffsets = U16(d, head.offset + 50) != 0;
    const uint64_t entry = longOffsets ? 4 : 2;
    if ((uint64_t{glyphs} + 1) * entry > loca.length) return "its glyph locations run past their table";
    // One entry more than there are glyphs: the last marks where the final glyph ends.
    for (uint32_t g = 0; g <= glyphs; ++g) {
        const uint64_t at = loca.offset + g * entry;
        // Short offsets are stored halved: 100 means byte 200.
        const uint64_t place = longOffsets ? U32(d, at) : uint64_t{U16(d, at)} * 2;
        if (place > glyf.length) return "a glyph lies outside the glyph table";
    }
    return {};
}

} // namespace rc
