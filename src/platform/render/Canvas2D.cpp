/*
 * Records 2D drawing as one list of vertices plus batches, each a run of vertices sharing a
 * texture and a clip. Shapes, images and glyphs all end in Quad, which asks BatchFor for the batch
 * to extend; DrawTriangles does the same with ready-made vertices. Opacity is folded into the
 * vertex colours while recording, whereas the clip is stored on the batch, so pushes and pops
 * affect only what is drawn between them.
 */
#include "platform/render/Canvas2D.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Utf8.h"

namespace sf {

Canvas2D::Canvas2D(FontSet* fonts) : fonts_(fonts) {
    // Room for a busy screen from the start: a frame that first shows more widgets than any
    // before it (the race's buttons at the start signal) then takes no heap memory. Pages of
    // the room are resident only once used.
    vertices_.reserve(8192);
    batches_.reserve(256);
    clips_.reserve(32);
    opacities_.reserve(32);
}
Canvas2D::~Canvas2D() = default;

void Canvas2D::Clear() {
    // Clearing a vector keeps its capacity, so the room reserved at construction serves later
    // frames too. Emptying the two stacks keeps an unmatched push from reaching the next frame.
    vertices_.clear();
    batches_.clear();
    clips_.clear();
    opacities_.clear();
}

// Only alpha is scaled. An alpha of 0.8 under two nested opacities of 0.5 becomes 0.2 and packs as
// 51.
uint32_t Canvas2D::Pack(const Color& c) const {
    Color k = c;
    for (float o : opacities_)
        k.a *= o;
    return PackRgba8(k);
}

// Only the last batch can be extended, since joining an earlier one would change the drawing
// order. The pointer leads into batches_ and holds until the next batch is added. The caller must
// append its vertices at once and add them to count, because a batch covers one unbroken run from
// first.
Canvas2D::Batch* Canvas2D::BatchFor(const Texture& tex) {
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect{};
    if (clipped && (clip.width <= 0 || clip.height <= 0))
        return nullptr;
    Batch* last = batches_.empty() ? nullptr : &batches_.back();
    const bool sameClip =
        last && last->clipped == clipped &&
        (!clipped || (last->clip.x == clip.x && last->clip.y == clip.y &&
                      last->clip.width == clip.width && last->clip.height == clip.height));
    // Shapes sample nothing, so they join any batch; a batch of shapes takes the first texture.
    if (last && sameClip && (tex.kind == Texture::Kind::None || last->texture == tex)) {
        // joins
    } else if (last && sameClip && last->texture.kind == Texture::Kind::None) {
        // A filled panel followed by text thus needs one batch: the panel opens it without a
        // texture and the text gives it the font. An image drawn next opens a second.
        last->texture = tex;
    } else {
        Batch b;
        b.texture = tex;
        b.first = static_cast<uint32_t>(vertices_.size());
        b.clipped = clipped;
        b.clip = clip;
        batches_.push_back(b);
        last = &batches_.back();
    }
    return last;
}

void Canvas2D::Quad(const Texture& tex, const glm::vec2& p0, const glm::vec2& p1,
                    const glm::vec2& uv0, const glm::vec2& uv1, uint32_t color,
                    const glm::vec4& shape, Mode mode) {
    Batch* last = BatchFor(tex);
    if (!last)
        return;
    const float m = static_cast<float>(mode);
    const Vertex a{p0, uv0, color, shape, m};
    const Vertex b{{p1.x, p0.y}, {uv1.x, uv0.y}, color, shape, m};
    const Vertex c{p1, uv1, color, shape, m};
    const Vertex d{{p0.x, p1.y}, {uv0.x, uv1.y}, color, shape, m};
    // Two triangles share the diagonal from top left (a) to bottom right (c). There is no index
    // list, so both corners are repeated and count grows by six.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    last->count += 6;
}

void Canvas2D::DrawTriangles(const Texture& texture, std::span<const Vertex> vertices) {
    // Rounds down to whole triangles: 7 vertices draw as 6, and fewer than 3 leave without opening
    // a batch.
    const size_t count = vertices.size() / 3 * 3;
    if (count == 0)
        return;
    Batch* batch = BatchFor(texture);
    if (!batch)
        return;
    float opacity = 1.0f;
    for (float o : opacities_)
        opacity *= o;
    for (size_t i = 0; i < count; ++i) {
        Vertex v = vertices[i];
        if (opacity < 1.0f) {
            // These colours arrive already packed, so the opacity is applied to the top byte,
            // where PackRgba8 puts alpha. 255 at opacity 0.5 gives 128.
            const uint32_t alpha = static_cast<uint32_t>((v.color >> 24) * opacity + 0.5f);
            v.color = (v.color & 0x00FFFFFFu) | (alpha << 24);
        }
        vertices_.push_back(v);
    }
    batch->count += static_cast<uint32_t>(count);
}

void Canvas2D::Shape(const Rect& r, const Color& c, float radius, float lineWidth) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0)
        return;
    const glm::vec2 half(r.width * 0.5f, r.height * 0.5f);
    const glm::vec2 centre = r.centre();
    // One pixel of margin for the antialiased edge.
    const glm::vec2 p0 = r.min() - 1.0f, p1 = r.max() + 1.0f;
    // A corner cannot be rounder than half the shorter side: a 100 x 20 rectangle with radius 50
    // gets 10. The circle calls rely on this path, passing a square whose radius is exactly half
    // its side.
    const float rad = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // The texture coordinates carry the distance from the centre, margin included: for 100 x 20
    // they run from (-51, -11) to (51, 11).
    Quad({}, p0, p1, p0 - centre, p1 - centre, Pack(c), glm::vec4(half, rad, lineWidth), kShape);
}

