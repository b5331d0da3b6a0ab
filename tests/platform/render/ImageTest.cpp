/*
 * Checks that pixels survive writing to a PNG and loading it again, and that unreadable input or
 * an impossible write gives a null or false result.
 */
#include "platform/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace sf {
namespace {

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
    const int w = 3, h = 2;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    // The 24 bytes run 0, 11, 22 up to 253, all different, so a swapped row, pixel or channel
    // would show.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 11);
    const auto path = std::filesystem::temp_directory_path() / "stillfire_image_test.png";
    ASSERT_TRUE(WritePng(path.string(), w, h, px.data()));
    const auto image = Image::Load(path.string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), w);
    EXPECT_EQ(image->height(), h);
    EXPECT_EQ(image->pixels(), px);
    std::filesystem::remove(path);
}

TEST(ImageTest, BadFilesAreReportedNotFatal) {
    LogCapture log;
    EXPECT_EQ(Image::Load("/nonexistent/picture.png"), nullptr);
    // The inner braces below close the stream, so the text is written out before Load opens it.
    const auto path = std::filesystem::temp_directory_path() / "stillfire_not_a_png.png";
    { std::ofstream(path) << "not a picture"; }
    EXPECT_EQ(Image::Load(path.string()), nullptr);
    // One warning for each failed Load; the count is taken before the failing writes.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_FALSE(WritePng("/nonexistent/dir/out.png", 1, 1, std::vector<uint8_t>(4).data()));
    EXPECT_FALSE(WritePng(path.string(), 0, 1, nullptr));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace sf
