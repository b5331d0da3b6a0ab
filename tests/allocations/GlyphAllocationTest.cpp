// Text met for the first time in play (a symbol on a panel, a name in another script) bakes
// its glyphs into the font's atlas without taking heap memory, the atlas growing included.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "platform/render/Font.h"

namespace sf {
namespace {

TEST(GlyphAllocation, BakingGlyphsAfterLoadingTakesNoHeapMemory) {
    if (!std::filesystem::exists(FontSet::kDefaultRegular))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::unique_ptr<Font> font = Font::Load(FontSet::kDefaultRegular);
    ASSERT_NE(font, nullptr);
    font->BakeGlyphs(' ', '~');
    const int height = font->atlasHeight();

    const size_t before = bench::AllocationCount();
    const GlyphInfo& gear = font->Glyph(0x2699);
    for (uint32_t c = 0x400; c < 0x4ff; ++c)  // Cyrillic: the atlas has to grow
        font->Glyph(c);
    const size_t made = bench::AllocationCount() - before;

    EXPECT_EQ(made, 0u);
    EXPECT_GT(font->atlasHeight(), height);
    // Glyphs baked before stay where they were.
    EXPECT_TRUE(gear.visible);
    EXPECT_EQ(&font->Glyph(0x2699), &gear);
    EXPECT_TRUE(font->Glyph(0x416).visible);
}

TEST(GlyphAllocation, GlyphsBeyondTheReservedRoomAreStillBaked) {
    if (!std::filesystem::exists(FontSet::kDefaultRegular))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::unique_ptr<Font> font = Font::Load(FontSet::kDefaultRegular);
    ASSERT_NE(font, nullptr);
    const GlyphInfo& first = font->Glyph(0x100);
    const GlyphInfo copy = first;
    for (uint32_t c = 0x100; c < 0x200; ++c)  // Latin Extended
        font->Glyph(c);
    for (uint32_t c = 0x410; c < 0x450; ++c)  // and Cyrillic letters
        font->Glyph(c);
    EXPECT_TRUE(font->Glyph(0x44f).visible);
    EXPECT_EQ(&font->Glyph(0x100), &first);
    EXPECT_EQ(first.uv0, copy.uv0);
}

}  // namespace
}  // namespace sf