void Canvas2D::FillRect(const Rect& r, const Color& c, float cornerRadius) {
    Shape(r, c, cornerRadius, 0.0f);
}

void Canvas2D::StrokeRect(const Rect& r, const Color& c, float lineWidth, float cornerRadius) {
    if (lineWidth > 0)
        Shape(r, c, cornerRadius, lineWidth);
}

void Canvas2D::FillCircle(const glm::vec2& centre, float radius, const Color& c) {
    Shape({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, c, radius, 0.0f);
}

void Canvas2D::StrokeCircle(const glm::vec2& centre, float radius, const Color& c,
                            float lineWidth) {
    if (lineWidth > 0)
        Shape({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, c, radius, lineWidth);
}

// Failed paths are remembered as well, so a missing file is not tried again on each draw. Loaded
// images are never dropped while the canvas lives, which keeps the raw pointers held by batches
// valid.
const Image* Canvas2D::GetImage(std::string_view path) {
    const std::string key(path);
    if (auto it = images_.find(key); it != images_.end())
        return it->second.get();
    if (missingImages_.count(key))
        return nullptr;
    std::unique_ptr<Image> img = Image::Load(key);
    if (!img) {
        missingImages_[key] = true;  // warn once
        return nullptr;
    }
    return (images_[key] = std::move(img)).get();
}

glm::vec2 Canvas2D::ImageSize(std::string_view path) {
    const Image* img = GetImage(path);
    return img ? glm::vec2(img->width(), img->height()) : glm::vec2(0.0f);
}

void Canvas2D::DrawImage(std::string_view path, const Rect& r, const Color& tint, const Rect& uv) {
    if (const Image* img = GetImage(path))
        DrawImage(*img, r, tint, uv);
}

void Canvas2D::DrawImage(const Image& image, const Rect& r, const Color& tint, const Rect& uv) {
    if (r.width <= 0 || r.height <= 0 || tint.a <= 0)
        return;
    // The batch stores the image's address, so an image passed in by the caller must outlive the
    // recorded batches.
    Quad({Texture::Kind::Image, &image}, r.min(), r.max(), uv.min(), uv.max(), Pack(tint),
         glm::vec4(0.0f), kImage);
}

glm::vec2 Canvas2D::MeasureText(std::string_view text, const TextStyle& style,
                                float maxWidth) const {
    const Font* f = fonts_ ? fonts_->Get(style.font) : nullptr;
    return f ? f->Measure(text, style.size, maxWidth) : glm::vec2(0.0f);
}

void Canvas2D::DrawText(std::string_view text, const glm::vec2& at, const TextStyle& style) {
    TextLines(text, at, 0.0f, false, style);
}

void Canvas2D::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    // Anchor the block in the box the same way a point anchors it, then shift by the box.
    glm::vec2 at(box.x, box.y);
    if (style.align == TextAlign::Center)
        at.x += box.width * 0.5f;
    if (style.align == TextAlign::Right)
        at.x += box.width;
    // Baseline adds no shift here, so the first line's baseline falls on the top edge of the box.
    if (style.valign == TextVAlign::Middle)
        at.y += box.height * 0.5f;
    if (style.valign == TextVAlign::Bottom)
        at.y += box.height;
    TextLines(text, at, box.width, style.wrap, style);
}

void Canvas2D::TextLines(std::string_view text, const glm::vec2& at, float boxWidth, bool wrap,
                         const TextStyle& style) {
    Font* font = fonts_ ? fonts_->Get(style.font) : nullptr;
    if (!font || text.empty() || style.size <= 0)
        return;
    const float size = style.size;
    std::vector<TextLine>& lines = lines_;  // kept from call to call: no allocation per text
    font->Layout(text, size, wrap ? boxWidth : 0.0f, lines);
    // Line height counts only between baselines. Three lines with line height 30, ascent 22 and
    // descent 6 take 2 * 30 + 22 + 6 = 88.
    const float blockHeight = static_cast<float>(lines.size() - 1) * font->LineHeight(size) +
                              font->Ascent(size) + font->Descent(size);
    float top = at.y;
    switch (style.valign) {
        case TextVAlign::Top:
            break;
        case TextVAlign::Middle:
            top -= blockHeight * 0.5f;
            break;
        case TextVAlign::Bottom:
            top -= blockHeight;
            break;
        case TextVAlign::Baseline:
            top -= font->Ascent(size);
            break;
    }
    const float scale = size / font->baseSize();
    const Texture tex{Texture::Kind::Font, font};
    const float spread = font->distancePerPixel() / scale;  // atlas value per screen pixel

    // Draws the whole text once in one colour. Each line is aligned by its own width, and the
    // threshold sets how far out the glyph's edge lies.
    auto pass = [&](const Color& color, float threshold) {
        const uint32_t packed = Pack(color);
        float baseline = top + font->Ascent(size);
        for (const TextLine& line : lines) {
            float x = at.x;
            if (style.align == TextAlign::Center)
                x -= line.width * 0.5f;
            if (style.align == TextAlign::Right)
                x -= line.width;
            const std::string_view s = text.substr(line.begin, line.end - line.begin);
            size_t i = 0;
            uint32_t cp = s.empty() ? 0 : NextCodepoint(s, i);
            // Zero marks the end of the line. The next codepoint is read ahead because Advance
            // takes the pair, and glyphs with nothing to show still move x.
            while (cp) {
                const uint32_t next = i < s.size() ? NextCodepoint(s, i) : 0;
                const GlyphInfo& g = font->Glyph(cp);
                if (g.visible) {
                    const glm::vec2 p0(x + g.offset.x * scale, baseline + g.offset.y * scale);
                    Quad(tex, p0, p0 + g.extent * scale, g.uv0, g.uv1, packed,
                         glm::vec4(threshold, spread, 0, 0), kText);
                }
                x += font->Advance(cp, next, size);
                cp = next;
            }
            baseline += font->LineHeight(size);
        }
    };
    // The outline goes first so that the fill covers its inside. A lower threshold makes the glyph
    // fatter: with a spread of 0.1, a 2 pixel outline uses 0.3. The floor keeps wide outlines
    // above zero.
    if (style.outline > 0 && style.outlineColor.a > 0)
        pass(style.outlineColor, std::max(0.5f - style.outline * spread, 0.02f));
    if (style.color.a > 0)
        pass(style.color, 0.5f);
}

// Intersecting with the top entry is enough, as that one is already cut to those below. {0, 0,
// 100, 100} followed by {50, 50, 100, 100} leaves {50, 50, 50, 50}. Rectangles that do not meet
// give a zero size, for which BatchFor returns null.
void Canvas2D::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        const float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        const float x1 = std::min(c.x + c.width, o.x + o.width);
        const float y1 = std::min(c.y + c.height, o.y + o.height);
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
}

void Canvas2D::PopClip() {
    if (clips_.empty()) {
        Log::Warning("[Canvas2D] PopClip without PushClip");
        return;
    }
    clips_.pop_back();
}

void Canvas2D::PushOpacity(float opacity) {
    // The clamp means a nested opacity can only dim what surrounds it, not brighten it.
    opacities_.push_back(std::clamp(opacity, 0.0f, 1.0f));
}

void Canvas2D::PopOpacity() {
    if (opacities_.empty()) {
        Log::Warning("[Canvas2D] PopOpacity without PushOpacity");
        return;
    }
    opacities_.pop_back();
}

}  // namespace sf
