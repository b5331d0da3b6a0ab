/*
 * Turns the vertices and batches recorded in a Canvas2D into GL draw calls on the bound frame
 * buffer. Init must succeed before Draw has an effect. Draw brings the font atlases up to date,
 * uploads all vertices at once, then goes through the batches in recorded order, so later ones
 * blend over earlier ones. Both TextureFor overloads create textures on first use and cache them
 * by the address of their source until Release. All of it needs the GL context to be current.
 */
#include "platform/render/gl/CanvasPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/gl/GlCheck.h"
#include "platform/render/gl/ShaderSources.h"

namespace sf::gl {
namespace {

GLuint NewTexture(GLint internalFormat, GLenum format, int w, int h, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are read as tightly packed. With GL's default alignment of 4, a one-byte-per-pixel
    // atlas whose width is not a multiple of 4 would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

bool CanvasPass::Init() {
    if (!shader_.Build("canvas", shaders::kCanvasVertex, shaders::kCanvasFragment))
        return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // The enabled arrays 0 to 4 match the five attribute pointers Draw sets; a new vertex field
    // needs both changed.
    for (GLuint a = 0; a < 5; ++a)
        glEnableVertexAttribArray(a);
    glBindVertexArray(0);
    // Bound for batches that have neither font nor image, so sampling gives opaque white for them.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = NewTexture(GL_RGBA8, GL_RGBA, 1, 1, white);
    CheckErrors("canvas init");
    return true;
}

void CanvasPass::Release() {
    for (auto& [font, t] : fonts_)
        glDeleteTextures(1, &t.texture);
    for (auto& [image, t] : images_)
        glDeleteTextures(1, &t);
    fonts_.clear();
    images_.clear();
    if (white_)
        glDeleteTextures(1, &white_);
    vertices_.Release();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    // Zeroed names make a second call harmless, such as the destructor's after an explicit
    // Release.
    white_ = vao_ = 0;
    shader_.Release();
}

// Three cases: a new or resized atlas gets a new texture, a changed revision at the same size is
// copied into the existing one, and otherwise the cached texture is returned as it is. The copy
// relies on equal sizes, since glTexSubImage2D cannot enlarge a texture.
GLuint CanvasPass::TextureFor(const Font& font) {
    FontTexture& t = fonts_[&font];
    if (t.texture && (t.width != font.atlasWidth() || t.height != font.atlasHeight())) {
        glDeleteTextures(1, &t.texture);  // the atlas grew
        t.texture = 0;
    }
    if (!t.texture) {
        t.texture = NewTexture(GL_R8, GL_RED, font.atlasWidth(), font.atlasHeight(),
                               font.atlasPixels().data());
        t.revision = font.atlasRevision();
        t.width = font.atlasWidth();
        t.height = font.atlasHeight();
    } else if (t.revision != font.atlasRevision()) {
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font.atlasWidth(), font.atlasHeight(), GL_RED,
                        GL_UNSIGNED_BYTE, font.atlasPixels().data());
        t.revision = font.atlasRevision();
    }
    return t.texture;
}

// The pixels are uploaded once; later calls with the same image object return that texture without
// looking at its contents.
GLuint CanvasPass::TextureFor(const Image& image) {
    GLuint& t = images_[&image];
    if (!t)
        t = NewTexture(GL_RGBA8, GL_RGBA, image.width(), image.height(), image.pixels().data());
    return t;
}

void CanvasPass::Draw(const Canvas2D& canvas, int framebufferWidth, int framebufferHeight) {
    drawCalls_ = 0;
    if (canvas.vertices().empty() || !shader_.ok())
        return;
    // Upload the atlases first: text recorded this frame may have added glyphs.
    for (const auto& b : canvas.batches())
        if (b.texture.kind == Canvas2D::Texture::Kind::Font)
            TextureFor(*static_cast<const Font*>(b.texture.source));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage adds up properly: half-transparent drawing
    // over an opaque pixel keeps alpha at 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    shader_.Set("uSize", canvas.size());
    shader_.Set("uTexture", 0);
    // Sets the cached value and the uniform together, so the loop can skip the uniform while the
    // scale stays the same.
    uvScale_ = glm::vec2(1.0f);
    shader_.Set("uUvScale", uvScale_);
    glActiveTexture(GL_TEXTURE0);
    const auto& v = canvas.vertices();
    glBindVertexArray(vao_);
    // An attribute pointer captures the buffer bound when it is set, so the upload comes first.
    vertices_.Upload(v.data(), v.size() * sizeof(Canvas2D::Vertex));
    using V = Canvas2D::Vertex;
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), at(offsetof(V, color)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, shape)));
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, mode)));
    for (const auto& b : canvas.batches()) {
        GLuint tex = white_;
        glm::vec2 uvScale(1.0f);
        if (b.texture.kind == Canvas2D::Texture::Kind::Font) {
            const auto& font = *static_cast<const Font*>(b.texture.source);
            tex = TextureFor(font);
            // For an atlasSize of 512 and an atlas 512 wide and 1024 high, the scale is (1, 0.5).
            uvScale = static_cast<float>(font.atlasSize()) /
                      glm::vec2(static_cast<float>(font.atlasWidth()),
                                static_cast<float>(font.atlasHeight()));
        } else if (b.texture.kind == Canvas2D::Texture::Kind::Image)
            tex = TextureFor(*static_cast<const Image*>(b.texture.source));
        glBindTexture(GL_TEXTURE_2D, tex);
        if (uvScale != uvScale_) {
            shader_.Set("uUvScale", uvScale);
            uvScale_ = uvScale;
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Scissor boxes are in frame buffer pixels and count from the bottom.
            const float sx = framebufferWidth / std::max(canvas.size().x, 1.0f);
            // The lower limit of 1 avoids dividing by zero for an empty canvas.
            const float sy = framebufferHeight / std::max(canvas.size().y, 1.0f);
            // Edges round outwards, so partly covered pixels stay inside: at scale 1, a clip from
            // 10.3 to 15.5 becomes x 10 and width 6.
            const int x = static_cast<int>(std::floor(b.clip.x * sx));
            const int y = static_cast<int>(std::floor(b.clip.y * sy));
            const int w = static_cast<int>(std::ceil((b.clip.x + b.clip.width) * sx)) - x;
            const int h = static_cast<int>(std::ceil((b.clip.y + b.clip.height) * sy)) - y;
            // With a 200 pixel high frame buffer and a 100 unit canvas, a clip at y 10 of height
            // 20 gives y 20 and h 40, so the box starts 200 - 60 = 140 from the bottom.
            glScissor(x, framebufferHeight - (y + h), w, h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    // The last batch may have been clipped, and a scissor left on would also cut later clears and
    // draws. Depth testing and culling stay off for the caller.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    CheckErrors("canvas");
}

}  // namespace sf::gl
