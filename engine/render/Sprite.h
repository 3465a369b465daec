#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rc {

class Resources;

// A UI picture by resource path ("Sprites/Coin" names resources/Sprites/Coin.png). Pixels stay
// on the CPU so its texture can be rebuilt after a lost context.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first

    // Null with the reason in error when the file is not a readable image.
    static std::shared_ptr<const Sprite> FromFile(const std::filesystem::path& file, std::string& error);
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
