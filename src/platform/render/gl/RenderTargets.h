#pragma once
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace sf::gl {

/// The off-screen buffers of a frame: the multisampled scene, its resolved copy, the final
/// image (post-processed scene plus 2D) that is shown and read for screenshots, and the
/// shadow map.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets() { Release(); }
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    /// (Re)creates the frame buffers when the size or settings change; false if incomplete.
    bool Ensure(const glm::ivec2& size, int samples, int shadowSize);
    void Release();

    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }
    int shadowSize() const { return shadowSize_; }

    GLuint sceneFbo = 0;    // drawn into (multisampled when samples > 1)
    GLuint resolveFbo = 0;  // resolved scene colour texture, read by the post pass
    GLuint resolveTexture = 0;
    GLuint finalFbo = 0;
    GLuint finalTexture = 0;
    GLuint shadowFbo = 0;
    GLuint shadowTexture = 0;

private:
    void ReleaseFrame();
    void ReleaseShadow();
    GLuint sceneColor_ = 0;  // renderbuffer when multisampled, else a texture
    GLuint sceneDepth_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
    int shadowSize_ = 0;
};

}  // namespace sf::gl
