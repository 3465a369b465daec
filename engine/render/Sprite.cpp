/*
 * Turns an image on disk into a sprite held in CPU memory: FromFile decodes the pixels, measures
 * the rectangle that shows, then lets an optional JSON sidecar set the border and scale. The
 * sprite's size must be set before the sidecar is read, because the border is checked against it.
 * A failed decode or a bad sidecar fails the whole load. RegisterLoader offers this path to the
 * resource system for .png files.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"  // FloatInRange

namespace rc {

namespace {
// A finite number of at least lo (above lo when open) that fits a float.
bool ReadNumber(const Json& j, float lo, bool open, float& out) {
    float v = 0;
    // A NaN would pass both comparisons with lo, so isfinite has to reject it. out is written only
    // on success.
    if (!j.is_number() || !FloatInRange(j, v) || !std::isfinite(v) || v < lo || (open && v == lo)) return false;
    out = v;
    return true;
}
} // namespace

bool Sprite::ReadSidecar(const std::filesystem::path& file, Sprite& sprite, std::string& error) {
    auto doc = Resources::ReadJson(file, error);
    if (!doc) return false;
    auto fail = [&](const std::string& where, const std::string& what) {
        error = file.string() + ": " + where + ": " + what;
        return false;
    };
    if (!doc->is_object()) return fail("/", "a sprite file must be one JSON object");
    // Unknown keys are refused, so a misspelt field is reported instead of silently leaving its
    // default.
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "kind" && it.key() != "border" && it.key() != "pixelsPerUnit") return fail("/" + it.key(), "unknown field");
    if (!doc->contains("kind") || (*doc)["kind"] != "sprite") return fail("/kind", "expected \"sprite\"");
    Vec4 border{0};
    if (doc->contains("border")) {
        const Json& b = (*doc)["border"];
        if (!b.is_array() || b.size() != 4) return fail("/border", "expected 4 numbers: left, bottom, right, top");
        // The index goes into the JSON path, so a bad third number is reported at /border/2.
        for (size_t i = 0; i < 4; ++i)
            if (!ReadNumber(b[i], 0, false, border[static_cast<glm::length_t>(i)]))
                return fail("/border/" + std::to_string(i), "expected a number of at least 0");
        // left, bottom, right, top: the sides that share a row or a column must fit the picture.
        if (border.x + border.z > static_cast<float>(sprite.width))
            return fail("/border", "left and right (" + std::to_string(static_cast<int>(border.x + border.z)) + " pixels) exceed the width of " +
                                       std::to_string(sprite.width));
        // An exact fit passes: on a picture 32 high, 16 + 16 is accepted and 20 + 16 is refused.
        if (border.y + border.w > static_cast<float>(sprite.height))
            return fail("/border", "bottom and top (" + std::to_string(static_cast<int>(border.y + border.w)) + " pixels) exceed the height of " +
                                       std::to_string(sprite.height));
    }
    float ppu = 1;
    if (doc->contains("pixelsPerUnit") && !ReadNumber((*doc)["pixelsPerUnit"], 0, true, ppu))
        return fail("/pixelsPerUnit", "expected a number above 0");
    // Assigned only after every check has passed, so a refused sidecar leaves the sprite as it
    // was. A field left out sets its default: no border, scale 1.
    sprite.border = border;
    sprite.pixelsPerUnit = ppu;
    return true;
}

Vec4 Sprite::VisibleRect(int width, int height, const std::vector<uint8_t>& rgba) {
    // The rectangle starts inside out, so the first texel with alpha sets all four sides: a lone
    // one at (3, 5) gives 3, 5, 4, 6.
    int left = width, top = height, right = 0, bottom = 0;
    // A buffer too short for the size counts as wholly visible, which avoids reading past its end.
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    // With no alpha found, right is still 0 and left still the width.
    if (right <= left) return Vec4(0);
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)};
}

std::shared_ptr<const Sprite> Sprite::FromFile(const std::filesystem::path& file, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file stores, as the alpha scan expects; the
    // deleter frees the pixels on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(file.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!data || width <= 0 || height <= 0) {
        const char* why = stbi_failure_reason();
        error = file.string() + ": not a readable image (" + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->width = width;
    sprite->height = height;
    sprite->rgba.assign(data.get(), data.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    sprite->visible = VisibleRect(width, height, sprite->rgba);
    std::filesystem::path sidecar = std::filesystem::path(file).replace_extension(".json");
    std::error_code ec;
    // A missing sidecar is fine and keeps the defaults. Passing ec stops exists from throwing; a
    // check that fails counts as no sidecar.
    if (std::filesystem::exists(sidecar, ec) && !ReadSidecar(sidecar, *sprite, error)) return nullptr;
    return sprite;
}

void Sprite::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file, std::string& error) { return FromFile(file, error); });
}

} // namespace rc
