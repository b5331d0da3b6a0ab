#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/resources/DataFolder.h"
#include "platform/ui/UIPainter.h"

namespace sf {
class Canvas2D;
class Image;
}  // namespace sf

namespace sf::ui {

/// Paints widgets with the renderer's 2D canvas: shapes as its rounded boxes and circles,
/// pictures as images loaded from the data folder, text in the canvas's fonts (DejaVu Sans),
/// and the cut shapes of fills as triangles.
class CanvasPainter final : public UIPainter {
public:
    /// Resolves pictures from resource paths; one cache per painter, so keep the painter.
    explicit CanvasPainter(DataFolder folder);

    /// Where the painting of the next calls goes (the canvas of the frame being drawn).
    void SetCanvas(Canvas2D* canvas);

    void Fill(const ScreenRect& rect, const UIPaint& paint) override;
    void FillPolygon(const ScreenRect& rect, std::span<const glm::vec2> polygon,
                     const UIPaint& paint) override;
    void DrawText(std::string_view text, const ScreenRect& box, const UITextStyle& style) override;

private:
    /// The picture of a sprite path, or null (a missing one warns once and paints the shape).
    const Image* Picture(std::string_view sprite);

    /// Looks strings up by view, so that a lookup copies nothing.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Canvas2D* canvas_ = nullptr;
    DataFolder folder_;
    /// Sprite path -> the canvas's picture (null: unsafe or missing), for `picturesOf_`.
    std::unordered_map<std::string, const Image*, TextHash, std::equal_to<>> pictures_;
    const Canvas2D* picturesOf_ = nullptr;
};

}  // namespace sf::ui
