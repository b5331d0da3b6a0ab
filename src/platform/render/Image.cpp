/*
 * Decodes PNG files into RGBA8 memory and writes such memory back out as PNG, with the stb image
 * libraries built into this unit.
 */
#include "platform/render/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/Log.h"

namespace sf {

std::unique_ptr<Image> Image::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, so `channels`, the file's own count, plays no
    // part in the size.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Warning("[Image] cannot load '" + path + "': " + stbi_failure_reason());
        return nullptr;
    }
    // Copied because stb's buffer has to go back through stbi_image_free.
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    auto image = std::make_unique<Image>(w, h, std::move(px));
    image->path_ = path;
    return image;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba)
        return false;
    const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4);
    if (!ok)
        Log::Warning("[Image] cannot write '" + path + "'");
    return ok != 0;
}

}  // namespace sf
