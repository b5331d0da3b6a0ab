#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Color.h"
#include "platform/render/Font.h"

namespace sf {

class Image;

/// A rectangle in canvas pixels (origin top left, y down).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom, Baseline };

struct TextStyle {
    FontStyle font = FontStyle::Regular;
    /// Em size, pixels.
    float size = 24.0f;
    Color color{1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    /// Outline width in pixels (0: none; at most about a sixth of the size).
    float outline = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Wrap at spaces to the box width (text drawn into a box only).
    bool wrap = false;
};

/// Immediate 2D drawing over the 3D view, for the user interface. Calls record geometry; the
/// renderer draws it after the 3D pass in call order and clears it for the next frame. Works
/// without a GPU (recording and measuring only), so layout code runs headless too.
class Canvas2D {
public:
    /// What a batch samples.
    struct Texture {
        enum class Kind { None, Font, Image } kind = Kind::None;
        const void* source = nullptr;  ///< the Font or Image
        bool operator==(const Texture&) const = default;
    };
    /// Vertex modes, read by the canvas shader.
    enum Mode : uint8_t { kImage = 0, kText = 1, kShape = 2 };
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;     ///< texture coordinates, or (shapes) pixels from the shape's centre
        uint32_t color;   ///< RGBA8
        glm::vec4 shape;  ///< shapes: half width, half height, corner radius, line width;
                          ///< text: edge threshold, softness scale
        float mode;
    };
    struct Batch {
        Texture texture;
        uint32_t first = 0;  ///< first vertex (six per quad)
        uint32_t count = 0;
        bool clipped = false;
        Rect clip;
    };

    explicit Canvas2D(FontSet* fonts = nullptr);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    /// Canvas size in pixels (the renderer sets it to the frame size each frame).
    glm::vec2 size() const { return size_; }
    void SetSize(const glm::vec2& size) { size_ = size; }
    FontSet* fonts() const { return fonts_; }
    void SetFonts(FontSet* fonts) { fonts_ = fonts; }

    // Shapes.
    void FillRect(const Rect& r, const Color& c, float cornerRadius = 0.0f);
    void StrokeRect(const Rect& r, const Color& c, float lineWidth, float cornerRadius = 0.0f);
    void FillCircle(const glm::vec2& centre, float radius, const Color& c);
    void StrokeCircle(const glm::vec2& centre, float radius, const Color& c, float lineWidth);

    // Images (loaded once per path and kept).
    /// Draws the `uv` part of the image (0..1, top left origin) into `r`, tinted.
    void DrawImage(std::string_view path, const Rect& r, const Color& tint = Color(1.0f),
                   const Rect& uv = {0, 0, 1, 1});
    void DrawImage(const Image& image, const Rect& r, const Color& tint = Color(1.0f),
                   const Rect& uv = {0, 0, 1, 1});
    /// The image of a path, loading it on first use; null if it cannot be read.
    const Image* GetImage(std::string_view path);
    /// Pixel size of an image, or 0,0 if it cannot be read.
    glm::vec2 ImageSize(std::string_view path);

    /// Draws triangles (three vertices each, in canvas pixels) sampling `texture`, for shapes the
    /// rectangle calls cannot make (radial fills). The clip and the opacity apply as elsewhere.
    void DrawTriangles(const Texture& texture, std::span<const Vertex> vertices);

    // Text.
    /// Draws text anchored at `at`: align picks the horizontal anchor, valign the vertical one.
    void DrawText(std::string_view text, const glm::vec2& at, const TextStyle& style);
    /// Draws text aligned inside a box (wrapped to its width when style.wrap).
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style);
    /// The size the text takes (see Font::Measure); 0,0 without fonts.
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style,
                          float maxWidth = 0.0f) const;

    // State.
    /// Later drawing is cut to the rectangle (intersected with the current clip).
    void PushClip(const Rect& r);
    void PopClip();
    /// Later drawing is multiplied by the opacity (nested opacities multiply).
    void PushOpacity(float opacity);
    void PopOpacity();

    // Output.
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    /// Forgets what was drawn (the clip and opacity stacks too).
    void Clear();

private:
    /// The batch new geometry with that texture joins, or null when the clip leaves nothing.
    Batch* BatchFor(const Texture& tex);
    void Quad(const Texture& tex, const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& uv0,
              const glm::vec2& uv1, uint32_t color, const glm::vec4& shape, Mode mode);
    void Shape(const Rect& r, const Color& c, float radius, float lineWidth);
    void TextLines(std::string_view text, const glm::vec2& origin, float boxWidth, bool wrap,
                   const TextStyle& style);
    uint32_t Pack(const Color& c) const;

    FontSet* fonts_;
    glm::vec2 size_{0.0f};
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Rect> clips_;
    std::vector<TextLine> lines_;
    std::vector<float> opacities_;
    std::unordered_map<std::string, std::unique_ptr<Image>> images_;
    std::unordered_map<std::string, bool> missingImages_;
};

}  // namespace sf
