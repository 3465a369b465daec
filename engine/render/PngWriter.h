#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace rc {

// Saves RGBA pixels (rows top first) as a PNG file.
class PngWriter {
public:
    // The PNG bytes of the pixels; empty, with the reason in error, when the size does not match.
    static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba, std::string& error);

    // Writes the bytes to the file, checking the open, every write, the flush and the close, so
    // that a full disk or a device that takes nothing is an error and not a silent empty file.
    // A partly written regular file is removed.
    static bool WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string& error);

    // Encode, then WriteFile. False, with the reason in error, on any failure.
    static bool Write(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba, std::string& error);
};

} // namespace rc
