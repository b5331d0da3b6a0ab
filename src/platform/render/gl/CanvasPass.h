#pragma once
#include <unordered_map>

#include <glm/vec2.hpp>

#include "platform/render/gl/GlApi.h"

#include "platform/render/gl/Shader.h"
#include "platform/render/gl/StreamBuffer.h"

namespace sf {
class Canvas2D;
class Font;
class Image;
}  // namespace sf

namespace sf::gl {

/// Draws a Canvas2D's recorded batches into the bound frame buffer; keeps the textures of its
/// fonts and images.
class CanvasPass {
public:
    CanvasPass() = default;
    ~CanvasPass() { Release(); }
    CanvasPass(const CanvasPass&) = delete;
    CanvasPass& operator=(const CanvasPass&) = delete;

    bool Init();
    void Release();
    /// Canvas units are scaled to the frame buffer's pixels (high-density screens).
    void Draw(const Canvas2D& canvas, int framebufferWidth, int framebufferHeight);
    /// Draw calls of the last Draw.
    int drawCalls() const { return drawCalls_; }

private:
    struct FontTexture {
        GLuint texture = 0;
        uint32_t revision = 0;
        int width = 0, height = 0;
    };
    GLuint TextureFor(const Font& font);
    GLuint TextureFor(const Image& image);

    Shader shader_;
    GLuint vao_ = 0;
    StreamBuffer vertices_;
    int drawCalls_ = 0;
    GLuint white_ = 0;
    std::unordered_map<const Font*, FontTexture> fonts_;
    glm::vec2 uvScale_{1.0f};  // as last set in the shader
    std::unordered_map<const Image*, GLuint> images_;
};

}  // namespace sf::gl
