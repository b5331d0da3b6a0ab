/*
 * Turns the widget layer's paint calls into calls on a 2D canvas that is lent to it between
 * SetCanvas calls; without one, painting does nothing. Fill and FillPolygon first ask the picture
 * cache for the sprite and fall back to the procedural shape when it yields null. Whole rectangles
 * use the canvas's own image and box calls, while cut ones are built as triangles here. The cache
 * holds pointers obtained from one canvas, so it is emptied when a different canvas arrives.
 */
#include "platform/ui/canvas/CanvasPainter.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Image.h"

namespace sf::ui {
namespace {

Rect ToRect(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

/// The box the shape of a paint occupies in `rect` (a circle: the centred square).
ScreenRect ShapeBox(const ScreenRect& rect, const UIPaint& paint) {
    if (paint.shape != ImageShape::Circle)
        return rect;
    // The circle's diameter is the shorter side. A 200x100 rect at (10, 20) gives d = 100 and the
    // box (60, 20, 100, 100).
    const float d = std::min(rect.width, rect.height);
    return {rect.x + (rect.width - d) * 0.5f, rect.y + (rect.height - d) * 0.5f, d, d};
}

}  // namespace

CanvasPainter::CanvasPainter(DataFolder folder) : folder_(std::move(folder)) {}

// Null only stops painting and keeps the cache, so clearing the canvas after each frame and
// setting the same one again reloads nothing.
void CanvasPainter::SetCanvas(Canvas2D* canvas) {
    canvas_ = canvas;
    // Pictures belong to the canvas that loaded them.
    if (canvas && canvas != picturesOf_) {
        pictures_.clear();
        picturesOf_ = canvas;
    }
}

const Image* CanvasPainter::Picture(std::string_view sprite) {
    if (sprite.empty() || !canvas_)
        return nullptr;
    // A stored null counts as a hit, so a sprite that failed once is neither looked up nor warned
    // about here again until the cache is cleared.
    if (auto it = pictures_.find(sprite); it != pictures_.end())
        return it->second;
    const Image* picture = nullptr;
    if (auto json = folder_.FileOf(sprite))
        picture = canvas_->GetImage(json->replace_extension(".png").string());
    else
        Log::Warning("[UI] picture path refused: '" + std::string(sprite) + "'");
    pictures_.emplace(std::string(sprite), picture);
    return picture;
}

void CanvasPainter::Fill(const ScreenRect& rect, const UIPaint& paint) {
    if (!canvas_)
        return;
    // A picture covers the whole rect, and shape, corner radius and border are ignored.
    if (const Image* picture = Picture(paint.sprite)) {
        canvas_->DrawImage(*picture, ToRect(rect), paint.color);
        return;
    }
    const ScreenRect box = ShapeBox(rect, paint);
    // A circle is drawn as a square box whose corner radius is half its side.
    const float radius = paint.shape == ImageShape::Circle ? box.width * 0.5f : paint.cornerRadius;
    if (paint.border > 0)
        canvas_->StrokeRect(ToRect(box), paint.color, paint.border, radius);
    else
        canvas_->FillRect(ToRect(box), paint.color, radius);
}

void CanvasPainter::FillPolygon(const ScreenRect& rect, std::span<const glm::vec2> polygon,
                                const UIPaint& paint) {
    // Fewer than three points make no triangle, and an empty rect has no extent to divide by for
    // the picture coordinates.
    if (!canvas_ || polygon.size() < 3 || rect.empty())
        return;
    const Image* picture = Picture(paint.sprite);
    const ScreenRect box = picture ? rect : ShapeBox(rect, paint);
    const glm::vec2 min(box.x, box.y), size(box.width, box.height);
    const glm::vec2 centre = min + size * 0.5f;
    const uint32_t color = PackRgba8(paint.color);

    Canvas2D::Vertex v{};
    v.color = color;
    Canvas2D::Texture texture;
    if (picture) {
        texture = {Canvas2D::Texture::Kind::Image, picture};
        v.mode = Canvas2D::kImage;
    } else {
        // The shape's distance field is worked out per pixel from the offset to its centre,
        // so cutting it into triangles keeps its round corners and outline.
        const float radius =
            paint.shape == ImageShape::Circle
                ? box.width * 0.5f
                : std::clamp(paint.cornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f);
        // Half extents, corner radius and outline width, all in pixels. The radius was limited to
        // half the shorter side: 30 on a 40x20 box becomes 10.
        v.shape = glm::vec4(size * 0.5f, radius, std::max(paint.border, 0.0f));
        v.mode = Canvas2D::kShape;
    }
    auto vertex = [&](glm::vec2 p) {
        Canvas2D::Vertex out = v;
        out.position = p;
        // Pictures take 0..1 coordinates over the rect, shapes a pixel offset from the centre. For
        // a 200x100 rectangle at (100, 50), the point (150, 75) gives (0.25, 0.25) or (-50, -25).
        out.uv = picture ? (p - min) / size : p - centre;
        return out;
    };
    // Kept between calls so that its capacity is reused; it must be cleared before each use.
    thread_local std::vector<Canvas2D::Vertex> triangles;
    triangles.clear();
    // n points give n - 2 triangles; five points give 0-1-2, 0-2-3 and 0-3-4.
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        triangles.push_back(vertex(polygon[0]));
        triangles.push_back(vertex(polygon[i]));
        triangles.push_back(vertex(polygon[i + 1]));
    }
    canvas_->DrawTriangles(texture, triangles);
}

void CanvasPainter::DrawText(std::string_view text, const ScreenRect& box,
                             const UITextStyle& style) {
    if (!canvas_)
        return;
    TextStyle s;
    s.font = style.bold ? FontStyle::Bold : FontStyle::Regular;
    s.size = style.size;
    s.color = style.color;
    s.align = style.align == HorizontalAlign::Left     ? TextAlign::Left
              : style.align == HorizontalAlign::Center ? TextAlign::Center
                                                       : TextAlign::Right;
    s.valign = style.valign == VerticalAlign::Top      ? TextVAlign::Top
               : style.valign == VerticalAlign::Middle ? TextVAlign::Middle
                                                       : TextVAlign::Bottom;
    s.outline = style.outline;
    s.outlineColor = style.outlineColor;
    s.wrap = style.wrap;
    canvas_->DrawText(text, ToRect(box), s);
}

}  // namespace sf::ui
