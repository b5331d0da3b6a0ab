#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace sf {

/// A glyph of the font's distance-field atlas, in pixels at the atlas's base size.
struct GlyphInfo {
    float advance = 0.0f;
    /// Top-left corner of the glyph's quad from the pen on the baseline (y down).
    glm::vec2 offset{0.0f};
    glm::vec2 extent{0.0f};
    glm::vec2 uv0{0.0f}, uv1{0.0f};
    bool visible = false;  ///< false for blanks and for glyphs that did not fit the atlas
};

/// One laid-out line: a byte range of the text and its width.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
};

/// A TrueType font for the 2D canvas. Measuring reads the font's metrics only and needs no
/// GPU; glyphs for drawing are rendered on first use as signed distance fields into one
/// single-channel atlas, which stays sharp at every size. Sizes are em sizes in pixels.
class Font {
public:
    /// Null (with a logged warning) when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }

    float Ascent(float size) const { return ascent_ * size; }
    /// Depth below the baseline (positive).
    float Descent(float size) const { return descent_ * size; }
    /// Baseline to baseline.
    float LineHeight(float size) const { return lineHeight_ * size; }

    /// Width of one line (line breaks are not looked at).
    float MeasureWidth(std::string_view line, float size) const;
    /// Size of a block of text: the widest line, and from the top of the first line to the
    /// bottom of the last ((lines - 1) line heights plus ascent and descent). A positive
    /// `maxWidth` wraps at spaces.
    glm::vec2 Measure(std::string_view text, float size, float maxWidth = 0.0f) const;
    /// Splits text into lines at line breaks and, with a positive `maxWidth`, wraps at spaces
    /// (a word longer than the width gets a line of its own). Empty text has one empty line.
    std::vector<TextLine> Layout(std::string_view text, float size, float maxWidth = 0.0f) const;
    /// The same into `lines` (cleared first), which keeps its capacity between calls.
    void Layout(std::string_view text, float size, float maxWidth,
                std::vector<TextLine>& lines) const;

    /// Advance of a code point followed by `next` (0: none), kerning included.
    float Advance(uint32_t codepoint, uint32_t next, float size) const;

    // Atlas (drawing).
    /// The atlas pixel size of an em.
    float baseSize() const { return kBaseSize; }
    /// Distance-field spread: atlas value change per base pixel of distance.
    float distancePerPixel() const { return kOnEdge / kPadding / 255.0f; }
    const GlyphInfo& Glyph(uint32_t codepoint);
    /// Bakes the glyphs of code points first..last now (the tallest first, which packs them
    /// tighter), so that text met later draws without baking.
    void BakeGlyphs(uint32_t first, uint32_t last);
    /// Glyph coordinates (GlyphInfo::uv0, uv1) are fractions of a square of this side, the
    /// most the atlas grows to. Only its top-left atlasWidth() by atlasHeight() pixels are
    /// kept: shelves of glyphs fill it from the top, and it grows by a few rows or columns as
    /// they need room, so that a font holds about what its glyphs take. Glyphs keep their place
    /// as it grows; a glyph's uv is stretched by atlasSize() over the width and the height to
    /// sample it.
    int atlasSize() const { return kAtlasSize; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    /// atlasWidth() by atlasHeight() pixels, rows top first.
    std::span<const uint8_t> atlasPixels() const {
        return {atlas_.data(), static_cast<size_t>(atlasWidth_) * atlasHeight_};
    }
    /// Changes whenever glyphs were added to the atlas.
    uint32_t atlasRevision() const { return revision_; }

private:
    static constexpr float kBaseSize = 40.0f;
    static constexpr int kPadding = 5;
    static constexpr float kOnEdge = 128.0f;
    static constexpr int kAtlasSize = 1024;
    static constexpr int kFirstAtlasWidth = 256;
    static constexpr int kFirstAtlasHeight = 64;
    /// Rows added at a time; columns are added twice as many.
    static constexpr int kAtlasStep = 32;

    Font();
    /// Calls `line(TextLine)` for each line Layout makes.
    template <class F>
    void ForEachLine(std::string_view text, float size, float maxWidth, F&& line) const;
    int GlyphIndex(uint32_t codepoint) const;
    void Bake(uint32_t codepoint, GlyphInfo& out);
    /// A place for a w by h glyph (a pixel apart from its neighbours), growing the atlas if
    /// need be; false when the atlas is full.
    bool Place(int w, int h, int& x, int& y);
    /// Adds rows or columns (only rows when a glyph needs a shelf taller than any there is);
    /// false when the atlas is as large as it gets.
    bool Grow(bool rowsOnly);

    struct Info;
    std::unique_ptr<Info> info_;  // the font file's bytes and stb's view of them
    std::string path_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;  // per pixel of em size
    float scale_ = 0;                                  // font units to pixels per pixel of em
    static constexpr uint32_t kDirectGlyphs = 256;
    std::array<GlyphInfo, kDirectGlyphs> direct_{};
    std::bitset<kDirectGlyphs> directBaked_;
    /// Other code points (symbols, other scripts) in slots reserved up front, so that baking
    /// one in play takes no memory and references to glyphs stay valid; past that room they
    /// go to `overflow_`.
    static constexpr size_t kMoreGlyphs = 256;
    std::vector<GlyphInfo> more_;
    std::vector<std::pair<uint32_t, uint32_t>> moreIndex_;  ///< code point, slot; sorted
    std::unordered_map<uint32_t, GlyphInfo> overflow_;
    /// Room for the largest atlas, taken from the system as pages are used: growing takes no
    /// heap memory and copies nothing elsewhere.
    class Pixels {
    public:
        explicit Pixels(size_t capacity);
        ~Pixels();
        Pixels(const Pixels&) = delete;
        Pixels& operator=(const Pixels&) = delete;
        uint8_t* data() { return bytes_; }
        const uint8_t* data() const { return bytes_; }

    private:
        uint8_t* bytes_ = nullptr;
        size_t capacity_ = 0;
        std::vector<uint8_t> fallback_;  // where pages cannot be reserved
    };
    Pixels atlas_;
    int atlasWidth_ = kFirstAtlasWidth;
    int atlasHeight_ = kFirstAtlasHeight;
    /// Rows of glyphs; the last one may still grow taller.
    struct Shelf {
        int y = 0, height = 0, x = 1;
    };
    static constexpr size_t kMaxShelves = 256;
    std::array<Shelf, kMaxShelves> shelves_{};
    size_t shelfCount_ = 0;
    uint32_t revision_ = 0;
};

enum class FontStyle { Regular, Bold };

/// The canvas's fonts by style.
class FontSet {
public:
    static constexpr const char* kDefaultRegular =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Loads the default faces; false if one is missing (the other style then stands in).
    bool LoadDefaults();
    bool Load(FontStyle style, const std::string& path);
    /// The font of a style, the other style if that one is missing, or null.
    Font* Get(FontStyle style) const;
    /// Bakes the printable ASCII glyphs of each face.
    void BakeAscii();

private:
    std::unique_ptr<Font> regular_, bold_;
};

}  // namespace sf
