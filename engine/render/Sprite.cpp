#include "engine/render/Sprite.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/Resources.h"

namespace rc {

std::shared_ptr<const Sprite> Sprite::FromFile(const std::filesystem::path& file, std::string& error) {
    int width = 0, height = 0, channels = 0;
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
    return sprite;
}

void Sprite::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file, std::string& error) { return FromFile(file, error); });
}

} // namespace rc
