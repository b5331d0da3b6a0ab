#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {

/// An RGBA8 picture in memory, rows from the top.
class Image {
public:
    /// Decodes a PNG (or any format stb_image reads); null with a logged warning on failure.
    static std::unique_ptr<Image> Load(const std::string& path);
    Image(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    const std::string& path() const { return path_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string path_;
};

/// Writes RGBA8 rows (top first) to a PNG file; false on failure.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace sf
