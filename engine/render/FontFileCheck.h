#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace rc {

// What the TrueType rasteriser would read out of bounds in a font file, checked before it
// reads any of it: it trusts the file's offsets and lengths, so a truncated or damaged file
// would make it read past the end of its buffer. Covers the table directory, the tables it
// needs, the horizontal metrics and every glyph's place in "glyf".
class FontFileCheck {
public:
    // Empty when the file is safe to hand to the rasteriser; else what is wrong with it.
    static std::string Problem(std::span<const uint8_t> data);
};

} // namespace rc
