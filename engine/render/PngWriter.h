#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rc {

// Saves RGBA pixels (rows top first) as a PNG file.
class PngWriter {
public:
    // False, with the reason in error, when the size does not match or the file cannot be written.
    static bool Write(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba, std::string& error);
};

} // namespace rc
