#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace rc {

class Resources;

// A UI picture by resource path ("Sprites/Coin" names resources/Sprites/Coin.png). Pixels stay
// on the CPU so its texture can be rebuilt after a lost context. A sidecar NAME.json beside the
// picture, {"kind": "sprite", "border": [left, bottom, right, top], "pixelsPerUnit": 1}, gives the
// border that sliced drawing keeps unstretched.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
    Vec4 border{0};             // = 0     // left, bottom, right, top in sprite pixels; 0: stretched
    float pixelsPerUnit = 1;    // = 1     // sprite pixels per canvas unit, for the border's drawn size
    // The texels with any alpha, as left, top, right, bottom (right and bottom one past): a
    // picture that is mostly see-through (a sky's clouds over the whole screen) is drawn only
    // there. Empty (all 0) when nothing shows; the whole picture unless measured.
    Vec4 visible{0, 0, 1e9f, 1e9f};

    // The visible rectangle of width x height RGBA texels, top row first.
    static Vec4 VisibleRect(int width, int height, const std::vector<uint8_t>& rgba);

    // Null with the reason in error when the file is not a readable image, or its sidecar is
    // unreadable or wrong (the reason then names the sidecar and the JSON path).
    static std::shared_ptr<const Sprite> FromFile(const std::filesystem::path& file, std::string& error);
    // Reads a sidecar's border and scale into sprite, whose size it is checked against.
    static bool ReadSidecar(const std::filesystem::path& file, Sprite& sprite, std::string& error);
    static void RegisterLoader(Resources& resources);
};

} // namespace rc
