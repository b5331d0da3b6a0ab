/*
 * Covers text from decoding to drawing: UTF-8 code points, glyph measuring and line layout in
 * Font, the glyph atlas, and the vertices and batches that Canvas2D builds. No window is needed,
 * since the tests read the atlas pixels and the canvas vertices directly. The fixture loads the
 * default fonts once per test, and canvases are built on that FontSet. Tests that expect warnings
 * create a LogCapture before the call that should log them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/common.hpp>

#include "platform/core/Log.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/Utf8.h"

namespace sf {
namespace {

class TextTest : public ::testing::Test {
protected:
    // Skipping or failing here keeps the test body from running, so the bodies can use font
    // without checking it for null.
    void SetUp() override {
        if (!std::filesystem::exists(FontSet::kDefaultRegular))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        ASSERT_TRUE(fonts.LoadDefaults());
        font = fonts.Get(FontStyle::Regular);
    }
    FontSet fonts;
    Font* font = nullptr;
};

TEST_F(TextTest, WidthAddsUpAndScalesWithSize) {
    const float a = font->MeasureWidth("Stage", 20);
    const float b = font->MeasureWidth(" 12", 20);
    EXPECT_GT(a, 20.0f);
    EXPECT_NEAR(font->MeasureWidth("Stage 12", 20), a + b, 1.0f);  // only kerning differs
    EXPECT_NEAR(font->MeasureWidth("Stage", 40), 2.0f * a, 1e-3f);
    EXPECT_FLOAT_EQ(font->MeasureWidth("", 20), 0.0f);
    EXPECT_GT(fonts.Get(FontStyle::Bold)->MeasureWidth("Stage", 20), a);
}

TEST_F(TextTest, TheAtlasGrowsAsGlyphsNeedRoomAndKeepsWhatItHolds) {
    const int firstWidth = font->atlasWidth(), firstHeight = font->atlasHeight();
    // atlasSize is the side of the full square, while width and height are what is in use now.
    // With a side of 1024, the start may take up to 65536 pixels, such as 256 by 256.
    EXPECT_LE(firstWidth * firstHeight, font->atlasSize() * font->atlasSize() / 16);
    // Copied by value, so that the old coordinates remain for comparison after the atlas has
    // grown.
    const GlyphInfo a = font->Glyph('A');
    ASSERT_TRUE(a.visible);
    auto texel = [&](const GlyphInfo& g) {  // the middle of a glyph, in atlas pixels
        // Coordinates are fractions of atlasSize and not of the current width, which lets them
        // stay valid as the atlas grows. Rows in the pixel buffer, however, are atlasWidth long.
        // With a side of 1024, a coordinate of 0.1 falls in column 102.
        const glm::vec2 uv = (g.uv0 + g.uv1) * 0.5f * static_cast<float>(font->atlasSize());
        return font->atlasPixels()[static_cast<size_t>(uv.y) * font->atlasWidth() +
                                   static_cast<size_t>(uv.x)];
    };
    const uint8_t inA = texel(a);
    fonts.BakeAscii();
    // Sized to need: the printable ASCII glyphs fill most of the atlas.
    size_t used = 0;
    for (uint32_t c = ' '; c <= '~'; ++c)
        used += static_cast<size_t>(font->Glyph(c).extent.x * font->Glyph(c).extent.y);
    // Together the glyph boxes must cover more than half of the pixels.
    EXPECT_GT(2 * used, font->atlasPixels().size());
    for (uint32_t c = 0x400; c < 0x460; ++c)  // Cyrillic: the atlas grows wider too
        font->Glyph(c);
    EXPECT_GT(font->atlasWidth(), firstWidth);
    EXPECT_GT(font->atlasHeight(), firstHeight);
    EXPECT_EQ(font->atlasPixels().size(),
              static_cast<size_t>(font->atlasWidth()) * font->atlasHeight());
    // Glyphs keep their place (and their coordinates) as the atlas grows; none overlap.
    const GlyphInfo& again = font->Glyph('A');
    EXPECT_EQ(again.uv0, a.uv0);
    EXPECT_EQ(texel(again), inA);
    std::vector<glm::vec4> boxes;  // in atlas pixels
    // After '~' the loop jumps to 0x400, so it visits the 95 printable ASCII characters and the 96
    // Cyrillic ones requested above.
    for (uint32_t c = ' '; c < 0x460; c = c == '~' ? 0x400 : c + 1) {
        const GlyphInfo& g = font->Glyph(c);
        if (!g.visible)
            continue;
        // x and y hold the upper left corner, z and w the lower right one.
        const glm::vec4 box(g.uv0 * static_cast<float>(font->atlasSize()),
                            g.uv1 * static_cast<float>(font->atlasSize()));
        EXPECT_LE(box.z, static_cast<float>(font->atlasWidth())) << c;
        EXPECT_LE(box.w, static_cast<float>(font->atlasHeight())) << c;
        // Compares the box with each one before it. The comparisons are strict, so boxes that
        // merely touch do not count as overlapping.
        for (const glm::vec4& other : boxes)
            EXPECT_FALSE(box.x < other.z && other.x < box.z && box.y < other.w && other.y < box.w)
                << c;
        boxes.push_back(box);
    }
    // Text made of printable ASCII bakes nothing more once BakeAscii has run.
    const uint32_t revision = font->atlasRevision();
    for (char c : std::string_view("DON'T MOVE! 02:33 ~{}"))
        font->Glyph(static_cast<unsigned char>(c));
    EXPECT_EQ(font->atlasRevision(), revision);
}

TEST_F(TextTest, BlockHeightCountsLines) {
    const glm::vec2 one = font->Measure("Gold", 30);
    const glm::vec2 two = font->Measure("Gold\nGold", 30);
    EXPECT_NEAR(one.y, font->Ascent(30) + font->Descent(30), 1e-4f);
    // A further line adds LineHeight, not another ascent plus descent.
    EXPECT_NEAR(two.y - one.y, font->LineHeight(30), 1e-4f);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(font->Measure("", 30).x, 0.0f);
    EXPECT_FLOAT_EQ(font->Measure("", 30).y, one.y);  // an empty text is one empty line
}

TEST_F(TextTest, WrapBreaksAtSpacesAndGivesLongWordsTheirOwnLine) {
    const std::string text = "run when the song plays";
    // The extra unit keeps rounding from pushing the third word onto the next line.
    const float width = font->MeasureWidth("run when the", 20) + 1.0f;
    const auto lines = font->Layout(text, 20, width);
    ASSERT_EQ(lines.size(), 2u);
    // begin and end are byte offsets into the text, with end not included. The space at which a
    // line breaks belongs to neither line.
    EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), "run when the");
    EXPECT_EQ(text.substr(lines[1].begin, lines[1].end - lines[1].begin), "song plays");
    for (const auto& l : lines)
        EXPECT_LE(l.width, width);

    const std::string longWord = "a extraordinarily b";
    // The limit is far too narrow for the middle word. It is neither split nor dropped but gets a
    // line of its own, wider than the limit.
    const auto narrow = font->Layout(longWord, 20, font->MeasureWidth("a b", 20));
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(longWord.substr(narrow[1].begin, narrow[1].end - narrow[1].begin), "extraordinarily");
}

TEST_F(TextTest, MalformedUtf8DecodesSafely) {
    const std::string bad = "A\xC3";  // a lead byte cut short at the end
    size_t i = 0;
    EXPECT_EQ(NextCodepoint(bad, i), 'A');
    // The broken sequence gives the replacement character U+FFFD, and the index still moves to the
    // end. A loop that decodes until the end would otherwise never finish.
    EXPECT_EQ(NextCodepoint(bad, i), 0xFFFDu);
    EXPECT_EQ(i, bad.size());
    const std::string euro = "\xE2\x82\xAC";
    i = 0;
    // The three bytes carry the bits 0x2, 0x02 and 0x2C, which join to 0x2000 + 0x80 + 0x2C =
    // 0x20AC.
    EXPECT_EQ(NextCodepoint(euro, i), 0x20ACu);
    EXPECT_GT(font->MeasureWidth(bad, 20), font->MeasureWidth("A", 20));
}

TEST_F(TextTest, MissingFontFileIsReportedAndTheOtherStyleStandsIn) {
    LogCapture log;
    FontSet set;
    EXPECT_FALSE(set.Load(FontStyle::Bold, "/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains("[Font]", LogLevel::Warning));
    // Nothing is loaded yet, so there is no other style to fall back on. Once the regular font is
    // in, asking for bold returns that one.
    EXPECT_EQ(set.Get(FontStyle::Bold), nullptr);
    ASSERT_TRUE(set.Load(FontStyle::Regular, FontSet::kDefaultRegular));
    EXPECT_EQ(set.Get(FontStyle::Bold), set.Get(FontStyle::Regular));
}

TEST_F(TextTest, CanvasPlacesTextByAlignment) {
    Canvas2D canvas(&fonts);
    TextStyle style;
    style.size = 32;
    // Measures what has been drawn and then clears the canvas, so that the next call sees only the
    // text drawn after it.
    auto bounds = [&]() {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : canvas.vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        canvas.Clear();
        return std::make_pair(lo, hi);
    };
    style.align = TextAlign::Center;
    style.valign = TextVAlign::Middle;
    canvas.DrawText("HUD", Rect{100, 100, 200, 80}, style);
    const auto [lo, hi] = bounds();
    // The rectangle's middle is 100 + 200 / 2 = 200 across and 100 + 80 / 2 = 140 down.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 200.0f, 3.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 140.0f, 8.0f);

    style.align = TextAlign::Right;
    style.valign = TextVAlign::Baseline;
    canvas.DrawText("HUD", glm::vec2(300, 200), style);
    const auto [lo2, hi2] = bounds();
    EXPECT_NEAR(hi2.x, 300.0f, 4.0f);  // glyph quads carry a few pixels of field padding
    EXPECT_NEAR(hi2.y, 200.0f, 5.0f);  // capitals sit on the baseline
    EXPECT_LT(lo2.y, 200.0f - 20.0f);
}

TEST_F(TextTest, CanvasBatchesShapesWithTextAndBreaksOnClip) {
    Canvas2D canvas(&fonts);
    canvas.FillRect({0, 0, 10, 10}, Color(1), 3);
    canvas.DrawText("a", glm::vec2(0, 0), TextStyle{});
    canvas.FillCircle({5, 5}, 4, Color(1));
    // The rounded rectangle, the letter and the circle must all share one batch, drawn with the
    // font texture. A shape that needed another texture would split it.
    ASSERT_EQ(canvas.batches().size(), 1u);
    EXPECT_EQ(canvas.batches()[0].texture.kind, Canvas2D::Texture::Kind::Font);
    canvas.PushClip({0, 0, 50, 50});
    canvas.PushClip({40, 40, 50, 50});
    // Nested clips intersect: 0 to 50 and 40 to 90 leave 40 to 50, so the second batch's clip
    // starts at 40 and is 10 wide.
    canvas.FillRect({0, 0, 100, 100}, Color(1));
    canvas.PopClip();
    canvas.PopClip();
    ASSERT_EQ(canvas.batches().size(), 2u);
    const Rect clip = canvas.batches()[1].clip;
    EXPECT_TRUE(canvas.batches()[1].clipped);
    EXPECT_FLOAT_EQ(clip.x, 40);
    EXPECT_FLOAT_EQ(clip.width, 10);
    LogCapture log;
    canvas.PopClip();  // unbalanced: warned, not fatal
    EXPECT_TRUE(log.Contains("[Canvas2D]", LogLevel::Warning));
    canvas.PushOpacity(0.5f);
    canvas.FillRect({0, 0, 1, 1}, Color(1, 1, 1, 1));
    // Alpha sits in the top byte of the packed colour. Half of 255 is 127.5, which is rounded up
    // to 128.
    EXPECT_EQ(canvas.vertices().back().color >> 24, 128u);
}

TEST_F(TextTest, MissingImageIsWarnedOnceAndDrawsNothing) {
    Canvas2D canvas(&fonts);
    LogCapture log;
    canvas.DrawImage("/nonexistent/button.png", {0, 0, 10, 10});
    canvas.DrawImage("/nonexistent/button.png", {0, 0, 10, 10});
    // The second draw must stay silent, or a missing picture would fill the log frame after frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(canvas.vertices().empty());
    EXPECT_EQ(canvas.ImageSize("/nonexistent/button.png"), glm::vec2(0.0f));
}

}  // namespace
}  // namespace sf
