/*
 * Escapes a stored key in one left-to-right pass: bytes from 0x80 up are first tried as a
 * multi-byte character and copied whole if accepted, and everything else goes through a per-byte
 * switch.
 */
#include "app/StoreDump.h"

#include <cstdint>

namespace app {

namespace {

// Length of the valid UTF-8 sequence starting at text[i] that is not a C1 control (those can
// steer a terminal as ESC does); 0 when the bytes there are not one.
size_t PrintableSequence(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i);
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text stops here, before its missing bytes are read.
    if (n == 0 || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and adding 0x29
    // gives 0xE9.
    uint32_t cp = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum per length rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && cp <= 0x9F)) return 0;
    return n;
}

} // namespace

std::string EscapeStoreKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(key.size());
    for (size_t i = 0; i < key.size();) {
        auto b = static_cast<uint8_t>(key[i]);
        if (b >= 0x80) {
            if (size_t n = PrintableSequence(key, i)) {
                out.append(key.substr(i, n));
                i += n;
                continue;
            }
        }
        // A rejected high byte is escaped alone and the next byte is tried afresh, so C3 41
        // becomes \xc3A.
        switch (b) {
        case '\\': out += "\\\\"; break;
        case '=': out += "\\="; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            if (b < 0x20 || b >= 0x7F) {
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            } else {
                out += static_cast<char>(b);
            }
        }
        ++i;
    }
    return out;
}

} // namespace app
