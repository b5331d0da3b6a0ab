#pragma once
#include <cstddef>

#include <glm/vec2.hpp>
#include "platform/render/gl/GlApi.h"

namespace sf::gl {

/// The off-screen buffers of a frame: the scene (multisampled when asked), its resolved copy,
/// the final image (post-processed scene plus 2D) when frames are kept to be read back, and
/// the shadow map. Only the buffers the settings need exist.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets() { Release(); }
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    /// (Re)creates the frame buffers when the size or settings change; false if incomplete.
    /// `shadowSize` 0 keeps no shadow map, `keepFrame` false no final image. The scene's
    /// buffers are `viewSize` (none: `size`), the final image `size`.
    bool Ensure(const glm::ivec2& size, int samples, int shadowSize, bool keepFrame,
                const glm::ivec2& viewSize = {0, 0});
    void Release();

    glm::ivec2 size() const { return size_; }
    /// The scene's buffers' size: the 3D view's.
    glm::ivec2 viewSize() const { return viewSize_; }
    /// Samples per pixel of the scene buffer (the request clamped to what GL allows).
    int samples() const { return samples_; }
    int shadowSize() const { return shadowSize_; }
    /// Bytes the buffers take (four per colour or depth sample, two per shadow texel).
    size_t bytes() const;

    GLuint sceneFbo = 0;    // drawn into (multisampled when samples > 1)
    GLuint resolveFbo = 0;  // resolved scene colour texture, read by the post pass
    GLuint resolveTexture = 0;
    GLuint finalFbo = 0;  // 0 when frames go straight to the window
    GLuint finalTexture = 0;
    GLuint shadowFbo = 0;
    GLuint shadowTexture = 0;

private:
    void ReleaseFrame();
    void ReleaseShadow();
    GLuint sceneColor_ = 0;  // renderbuffer when multisampled, else a texture
    GLuint sceneDepth_ = 0;
    glm::ivec2 size_{0};
    glm::ivec2 viewSize_{0};
    int requestedSamples_ = 0;
    int samples_ = 0;
    bool keepFrame_ = false;
    int shadowSize_ = 0;
};

}  // namespace sf::gl
