/*
 * Loads TrueType faces, measures and wraps text from their metrics, and renders glyphs on demand
 * into a growing atlas of distance fields. Load opens the file and works out per-em metrics;
 * Layout and Measure share one line breaker, which adds up widths code point by code point without
 * touching the atlas. Drawing goes through Glyph, which bakes a missing glyph once: stb makes the
 * field in scratch memory, Place finds room on a shelf, growing the atlas if it must, and the
 * pixels are copied in. Glyph takes no lock, so calls on one font must not overlap.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sf {
namespace {

/// Room for stb_truetype's working memory while a glyph is baked (its outline, the distance
/// field): handed out in turn and taken back whole after each glyph, so baking takes nothing
/// from the heap. A glyph too intricate for it falls back on malloc.
struct GlyphScratch {
    static constexpr size_t kSize = 64 * 1024;
    alignas(16) unsigned char bytes[kSize];
    size_t used = 0;
};

void* ScratchAlloc(size_t size, void* user) {
    auto* s = static_cast<GlyphScratch*>(user);
    // Rounds up to 16, so 20 bytes take 32 and the next block starts aligned too.
    const size_t aligned = (size + 15) & ~static_cast<size_t>(15);
    if (s && aligned <= GlyphScratch::kSize - s->used) {
        void* p = s->bytes + s->used;
        s->used += aligned;
        return p;
    }
    return std::malloc(size);
}

// Tells the two sources apart by address: a block inside the scratch is left alone, as its room
// comes back when Bake resets `used`, and anything else came from malloc.
void ScratchFree(void* p, void* user) {
    auto* s = static_cast<GlyphScratch*>(user);
    const auto* b = static_cast<unsigned char*>(p);
    if (!s || b < s->bytes || b >= s->bytes + GlyphScratch::kSize)
        std::free(p);
}

}  // namespace
}  // namespace sf

// stb_truetype takes its allocator from these macros, so they must stand before its implementation
// is included.
#define STBTT_malloc(size, user) ::sf::ScratchAlloc(size, user)
#define STBTT_free(p, user) ::sf::ScratchFree(p, user)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/render/Utf8.h"

namespace sf {

/// The font file, mapped read-only where the system can: only the tables and glyphs in use
/// are then read into memory, and they stay shared with the file cache. Else it is read.
struct Font::Info {
    stbtt_fontinfo font;
    GlyphScratch scratch;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    void* mapped = nullptr;
    std::vector<unsigned char> read;

    ~Info() {
#if defined(__unix__)
        if (mapped)
            munmap(mapped, size);
#endif
    }
    bool Open(const std::string& path) {
#if defined(__unix__)
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                mapped = p;
                size = static_cast<size_t>(st.st_size);
                bytes = static_cast<const unsigned char*>(p);
            }
        }
        // A mapping outlives its descriptor, so the file can be closed either way; an empty file
        // or a failed mapping goes on to the stream below.
        close(fd);
        if (mapped)
            return true;
#endif
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        read.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes = read.data();
        size = read.size();
        return true;
    }
};

Font::Pixels::Pixels(size_t capacity) : capacity_(capacity) {
#if defined(__unix__)
    // Untouched pages take no memory and read zero.
    void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
        bytes_ = static_cast<uint8_t*>(p);
        return;
    }
#endif
    fallback_.assign(capacity, 0);
    bytes_ = fallback_.data();
}

Font::Pixels::~Pixels() {
#if defined(__unix__)
    if (fallback_.empty() && bytes_)
        munmap(bytes_, capacity_);
#endif
}

Font::Font()
    : info_(std::make_unique<Info>()), atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::unique_ptr<Font> f(new Font());
    if (!f->info_->Open(path)) {
        Log::Warning("[Font] cannot read '" + path + "'");
        return nullptr;
    }
    f->path_ = path;
    const unsigned char* bytes = f->info_->bytes;
    // The header of such a font file is 12 bytes, so anything shorter, an empty file included, is
    // turned away before stb reads it.
    const int offset = f->info_->size < 12 ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&f->info_->font, bytes, offset)) {
        Log::Warning("[Font] '" + path + "' is not a TrueType font");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info_->font, &ascent, &descent, &gap);
    // Pixels per font unit for an em of one pixel: with 2048 units to the em, 1/2048. Metrics
    // times this only need multiplying by a size later.
    f->scale_ = stbtt_ScaleForMappingEmToPixels(&f->info_->font, 1.0f);
    f->ascent_ = static_cast<float>(ascent) * f->scale_;
    f->descent_ = static_cast<float>(-descent) * f->scale_;
    f->lineHeight_ = static_cast<float>(ascent - descent + gap) * f->scale_;
    f->info_->font.userdata = &f->info_->scratch;
    f->more_.reserve(kMoreGlyphs);
    f->moreIndex_.reserve(kMoreGlyphs);
    return f;
}

int Font::GlyphIndex(uint32_t codepoint) const {
    int g = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    // Index 0 is the font's missing glyph. Code points above the space fall back on '?', while a
    // space or control character keeps 0 rather than showing a question mark.
    if (g == 0 && codepoint > ' ')
        g = stbtt_FindGlyphIndex(&info_->font, '?');
    return g;
}

float Font::Advance(uint32_t codepoint, uint32_t next, float size) const {
    const int g = GlyphIndex(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, g, &advance, &bearing);
    float units = static_cast<float>(advance);
    if (next)
        units += static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, g, GlyphIndex(next)));
    return units * scale_ * size;
}

// Decodes each code point once, carrying it over as the next round's current one so that kerning
// sees both. Zero doubles as the end mark, so a code point decoded as zero ends the measure there.
float Font::MeasureWidth(std::string_view line, float size) const {
    float width = 0.0f;
    size_t i = 0;
    uint32_t cp = line.empty() ? 0 : NextCodepoint(line, i);
    while (cp) {
        const uint32_t next = i < line.size() ? NextCodepoint(line, i) : 0;
        width += Advance(cp, next, size);
        cp = next;
    }
    return width;
}

// Paragraphs are cut at line breaks, then passed on whole or wrapped. The callback runs at least
// once, and positions in TextLine count from the start of the whole text, not of the paragraph.
// Text ending in a line break yields a last empty line: "ab" plus a break gives 0..2 and 3..3.
template <class F>
void Font::ForEachLine(std::string_view text, float size, float maxWidth, F&& line) const {
    size_t start = 0;
    while (true) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view para = text.substr(start, stop - start);
        if (maxWidth <= 0.0f || MeasureWidth(para, size) <= maxWidth) {
            line(TextLine{start, stop, MeasureWidth(para, size)});
        } else {
            // Greedy wrap at spaces; the spaces at a break belong to neither line.
            size_t lineBegin = 0;
            // With 10-pixel characters and a width of 55, "aa bb cc" measures 80 and wraps: "aa
            // bb" fits at 50, so the lines are bytes 0..5 and 6..8.
            while (lineBegin < para.size()) {
                size_t lineEnd = lineBegin;  // end of the last word that fits
                size_t scan = lineBegin;
                while (scan < para.size()) {
                    size_t wordEnd = para.find(' ', scan);
                    if (wordEnd == std::string_view::npos)
                        wordEnd = para.size();
                    const float w = MeasureWidth(para.substr(lineBegin, wordEnd - lineBegin), size);
                    // The second test lets a line's first word through even when it is too wide;
                    // else lineEnd would stay put and the wrap would not move on.
                    if (w > maxWidth && lineEnd > lineBegin)
                        break;
                    lineEnd = wordEnd;
                    if (w > maxWidth)
                        break;  // one long word: a line of its own
                    scan = wordEnd + 1;
                }
                const std::string_view piece = para.substr(lineBegin, lineEnd - lineBegin);
                line(TextLine{start + lineBegin, start + lineEnd, MeasureWidth(piece, size)});
                lineBegin = lineEnd;
                while (lineBegin < para.size() && para[lineBegin] == ' ')
                    ++lineBegin;
            }
        }
        if (stop >= text.size())
            break;
        start = stop + 1;
    }
}

std::vector<TextLine> Font::Layout(std::string_view text, float size, float maxWidth) const {
    std::vector<TextLine> lines;
    Layout(text, size, maxWidth, lines);
    return lines;
}

void Font::Layout(std::string_view text, float size, float maxWidth,
                  std::vector<TextLine>& lines) const {
    lines.clear();
    ForEachLine(text, size, maxWidth, [&](const TextLine& l) { lines.push_back(l); });
}

glm::vec2 Font::Measure(std::string_view text, float size, float maxWidth) const {
    float width = 0.0f;
    size_t count = 0;
    ForEachLine(text, size, maxWidth, [&](const TextLine& l) {
        width = std::max(width, l.width);
        ++count;
    });
    // ForEachLine reports at least one line, so count - 1 cannot wrap below zero; empty text is
    // one ascent plus descent high.
    const float height =
        static_cast<float>(count - 1) * LineHeight(size) + Ascent(size) + Descent(size);
    return {width, height};
}

const GlyphInfo& Font::Glyph(uint32_t codepoint) {
    // Plain Latin letters, digits and signs have fixed places: baking one later in play takes
    // no memory.
    if (codepoint < kDirectGlyphs) {
        if (!directBaked_[codepoint]) {
            Bake(codepoint, direct_[codepoint]);
            // Set even when the glyph came out blank or found no room, so a failed bake is not
            // tried again on each draw.
            directBaked_[codepoint] = true;
        }
        return direct_[codepoint];
    }
    // Slot 0 sorts before any other slot, so the search lands on the code point's own entry if
    // there is one, and else where a new entry keeps the order.
    const auto at = std::lower_bound(moreIndex_.begin(), moreIndex_.end(),
                                     std::make_pair(codepoint, uint32_t{0}));
    if (at != moreIndex_.end() && at->first == codepoint)
        return more_[at->second];
    if (more_.size() < kMoreGlyphs) {
        moreIndex_.insert(at, {codepoint, static_cast<uint32_t>(more_.size())});
        GlyphInfo& g = more_.emplace_back();
        Bake(codepoint, g);
        return g;
    }
    auto it = overflow_.find(codepoint);
    if (it != overflow_.end())
        return it->second;
    GlyphInfo& g = overflow_[codepoint];
    Bake(codepoint, g);
    return g;
}

void Font::BakeGlyphs(uint32_t first, uint32_t last) {
    // Tallest first, so that each shelf holds glyphs of about one height: little room is
    // lost above short ones.
    std::array<std::pair<int, uint32_t>, kDirectGlyphs> order;
    size_t n = 0;
    const float scale = scale_ * kBaseSize;
    // `more` is worked out from c before it is incremented, so a range ending at the largest
    // uint32_t still stops; first past last bakes nothing.
    bool more = first <= last;
    uint32_t c = first;
    for (; more && n < order.size(); more = c++ != last) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info_->font, GlyphIndex(c), scale, scale, &x0, &y0, &x1, &y1);
        // The height is stored negative, so the ascending sort puts the tallest first and equal
        // heights in code point order.
        order[n++] = {y0 - y1, c};
    }
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < n; ++i)
        Glyph(order[i].second);
    for (; more; more = c++ != last)  // a longer range goes on in order
        Glyph(c);
}

void Font::Bake(uint32_t codepoint, GlyphInfo& out) {
    const int index = GlyphIndex(codepoint);
    // Set before anything can return, so blanks and glyphs without room still move the pen.
    out.advance = Advance(codepoint, 0, kBaseSize);
    const float scale = scale_ * kBaseSize;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    info_->scratch.used = 0;
    // The outline gets 128 and each pixel of distance changes the value by 128 / 5 = 25.6, so the
    // field reaches 0 at 5 pixels outside, just at the edge of the padding.
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info_->font, scale, index, kPadding, static_cast<unsigned char>(kOnEdge),
                          kOnEdge / static_cast<float>(kPadding), &w, &h, &xoff, &yoff);
    if (!sdf)
        return;  // a blank
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        stbtt_FreeSDF(sdf, &info_->scratch);
        Log::Warning("[Font] glyph atlas of '" + path_ + "' is full");
        return;
    }
    for (int row = 0; row < h; ++row)
        std::copy_n(sdf + static_cast<size_t>(row) * w, w,
                    atlas_.data() + static_cast<size_t>(y + row) * atlasWidth_ + x);
    stbtt_FreeSDF(sdf, &info_->scratch);
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    out.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    out.extent = {static_cast<float>(w), static_cast<float>(h)};
    out.uv0 = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    out.uv1 = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
    out.visible = true;
    ++revision_;
}

bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize)
        return false;
    while (true) {
        // The lowest shelf the glyph fits on, so that small glyphs fill in beside big ones.
        Shelf* best = nullptr;
        bool tallEnough = false;  // some shelf would hold the glyph if it were longer
        for (size_t i = 0; i < shelfCount_; ++i) {
            Shelf& s = shelves_[i];
            if (h > s.height)
                continue;
            tallEnough = true;
            if (s.x + w + 1 <= atlasWidth_ && (!best || s.height < best->height))
                best = &s;
        }
        Shelf* last = shelfCount_ ? &shelves_[shelfCount_ - 1] : nullptr;
        // The last shelf has free rows below it, so it can be made taller. If it then lacks only
        // width, tallEnough tells Grow that columns would help.
        if (!best && last && last->y + h + 1 <= atlasHeight_) {
            tallEnough = true;
            if (last->x + w + 1 <= atlasWidth_) {
                last->height = std::max(last->height, h);  // nothing lies below the last shelf
                best = last;
            }
        }
        if (!best && shelfCount_ < kMaxShelves) {
            // Shelves lie one blank row apart: with a first shelf at 1 that is 40 high, the second
            // starts at 42.
            const int top = last ? last->y + last->height + 1 : 1;
            if (top + h + 1 <= atlasHeight_) {
                best = &shelves_[shelfCount_++];
                *best = Shelf{top, h, 1};
            }
        }
        if (best) {
            x = best->x;
            y = best->y;
            best->x += w + 1;
            return true;
        }
        if (!Grow(!tallEnough))
            return false;
    }
}

bool Font::Grow(bool rowsOnly) {
    // Bytes past the atlas are zero: they have never been written, or were cleared here.
    const bool canTaller = atlasHeight_ < kAtlasSize, canWider = atlasWidth_ < kAtlasSize;
    // From 256 by 64, rows come first in steps of 32 up to 256 by 256; then, unless only rows
    // help, the width goes to 320.
    const bool taller =
        canTaller && (rowsOnly || !canWider || atlasHeight_ < atlasWidth_);  // kept squarish
    if (taller) {
        atlasHeight_ = std::min(atlasHeight_ + kAtlasStep, kAtlasSize);
    } else if (canWider && !rowsOnly) {
        // Rows spread out to the new width from the bottom up, so none is overwritten before
        // it has moved; each gets blank pixels on its right.
        const size_t from = static_cast<size_t>(atlasWidth_);
        const size_t to = static_cast<size_t>(std::min(atlasWidth_ + 2 * kAtlasStep, kAtlasSize));
        uint8_t* p = atlas_.data();
        // Going from 256 to 320 wide, row 1 moves from byte 256 to 320 and overlaps its old place,
        // hence memmove; row 0 stays where it is.
        for (size_t row = static_cast<size_t>(atlasHeight_); row-- > 1;)
            std::memmove(p + row * to, p + row * from, from);
        for (size_t row = 0; row < static_cast<size_t>(atlasHeight_); ++row)
            std::memset(p + row * to + from, 0, to - from);
        atlasWidth_ = static_cast<int>(to);
    } else {
        return false;
    }
    ++revision_;
    return true;
}

bool FontSet::LoadDefaults() {
    // Both loads run before the test, so a missing regular face does not keep the bold one from
    // loading.
    const bool a = Load(FontStyle::Regular, kDefaultRegular);
    const bool b = Load(FontStyle::Bold, kDefaultBold);
    return a && b;
}

bool FontSet::Load(FontStyle style, const std::string& path) {
    std::unique_ptr<Font> f = Font::Load(path);
    // A failed load leaves the style's present font in place; a successful one destroys it, and
    // pointers from Get go stale with it.
    if (!f)
        return false;
    (style == FontStyle::Bold ? bold_ : regular_) = std::move(f);
    return true;
}

void FontSet::BakeAscii() {
    for (Font* f : {regular_.get(), bold_.get()})
        if (f)
            f->BakeGlyphs(' ', '~');
}

Font* FontSet::Get(FontStyle style) const {
    Font* wanted = style == FontStyle::Bold ? bold_.get() : regular_.get();
    if (wanted)
        return wanted;
    return style == FontStyle::Bold ? regular_.get() : bold_.get();
}

}  // namespace sf
