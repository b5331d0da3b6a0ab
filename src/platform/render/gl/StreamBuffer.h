#pragma once
#include <cstddef>

#include "platform/render/gl/GlApi.h"

namespace sf::gl {

/// Vertex data written anew every frame. A few buffers take turns, so a frame never writes
/// into one the GPU may still read from the frame before, and each keeps its storage: after
/// the first frames no upload asks the driver for new memory.
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer() { Release(); }
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    /// Copies `bytes` into the next buffer of the ring, growing it when too small; returns
    /// that buffer (bound to GL_ARRAY_BUFFER).
    GLuint Upload(const void* data, size_t bytes);
    void Release();

private:
    static constexpr int kRing = 3;
    GLuint buffers_[kRing] = {};
    size_t capacity_[kRing] = {};
    int next_ = 0;
};

}  // namespace sf::gl
